#include "app/crashreport/CaptureScreen.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>

#include "foundation/SystemUtil.h"
#include "platform/runtime/Exception.h"

namespace {

QString GScreenshotPath;

// The active window; just after a modal dialog closed no window is active
// yet, so the program's main window, else any window it shows.
QWidget* WindowToCapture() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  QWidget* shown = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = window->windowType();
    if (!window->isVisible() || window->isMinimized() || (type != Qt::Window && type != Qt::Dialog)) continue;
    if (qobject_cast<QMainWindow*>(window)) return window;
    if (!shown) shown = window;
  }
  return shown;
}

bool SaveJpeg(const QPixmap& APicture, const QString& AFileName) {
  return !APicture.isNull() && APicture.toImage().save(AFileName, "JPG", 70);
}

}  // namespace

QString ScreenshotFileName() {
  return GetAppDataSubDir(QStringLiteral("Tandrel")) + "screenshot.jpg";
}

QString ScreenshotPath() {
  return GScreenshotPath;
}

void CaptureActiveForm() {
  GScreenshotPath.clear();
  QWidget* window = WindowToCapture();
  if (!window) return;
  try {
    const QString fileName = ScreenshotFileName();
    if (SaveJpeg(window->grab(), fileName)) GScreenshotPath = fileName;
  } catch (const Exception&) {
    // No folder for the file: the report goes without a screenshot.
  }
}
