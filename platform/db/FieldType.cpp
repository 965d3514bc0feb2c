#include "platform/db/FieldType.h"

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

TFieldType FieldTypeFromName(const QString& name) {
  for (int i = 0; i < int(Names.size()); ++i)
    if (name.compare(QLatin1String(Names[i]), Qt::CaseInsensitive) == 0) return TFieldType(i);
  return ftUnknown;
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
