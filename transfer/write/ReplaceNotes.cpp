#include "transfer/write/ReplaceNotes.h"

namespace ReplaceNotes {

QString ModeNote(bool AKnown, bool AKeepsTransactions) {
  const QString empties = QStringLiteral("Replace empties the table before it writes the rows.");
  if (!AKnown) return empties;
  if (AKeepsTransactions)
    return empties + QStringLiteral(" The emptying commits with the rows, so a run that fails keeps the old rows.");
  return empties + QStringLiteral(" This table keeps no transactions, so a run that fails leaves it partly written.");
}

QString TablesNote() {
  return QStringLiteral("Replace empties each table before it writes its rows. Into a table that keeps transactions "
                        "(InnoDB) the emptying commits with the rows, so a table whose rows fail keeps its old rows; "
                        "a table without transactions (MyISAM) is left partly written.");
}

QString NoTransactionsLine(const QString& ATable) {
  return "The table " + ATable +
         " keeps no transactions: Replace empties it before the first row, so a run that fails leaves it partly "
         "written.";
}

}  // namespace ReplaceNotes
