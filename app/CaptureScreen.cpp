#include "app/CaptureScreen.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "foundation/SystemUtil.h"
#include "platform/Exception.h"

namespace {

QString GScreenshotPath;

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
  QWidget* window = QApplication::activeWindow();
  if (!window) return;
  try {
    const QString fileName = ScreenshotFileName();
    if (SaveJpeg(window->grab(), fileName)) GScreenshotPath = fileName;
  } catch (const Exception&) {
    // No folder for the file: the report goes without a screenshot.
  }
}

bool CaptureScreenRect(int ALeft, int ATop, int ARight, int ABottom, const QString& AFileName) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || ARight <= ALeft || ABottom <= ATop) return false;
  return SaveJpeg(screen->grabWindow(0, ALeft, ATop, ARight - ALeft, ABottom - ATop), AFileName);
}
