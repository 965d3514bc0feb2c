#pragma once
// Pictures of windows for a person to look at: with TANDREL_SCREENSHOT_DIR
// set (and a real display, e.g. under xvfb-run with QT_QPA_PLATFORM=xcb),
// the window is saved there as <name>.png; otherwise nothing happens.

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace TestShot {

inline void Save(QWidget* AWindow, const QString& AName) {
  const QString dir = qEnvironmentVariable("TANDREL_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QCoreApplication::processEvents();
  AWindow->grab().save(dir + "/" + AName + ".png");
}

}  // namespace TestShot
