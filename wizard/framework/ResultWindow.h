#pragma once
// Where a destination page shows what a run wrote: the application's query
// window on the target database, given a statement to run at once and
// shown modally. The application installs its window here; until it has,
// showing a result raises "No window to show the result in.".

#include <QString>
#include <functional>

using TShowResultWindow = std::function<void(const QString& ASql)>;

void SetShowResultWindow(TShowResultWindow AShow);
void ShowResultWindow(const QString& ASql);

// Where a source page shows a table's rows or a query's result: a query
// window of the main window on the source database that runs the
// statement at once. Until the application installs it, showing raises
// "No window to show the source data in.".
void SetShowSourceData(TShowResultWindow AShow);
void ShowSourceData(const QString& ASql);
