#pragma once
// The debug log: every line of the "Global" logger for the life of the
// process, kept in memory for the crash report and the log viewer.

#include <QString>

class TMemoryLogAppender;

class TDebugHelper {
 public:
  TDebugHelper() = delete;

  // Creates the log and attaches it to the "Global" logger; called first
  // thing at start-up. Finalize detaches and frees it.
  static void Initialize();
  static void Finalize();

  static QString GetLog();
  static void ClearLog();

  static constexpr int MaxSize = 0x80000;  // 524,288 characters
};
