#include "platform/db/engine/FieldType.h"

#include <array>

namespace {

constexpr std::array<const char*, ftSingle + 1> Names = {
    "ftUnknown",     "ftString",       "ftSmallint",   "ftInteger",     "ftWord",
    "ftBoolean",     "ftFloat",        "ftCurrency",   "ftBCD",         "ftDate",
    "ftTime",        "ftDateTime",     "ftBytes",      "ftVarBytes",    "ftAutoInc",
    "ftBlob",        "ftMemo",         "ftGraphic",    "ftFmtMemo",     "ftParadoxOle",
    "ftDBaseOle",    "ftTypedBinary",  "ftCursor",     "ftFixedChar",   "ftWideString",
    "ftLargeint",    "ftADT",          "ftArray",      "ftReference",   "ftDataSet",
    "ftOraBlob",     "ftOraClob",      "ftVariant",    "ftInterface",   "ftIDispatch",
    "ftGuid",        "ftTimeStamp",    "ftFMTBcd",     "ftFixedWideChar", "ftWideMemo",
    "ftOraTimeStamp", "ftOraInterval", "ftLongWord",   "ftShortint",    "ftByte",
    "ftExtended",    "ftConnection",   "ftParams",     "ftStream",      "ftTimeStampOffset",
    "ftObject",      "ftSingle",
};

}  // namespace

QString FieldTypeName(TFieldType type) {
  if (type < ftUnknown || type > ftSingle) return QStringLiteral("ftUnknown");
  return QLatin1String(Names[type]);
}

bool IsBinaryFieldType(TFieldType type) {
  switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftOraBlob:
    case ftParadoxOle:
    case ftDBaseOle:
      return true;
    default:
      return false;
  }
}
