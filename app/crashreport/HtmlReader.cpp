#include "app/crashreport/HtmlReader.h"

#include <QTextBrowser>

#include "platform/runtime/SysUtils.h"

void LoadHtml(QTextBrowser* ABrowser, const QString& AHtml) {
  if (!ABrowser) return;
  QString html = Trim(AHtml);
  if (!html.startsWith(QLatin1String("<html>"))) html.prepend(QLatin1String("<html>"));
  ABrowser->setHtml(html);
}
