#pragma once
// What Replace does to a table, in the words the wizard's pages, the
// summary and the run's log use: the table is emptied before its rows are
// written, once in a run however many of its items name it; where the
// table keeps transactions the emptying commits with the rows (of all the
// items that name it), so a run that fails keeps the old rows, and the AUTO_INCREMENT counter is then set
// back as TRUNCATE leaves it; where it keeps none a run that fails leaves
// it partly written. A table whose emptying would change other tables is
// not emptied.

#include <QString>
#include <QStringList>

#include "dbaccess/side/DBDictionary.h"

namespace ReplaceNotes {

// For one table: AKnown false when it is not known yet whether the table
// keeps transactions (no table chosen); AFacts, what emptying it involves.
QString ModeNote(bool AKnown, bool AKeepsTransactions, const TEmptyingFacts& AFacts = {});
// For each table of a schema, whichever engine it has.
QString TablesNote();
// The run's line before the first row of a Replace into ATable, which keeps
// no transactions.
QString NoTransactionsLine(const QString& ATable);
// The run's line before the first row of a later item into ATable, which
// an earlier item of the run emptied.
QString EmptiedBeforeLine(const QString& ATable);
// What emptying the table would change beyond it, a clause each: the rows
// of a table whose foreign key cascades, the references a foreign key sets
// to NULL or to their default, a DELETE trigger that runs. Empty where it
// changes nothing else, or where that is not known.
QStringList Reaches(const TEmptyingFacts& AFacts);
// Why a Replace into ATable is refused: AReaches.
QString RefusalText(const QString& ATable, const QStringList& AReaches);
// A Replace into ATable, which keeps transactions, failed to empty it
// (AError: the statement and the server's message).
QString EmptyingFailedText(const QString& ATable, const QString& AError);
// The run's line before the first row of a Replace into ATable whose rows
// bring no value for its auto-increment column AField.
QString CounterKeptLine(const QString& ATable, const QString& AField);
// The counter of ATable could not be set back after the rows committed.
QString CounterNotSetBackLine(const QString& ATable, const QString& AError);

}  // namespace ReplaceNotes
