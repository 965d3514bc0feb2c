#include "app/crashreport/WebBrowserForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/crashreport/HtmlReader.h"

TWebBrowserForm::TWebBrowserForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("WebBrowserForm"));
  setWindowTitle(QStringLiteral("Web Browser"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(800, 600);
  WebBrowser = new QTextBrowser(this);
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
