#pragma once

#include <QString>

struct TVersionParts {
  QString Major, Minor, Release, Build;
};

// The file's version "a.b.c.d"; "x.x.x.x" when it has none.
QString GetFileVersionString(const QString& fileName);
// Cut at the points; a part that comes out empty reads "x".
TVersionParts SplitVersion(const QString& version);
// major + "." + minor of the file's version.
QString GetVersionMajorMinor(const QString& fileName);
