#pragma once
// What the wizard's convert page does with its session's file: opens a
// saved session into the pages, saves the pages' session under a name the
// user chooses, and offers to save a changed session when the page closes.
// Saving goes through the process-wide session manager. Both saves first
// open a side's connection that was lost again, once, as a run does.

#include <QString>

#include "platform/runtime/Object.h"

class TConvertSession;
class TConvertSessionFormMapper;
class TPageMessageHost;

class TConvertSessionSaveLoadAgent : public TObject {
 public:
  explicit TConvertSessionSaveLoadAgent(TConvertSessionFormMapper* AFormMapper) : FormMapper(AFormMapper) {}

  // The file into the session, then every page shows it.
  void Load(const QString& AFileName);
  // False when a page does not validate; else the pages into the session
  // and the "Save Session" dialog; true when the session's file exists.
  bool SaveAs();
  // True when the page may close: it stays open when the user wanted to
  // save a changed session and a page did not validate, or when saving
  // failed while both sides are connected; a failure is shown, so edits
  // are never lost unseen.
  bool SaveOnClose();

  // Neither owned.
  TConvertSession* Session = nullptr;
  TConvertSessionFormMapper* FormMapper;
  // Where a failed save on close is shown; without one, in a message box.
  TPageMessageHost* MessageHost = nullptr;
};
