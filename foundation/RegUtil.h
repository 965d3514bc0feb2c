#pragma once
// String values under the current user's registry branch. Missing keys are
// created; these routines never raise for a missing key or value.

#include <QString>

void WriteRegString(const QString& key, const QString& name, const QString& value);
// The value; when it does not exist it is created empty and "" is returned.
QString ReadRegString(const QString& key, const QString& name);
