#pragma once
// Rows looked up by their keys, each key value written as the statement
// wrote it. After a lost connection hid the answer to a statement that
// inserted rows: which of them the destination holds, looked up by the
// table's primary key (else another unique key among the written fields) on
// the connection opened again, so a row is found when it landed (or when
// the table held a row of its key before). After an
// INSERT failed for a duplicate key: which of its rows collide with a row
// the table holds, by any of its unique keys.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "transfer/base/RowValue.h"

class TSqlCreator;
class TUniConnection;

// A row handed to a write executor: its number in the reader (see
// TWriteErrorHandler::CurrentRowIndex) and the values it got.
struct TSentRow {
  int Row = 0;
  TRowValues Values;
};

// True with AFound (one flag per row, in order) when the rows could be
// looked up; otherwise AReason says why not.
bool FindLandedRows(TUniConnection& AConnection, TSqlCreator& ACreator, const std::vector<TSentRow>& ARows,
                    std::vector<bool>& AFound, QString& AReason);

// The table's unique keys that the statements write whole, each as the
// indexes of its fields; the primary key first. Raises the server's error.
QList<QList<int>> WrittenUniqueKeys(TUniConnection& AConnection, const TSqlCreator& ACreator);

// The condition that matches ARow's value of AKey (the fields' indexes) as
// the statement wrote it, the columns unqualified; empty when a part is NULL.
QString KeyMatchOf(TSqlCreator& ACreator, const QList<int>& AKey, const TSentRow& ARow);

// Which of ARows the table holds a row of the same value of one of AKeys
// already (as written by the statement, compared as the key's index
// compares it; the open transaction's rows count): one flag per row. A key
// with a NULL part matches nothing. A key value equal to another row's of
// ARows is found for the first of them only. Statements of at most
// AMaxBytes bytes (0: no limit); raises the server's error.
std::vector<bool> FindRowsWithKeysThere(TUniConnection& AConnection, TSqlCreator& ACreator,
                                        const QList<QList<int>>& AKeys, const std::vector<TSentRow>& ARows,
                                        qint64 AMaxBytes);
