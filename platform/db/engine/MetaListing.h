#pragma once
// The rows of one catalogue listing, built in memory. Columns typed
// ftInteger hold numbers; every other column text.

#include <QStringList>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/engine/DbEngine.h"

class TMetaListing {
 public:
  TMetaListing(std::initializer_list<std::pair<const char*, TFieldType>> columns) {
    for (const auto& [name, type] : columns) FColumns.push_back(DbEngine::TColumn{QString::fromLatin1(name), type, 0, {}, {}, {}, {}});
  }
  // One value per column; a null QString is NULL.
  void Add(const QStringList& values) {
    DbEngine::TRowBuffer row;
    for (qsizetype i = 0; i < values.size(); ++i) {
      const QString& value = values.at(i);
      if (value.isNull()) row.AppendNull();
      else if (FColumns[size_t(i)].DataType == ftInteger) row.AppendInteger(value.toLongLong());
      else row.AppendText(value.toUtf8());
    }
    FRows.push_back(std::move(row));
  }
  std::unique_ptr<DbEngine::TCursor> Cursor() {
    return std::make_unique<DbEngine::TMemoryCursor>(std::move(FColumns), std::move(FRows));
  }

 private:
  std::vector<DbEngine::TColumn> FColumns;
  std::vector<DbEngine::TRowBuffer> FRows;
};
