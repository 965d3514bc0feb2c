#pragma once
// Session keys of the set kinds' option models, shared by the models that
// read them as fallbacks of one another.

#include <QString>

namespace SetSessionKeys {
inline const QString SelectedItems = QStringLiteral("SelectedItems");
inline const QString SelectedTables = QStringLiteral("SelectedTables");
inline const QString Tables = QStringLiteral("Tables");
inline const QString Collections = QStringLiteral("Collections");
inline const QString TableMaps = QStringLiteral("TableMaps");
inline const QString FieldsMaps = QStringLiteral("FieldsMaps");
// The inner source options of a many-to-many set read their column keys
// only from a file that holds this text.
inline const QString MapColumnsMarker = QStringLiteral("MapColumns=");
}  // namespace SetSessionKeys
