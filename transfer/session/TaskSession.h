#pragma once
// A saved task: the file it lives in, the registry list of recently used
// files of its kind, a ".bak" copy of an existing file before it is
// overwritten, and whether what the user holds differs from the file.

#include <QString>
#include <memory>

#include "platform/runtime/JvMruList.h"
#include "platform/runtime/Object.h"
#include "transfer/options/SessionFileSetting.h"

class TTaskSession : public TObject {
 public:
  TTaskSession();
  ~TTaskSession() override;
  TTaskSession(const TTaskSession&) = delete;
  TTaskSession& operator=(const TTaskSession&) = delete;

  // Remembers the file, copies an existing one to "<file>.bak" and adds it
  // to the recent list. The file is not emptied: the models then update
  // their keys in place.
  virtual void SaveToFile(const QString& AFileName);
  // Remembers the file and adds it to the recent list.
  virtual void LoadFromFile(const QString& AFileName);
  virtual bool IsEqual(const TTaskSession& AOther) const = 0;
  // Writes every setting into AFileName: no ".bak", no recent-list entry.
  virtual void WriteToFile(const QString& AFileName) = 0;
  // Nothing worth saving.
  virtual bool IsEmpty() const = 0;
  // A new session of the same kind with no settings.
  virtual std::unique_ptr<TTaskSession> NewEmpty() const = 0;
  // A text naming what the session converts.
  virtual QString Description() const = 0;

  // The recent list's key becomes "Software\Korvanta\Tandrel\" + its list
  // name; the other three texts are copied.
  void SetFileSetting(const TSessionFileSetting& ASetting);
  // True for a session never saved or loaded, and when the file holds other
  // settings.
  bool IsModified() const;
  // FileName when set, else Description.
  QString DisplayName() const;

  QString Filter;
  QString DefaultExt;
  QString Section;
  // Empty until the session is saved or loaded.
  QString FileName;

 private:
  void AddToRecentList();

  std::unique_ptr<TJvMruList> FMruList;
};

// The registry key under which every recent-sessions list lies.
inline const QString SessionMruKeyRoot = QStringLiteral("Software\\Korvanta\\Tandrel\\");
