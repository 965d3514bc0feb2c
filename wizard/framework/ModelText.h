#pragma once
// Text forms that the option models' descriptions share.

#include <QStringList>

class TStringMap;

// One "name=value" line per entry, in the map's order.
QStringList NameValueLines(const TStringMap& AMap);
