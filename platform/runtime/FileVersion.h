#pragma once
// File versions. Only the program's own executable carries one: the build's
// four-part version, compiled in. Other files have none.

#include <QString>
#include <array>
#include <optional>

namespace FileVersion {

using Numbers = std::array<int, 4>;  // major, minor, release, build

// The four numbers of the file's version, when it has one.
std::optional<Numbers> Of(const QString& fileName);
// The running executable's version, "a.b.c.d".
QString ProgramVersion();
// The running executable's full path.
QString ProgramPath();

}  // namespace FileVersion
