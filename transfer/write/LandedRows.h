#pragma once
// After a lost connection hid the answer to a statement that inserted rows:
// which of them the destination holds, looked up row by row by the table's
// primary key (else another unique key among the written fields) on the
// connection opened again. Each key value is written as the statement wrote
// it, so a row is found when it landed (or when the table held a row of that
// key before, which the statement then left alone).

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
