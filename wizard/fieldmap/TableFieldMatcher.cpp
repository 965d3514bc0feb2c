/*
 * Pairs each source column with a destination field, first by name and then by position, and asks
 * the date matcher for a format for each field found. AutoMatchIfReady is the guarded way into
 * AutoMatch, which rewrites the rows in place. CheckUpdateKey later reads the rows and leaves them
 * as they are.
 */
#include "wizard/fieldmap/TableFieldMatcher.h"

#include "platform/runtime/SysUtils.h"
#include "transfer/options/DateFormatMatcher.h"

QString FindDestField(const QStringList& AFields, const QString& AName) {
  const int index = IndexOfText(AFields, AName);
  // Returns the list's own entry, not AName, because CheckUpdateKey compares spellings exactly.
  return index < 0 ? QString("") : AFields.at(index);
}

QString CleanFieldName(const QString& AName) {
  QString name = AName;
  for (const QChar c : {QChar('.'), QChar(':'), QChar('\\')}) name.replace(c, '_');
  return name;
}

void AutoMatch(QList<TFieldMapRow>& ARows, const QStringList& ADestFields, TDateFormatMatcher* AMatcher,
               const QList<QStringList>& ASampleRows) {
  for (int row = 0; row < ARows.size(); ++row) {
    TFieldMapRow& item = ARows[row];
    item.DateFormat = QString("");
    // Only the user types a NULLIF text; a match sets none.
    item.NullIf = QString("");
    const QString sourceName = Trim(item.SourceField);
    item.DestField = FindDestField(ADestFields, sourceName);
    // A source column "ORDER.ID" that has no match as it stands is tried again as "ORDER_ID".
    if (item.DestField.isEmpty()) item.DestField = FindDestField(ADestFields, CleanFieldName(sourceName));
    // The equal sizes keep at(row) within range: with three fields and three rows, an unmatched
    // row 2 takes field 2.
    if (item.DestField.isEmpty() && ADestFields.size() == ARows.size()) item.DestField = ADestFields.at(row);
    if (!item.DestField.isEmpty() && AMatcher)
      item.DateFormat = AMatcher->MatchDateFormat(item.DestField, row, ASampleRows);
  }
}

void AutoMatchIfReady(QList<TFieldMapRow>& ARows, const QStringList& ADestFields, int ASourceColumnCount,
                      TDateFormatMatcher* AMatcher, const QList<QStringList>& ASampleRows) {
  if (ADestFields.isEmpty() || ARows.isEmpty()) return;
  if (ASourceColumnCount >= ARows.size()) AutoMatch(ARows, ADestFields, AMatcher, ASampleRows);
}

bool CheckUpdateKey(const QList<TFieldMapRow>& ARows, const QString& AUpdateKey, QString& AMessage) {
  AMessage.clear();
  if (AUpdateKey.isEmpty()) return true;
  for (const TFieldMapRow& row : ARows)
    if (row.Include && row.DestField == AUpdateKey) return true;
  AMessage = "Please check Update Key: " + AUpdateKey;
  return false;
}
