#include "app/crashreport/OfficeVersionSolution.h"

#include "foundation/SystemUtil.h"

bool TOfficeVersionSolution::Solve(const QString& AMessage) {
  Message = AMessage;
  ProgramArch = GetProgramArch();
  AccessArch = GetAccessArch();
  AccessVersion = GetAccessVersion();
  Advice.clear();
  Keyword.clear();
  const bool accdb = AMessage.contains(QLatin1String(".accdb"));
  if (!accdb && !AMessage.contains(QLatin1String(".mdb")) &&
      !AMessage.contains(QLatin1String("Cannot create ODBC alias")))
    return false;
  const bool x86Engine = AccessArch == QLatin1String("x86");
  if (accdb) {
    if (!AccessOlderThan(12) && !x86Engine) return false;
    Advice = QStringLiteral(
        "If you can not open Office 2007 and above file (*.accdb, *.xlsx), please download and install Microsoft "
        "Access Database Engine.");
    Keyword = QStringLiteral("office_engine");
    return true;
  }
  if (!AccessVersion.isEmpty() && !x86Engine) return false;
  // The program is 64-bit, so the other build is the 32-bit one.
  Advice = QStringLiteral("Please reinstall Tandrel {ChangeToArch} version. ").replace("{ChangeToArch}", "x86");
  Keyword = QStringLiteral("arch");
  return true;
}

bool TOfficeVersionSolution::AccessOlderThan(int AMajor) const {
  const qsizetype v = AccessVersion.indexOf('v');
  if (v < 0) return true;
  const qsizetype dot = AccessVersion.indexOf('.', v + 1);
  bool ok = false;
  const int major = AccessVersion.mid(v + 1, dot < 0 ? -1 : dot - v - 1).toInt(&ok);
  return !ok || major < AMajor;
}
