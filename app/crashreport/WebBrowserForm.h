#pragma once
// The "Web Browser" window: an HTML text, such as the crash-report site's
// answer, shown in a browser control that runs no scripts and loads nothing
// the page names (no image, style sheet or file). Links to web pages and
// mail addresses open in the system's programs.

#include <QDialog>

class QTextBrowser;
class QUrl;

class TWebBrowserForm : public QDialog {
  Q_OBJECT

 public:
  explicit TWebBrowserForm(QWidget* AOwner = nullptr);

  QTextBrowser* WebBrowser;

 private:
  void WebBrowserAnchorClicked(const QUrl& AUrl);
};

// Shows AHtml modally in a "Web Browser" window, maximised when asked.
void ShowHtml(const QString& AHtml, bool AMaximized);
