#pragma once
// The headless rules of the table field map: pairing each source column
// with a destination field of the destination table, and the check that an
// update key is mapped. The field-map grid keeps one row per source column
// in source order; the page's controller copies its rows to and from
// TFieldMapRow and shows the messages.

#include <QList>
#include <QString>
#include <QStringList>

class TDateFormatMatcher;

struct TFieldMapRow {
  bool Include = true;
  QString SourceField;
  // The destination field (empty when none); always spelled as in the
  // destination's field list.
  QString DestField;
  QString DateFormat;
  QString NullIf;
};

// The destination field of AFields equal to AName without regard to case;
// "" when none.
QString FindDestField(const QStringList& AFields, const QString& AName);
// Every ".", ":" and "\" replaced by "_".
QString CleanFieldName(const QString& AName);

// For each row: the destination field whose name is the trimmed source
// name, else its cleaned name, else, when there are as many destination
// fields as rows, the field at the row's position; a matched field gets the
// date format the matcher detects over the sample (column = row position);
// an unmatched row is left empty. No row gets a NULLIF text.
void AutoMatch(QList<TFieldMapRow>& ARows, const QStringList& ADestFields, TDateFormatMatcher* AMatcher,
               const QList<QStringList>& ASampleRows);
// AutoMatch when there are destination fields and rows, and the source has
// at least as many columns as there are rows.
void AutoMatchIfReady(QList<TFieldMapRow>& ARows, const QStringList& ADestFields, int ASourceColumnCount,
                      TDateFormatMatcher* AMatcher, const QList<QStringList>& ASampleRows);
// True when AUpdateKey is empty or an included row's destination field
// equals it exactly; otherwise false with AMessage "Please check Update
// Key: <key>". A key of several columns never matches.
bool CheckUpdateKey(const QList<TFieldMapRow>& ARows, const QString& AUpdateKey, QString& AMessage);
