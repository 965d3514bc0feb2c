#include "app/crashreport/WebBrowserForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/crashreport/HtmlReader.h"

namespace {

// The answer comes from outside: nothing it names is loaded, neither a file
// (a device or a pipe would block or never end) nor anything else. Every
// resource is given here, so the document never reads the name itself: an
// image is the placeholder of a missing one (an image that cannot be shown
// would be read from its name), anything else is empty.
class TNothingLoadingBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int AType, const QUrl&) override {
    if (AType != QTextDocument::ImageResource) return QByteArray("");
    static const QImage placeholder = [] {
      QImage image(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
      if (image.isNull()) {
        image = QImage(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
      }
      return image;
    }();
    return placeholder;
  }
};

}  // namespace

TWebBrowserForm::TWebBrowserForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("WebBrowserForm"));
  setWindowTitle(QStringLiteral("Web Browser"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(800, 600);
  WebBrowser = new TNothingLoadingBrowser(this);
  WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
  WebBrowser->setAccessibleName(QStringLiteral("Web Browser"));
  // Nothing is fetched behind the user's back: a link opens only when
  // clicked, and only web and mail links, in the system's programs.
  WebBrowser->setOpenLinks(false);
  connect(WebBrowser, &QTextBrowser::anchorClicked, this, &TWebBrowserForm::WebBrowserAnchorClicked);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(WebBrowser);
}

void TWebBrowserForm::WebBrowserAnchorClicked(const QUrl& AUrl) {
  const QString scheme = AUrl.scheme();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
    QDesktopServices::openUrl(AUrl);
}

void ShowHtml(const QString& AHtml, bool AMaximized) {
  TWebBrowserForm form(QApplication::activeWindow());
  LoadHtml(form.WebBrowser, AHtml);
  if (AMaximized) form.setWindowState(form.windowState() | Qt::WindowMaximized);
  form.exec();
}
