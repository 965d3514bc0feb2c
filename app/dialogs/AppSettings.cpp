#include "app/dialogs/AppSettings.h"

#include "foundation/RegUtil.h"
#include "platform/runtime/SysUtils.h"

namespace {

const QString ProductKey = QStringLiteral("Software\\Korvanta\\Tandrel");
const QString NotShowLaunchValue = QStringLiteral("NotShowLaunch");

}  // namespace

void TAppSettings::Load() {
  ShowLaunch = !StrToBoolDef(ReadRegString(ProductKey, NotShowLaunchValue), false);
}

void TAppSettings::Save() {
  WriteRegString(ProductKey, NotShowLaunchValue, ShowLaunch ? QStringLiteral("0") : QStringLiteral("-1"));
}
