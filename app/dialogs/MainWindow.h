#pragma once
// The program's main window as the windows it does not own see it: the one
// window of the GUI road while it exists, and whether its first showing
// (the logon, then the launcher) is over. The main window derives from it
// and publishes itself here.

#include <QMainWindow>

class TMainWindow : public QMainWindow {
 public:
  using QMainWindow::QMainWindow;

  // The first showing's logon and launcher are over.
  bool FirstShowingDone() const { return FFirstShowingDone; }
  // The main window while it exists, else null.
  static TMainWindow* Current() { return FCurrent; }

 protected:
  static void SetCurrent(TMainWindow* AWindow) { FCurrent = AWindow; }

  bool FFirstShowingDone = false;

 private:
  static inline TMainWindow* FCurrent = nullptr;
};
