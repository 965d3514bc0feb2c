#include "tests/support/OpenedUrls.h"

#include <QDesktopServices>

TOpenedUrls::TOpenedUrls(const QStringList& ASchemes) : FSchemes(ASchemes) {
  for (const QString& scheme : FSchemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
}

TOpenedUrls::~TOpenedUrls() {
  for (const QString& scheme : FSchemes) QDesktopServices::unsetUrlHandler(scheme);
}
