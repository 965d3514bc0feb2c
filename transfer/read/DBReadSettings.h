#pragma once
// How many rows a source reader asks the driver for at a time:
// "[DBRead] ReadBuffer" of the program's config.ini, or "[Unload]
// ReadBuffer" when the first is missing or exactly 50 (the older key); 50
// without the file. Read once, on first use, and never written.

#include <QString>

class TDBReadSettings {
 public:
  TDBReadSettings() = delete;

  static int ReadBuffer();
};

inline const QString DBReadSection = QStringLiteral("DBRead");
inline const QString UnloadSection = QStringLiteral("Unload");
inline const QString ReadBufferKey = QStringLiteral("ReadBuffer");
inline constexpr int DefaultReadBuffer = 50;
