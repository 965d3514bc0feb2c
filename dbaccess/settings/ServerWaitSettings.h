#pragma once
// How long a database server may stay silent before it is asked whether it
// still works on a statement: "[DBAccess] SilenceLimit" of the program's
// config.ini, in seconds, 1 to 60 (30 when the file or the key is missing
// or the value is out of range). Every connection the program makes waits
// under it (platform/db/engine/ServerWait.h), and a silent network ends a run
// within it and two probe limits. Read once, on first use, and never
// written.

#include <QString>

class TServerWaitSettings {
 public:
  TServerWaitSettings() = delete;

  static int SilenceLimitMs();
};

inline const QString DBAccessSection = QStringLiteral("DBAccess");
inline const QString SilenceLimitKey = QStringLiteral("SilenceLimit");
