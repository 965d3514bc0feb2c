#include "transfer/write/ReplaceNotes.h"

namespace ReplaceNotes {

namespace {

QString ForeignKey(const TEmptyingFacts::TReference& AReference) {
  return " (foreign key " + AReference.Constraint + ", ON DELETE " + AReference.DeleteRule + ")";
}

}  // namespace

QString ModeNote(bool AKnown, bool AKeepsTransactions, const TEmptyingFacts& AFacts) {
  const QString empties = QStringLiteral("Replace empties the table before it writes the rows.");
  if (!AKnown) return empties;
  if (!AKeepsTransactions)
    return empties + QStringLiteral(" This table keeps no transactions, so a run that fails leaves it partly written.");
  const QStringList reaches = Reaches(AFacts);
  if (!reaches.isEmpty())
    return "Replace does not empty this table, since that would change other tables: " + reaches.join("; ") +
           ". A run refuses it before the first row.";
  QString text = empties + QStringLiteral(" The emptying commits with the rows, so a run that fails keeps the old rows.");
  if (!AFacts.AutoIncrementField.isEmpty())
    text += QStringLiteral(" Once they have committed, the AUTO_INCREMENT counter is set back as TRUNCATE leaves it; "
                           "ids the server gives rows that bring none go on from the old counter.");
  return text;
}

QString TablesNote() {
  return QStringLiteral("Replace empties each table before it writes its rows. Into a table that keeps transactions "
                        "(InnoDB) the emptying commits with the rows, so a table whose rows fail keeps its old rows, "
                        "and its AUTO_INCREMENT counter is then set back as TRUNCATE leaves it; a table without "
                        "transactions (MyISAM) is left partly written. A table that several source tables go into is "
                        "emptied once, before the first of them, and where it keeps transactions their rows land "
                        "together or not at all; one whose emptying would change other tables (a "
                        "foreign key that cascades or sets NULL, a DELETE trigger) is not emptied, and its rows are "
                        "not written.");
}

QString NoTransactionsLine(const QString& ATable) {
  return "The table " + ATable +
         " keeps no transactions: Replace empties it before the first row, so a run that fails leaves it partly "
         "written.";
}

QString EmptiedBeforeLine(const QString& ATable) {
  return "The table " + ATable + " was emptied by an earlier item of this run: this item adds its rows to those.";
}

QStringList Reaches(const TEmptyingFacts& AFacts) {
  QStringList reaches;
  for (const TEmptyingFacts::TReference& reference : AFacts.References) {
    if (reference.Self) continue;
    if (reference.DeleteRule == QLatin1String("CASCADE"))
      reaches.append("the rows of " + reference.Table + " that refer to it would be deleted" + ForeignKey(reference));
    else if (reference.DeleteRule == QLatin1String("SET NULL"))
      reaches.append("the references of " + reference.Table + " to it would be set to NULL" + ForeignKey(reference));
    else if (reference.DeleteRule == QLatin1String("SET DEFAULT"))
      reaches.append("the references of " + reference.Table + " to it would be set to their default" +
                     ForeignKey(reference));
  }
  for (const QString& trigger : AFacts.DeleteTriggers)
    reaches.append("its DELETE trigger " + trigger + " would run for each of its rows");
  return reaches;
}

QString RefusalText(const QString& ATable, const QStringList& AReaches) {
  return "Replace does not empty the table " + ATable + ", since that would change other tables: " +
         AReaches.join("; ") + ". Nothing was written, and every table keeps its rows.";
}

QString EmptyingFailedText(const QString& ATable, const QString& AError) {
  return "Replace could not empty the table " + ATable + "; it keeps its old rows.\r\n" + AError;
}

QString CounterKeptLine(const QString& ATable, const QString& AField) {
  return "The rows bring no value for " + AField + ", so the server numbers them on from the AUTO_INCREMENT counter "
         "of " + ATable + " as the old rows left it: TRUNCATE would have started it again, but setting it back "
         "before the first row would commit the emptying before the rows.";
}

QString CounterNotSetBackLine(const QString& ATable, const QString& AError) {
  return "The AUTO_INCREMENT counter of " + ATable + " stays where the old rows left it: it could not be set back "
         "as TRUNCATE leaves it.\r\n" + AError;
}

}  // namespace ReplaceNotes
