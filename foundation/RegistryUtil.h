#pragma once

#include <QString>

// The same as ReadRegString; used by the Office path lookups.
QString ReadRegistryString(const QString& key, const QString& name);
