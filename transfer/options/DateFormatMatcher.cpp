#include "transfer/options/DateFormatMatcher.h"

#include "foundation/DateFormatParser.h"

QString TDateFormatMatcher::DetectFormat(int AColumn, const QList<QStringList>& ASampleRows) {
  TDateFormatParser* parser = DateFormatParser();
  return parser ? parser->DetectColumnFormat(ASampleRows, AColumn) : QString();
}

QString TDateFormatMatcher::MatchDateFormat(const QString& AFieldName, int AColumn,
                                            const QList<QStringList>& ASampleRows) {
  if (!CanDetect() || !IsDateField(AFieldName) || !DateFormatParser()) return QString();
  return DetectFormat(AColumn, ASampleRows);
}

QStringList TDateFormatMatcher::DateFormatList() const {
  TDateFormatParser* parser = DateFormatParser();
  return parser ? parser->OfferedFormats() : QStringList();
}
