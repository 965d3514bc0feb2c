#pragma once
// What Replace does to a table, in the words the wizard's pages, the
// summary and the run's log use: the table is emptied before its rows are
// written; where the table keeps transactions the emptying commits with the
// rows, so a run that fails keeps the old rows, and where it keeps none a
// run that fails leaves it partly written.

#include <QString>

namespace ReplaceNotes {

// For one table: AKnown false when it is not known yet whether the table
// keeps transactions (no table chosen).
QString ModeNote(bool AKnown, bool AKeepsTransactions);
// For each table of a schema, whichever engine it has.
QString TablesNote();
// The run's line before the first row of a Replace into ATable, which keeps
// no transactions.
QString NoTransactionsLine(const QString& ATable);

}  // namespace ReplaceNotes
