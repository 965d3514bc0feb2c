#pragma once
// How the logon machinery asks the user something: whether anyone can be
// asked at all (a display), the question about an SSH server key not seen
// before, and a message such as a failed reopen or a form's check. The
// members are callbacks so that the GUI's boxes can be replaced (tests
// answer the questions themselves).

#include <QString>
#include <functional>

class TSSHConnection;

// True when a GUI application object exists and its platform shows windows
// (not "offscreen" or "minimal").
bool HasDisplay();
// A modal OK/Cancel box; true for OK.
bool ConfirmInMessageBox(const QString& text);
void ShowInMessageBox(const QString& text);

struct TLogonPrompts {
  std::function<bool()> DisplayAvailable = HasDisplay;
  std::function<bool(const QString& text)> ConfirmServerKey = ConfirmInMessageBox;
  std::function<void(const QString& text)> ShowMessage = ShowInMessageBox;

  // Gives the tunnel its server-key question where someone can answer it.
  // Without a display the tunnel gets none and refuses an unknown key
  // itself, with its own clear message, so that a run from cron never
  // hangs on a box and never accepts a key unseen.
  void PrepareTunnel(TSSHConnection& tunnel) const;
  // The message in a box where there is a display, else in the error log.
  void Inform(const QString& text) const;
};
