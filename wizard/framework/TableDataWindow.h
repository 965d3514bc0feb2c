#pragma once
// Where the item-map page shows a table's rows: the application's table-data
// dialog over one side's connection, given a select statement and shown
// modally. The application installs its dialog here; until it has, showing
// a table raises "No window to show the table data in.".

#include <QString>
#include <functional>

class TDBObjectFactory;

using TShowTableDataWindow = std::function<void(TDBObjectFactory* AFactory, const QString& ASql)>;

void SetShowTableDataWindow(TShowTableDataWindow AShow);
void ShowTableDataWindow(TDBObjectFactory* AFactory, const QString& ASql);
