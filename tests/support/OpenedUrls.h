#pragma once
// Records what the shell would open (QDesktopServices) for the schemes
// given, instead of starting a browser, a mail program or an editor.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class TOpenedUrls : public QObject {
  Q_OBJECT

 public:
  explicit TOpenedUrls(const QStringList& ASchemes = {QStringLiteral("file")});
  ~TOpenedUrls() override;
  TOpenedUrls(const TOpenedUrls&) = delete;
  TOpenedUrls& operator=(const TOpenedUrls&) = delete;

  QList<QUrl> Urls;

 public slots:
  void Open(const QUrl& AUrl) { Urls.append(AUrl); }

 private:
  QStringList FSchemes;
};
