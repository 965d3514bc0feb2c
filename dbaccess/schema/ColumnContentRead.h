#pragma once
// What each column of a statement's result holds (TColumnContent), read in
// one pass over its rows, for the column types of a table made from it.
//
// The rows are read on a thread of their own where the connection lends
// itself to one (SQLite's; the connection is busy for anything else
// meanwhile). The caller's thread waits for it in short slices: inside a
// TServerWaitScope it lets the windows process their events and heeds the
// scope's Stop, and it tells the innermost TReadProgressScope "Reading
// <what> to choose its column types: N of M rows". A stopped read raises
// ReadStoppedText: nothing is to be made of what it read.

#include <QString>
#include <vector>

#include "dbaccess/schema/ColumnContent.h"

class TUniConnection;

// ASql: a statement that returns rows; AWhat names them to the user (the
// table's name, "the query"). One content per result column, in order,
// each gathered for the type its table declares for the column (its
// decimal precision and scale). Database errors raise.
std::vector<TColumnContent> ReadColumnContents(TUniConnection& AConnection, const QString& ASql,
                                               const QString& AWhat);

// One part of a result's rows: a statement of the same columns on a
// connection of its own.
struct TContentPart {
  TUniConnection* Connection = nullptr;  // not owned
  QString Sql;
};
// The same for a result read in parts, all at once, each on a thread of its
// own (every part's connection must read on any thread): the contents of
// all their rows together. ATotal: the rows of all the parts, -1 when not
// known; it is only told.
std::vector<TColumnContent> ReadColumnContents(const std::vector<TContentPart>& AParts, qint64 ATotal,
                                               const QString& AWhat);
// The rows ASql gives, or -1 when the engine cannot count them.
qint64 CountResultRows(TUniConnection& AConnection, const QString& ASql);
// What a stopped read raises.
QString ReadStoppedText(const QString& AWhat);
