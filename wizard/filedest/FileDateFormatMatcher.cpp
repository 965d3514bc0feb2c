#include "wizard/FileDateFormatMatcher.h"

#include "foundation/DateFormatParser.h"
#include "platform/SysUtils.h"
#include "transfer/TableStruct.h"

TDateFormatParser* TFileDateFormatMatcher::DateFormatParser() const {
  return &FStruct->DateParser();
}

QString TFileDateFormatMatcher::DetectFormat(int AColumn, const QList<QStringList>& ASampleRows) {
  TDateFormatParser* parser = DateFormatParser();
  const QString name = parser->DetectColumnFormatName(ASampleRows, AColumn);
  if (SameText(name, QStringLiteral("CANNOT DETECT")) || name.contains(QLatin1String("EXCEL"), Qt::CaseInsensitive) ||
      name == QLatin1String("yyyymm"))
    return QString();
  return parser->TranslateFormat(name);
}
