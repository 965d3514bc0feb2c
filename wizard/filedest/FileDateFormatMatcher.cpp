/*
 * Proposes a date format for a column from its sample rows, using the parser owned by the table
 * structure.
 */
#include "wizard/filedest/FileDateFormatMatcher.h"

#include "foundation/DateFormatParser.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/TableStruct.h"

TDateFormatParser* TFileDateFormatMatcher::DateFormatParser() const {
  return &FStruct->DateParser();
}

QString TFileDateFormatMatcher::DetectFormat(int AColumn, const QList<QStringList>& ASampleRows) {
  TDateFormatParser* parser = DateFormatParser();
  const QString name = parser->DetectColumnFormatName(ASampleRows, AColumn);
  // Tests the parser's format name before it is translated. The first two tests ignore letter
  // case, while "yyyymm" must match exactly.
  if (SameText(name, QStringLiteral("CANNOT DETECT")) || name.contains(QLatin1String("EXCEL"), Qt::CaseInsensitive) ||
      name == QLatin1String("yyyymm"))
    return QString();
  return parser->TranslateFormat(name);
}
