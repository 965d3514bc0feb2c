#pragma once
// The error log of a GUI run: error-level lines kept in memory from Start
// to Done, so that the end of a conversion can tell whether anything failed.

#include <QString>
#include <functional>

class TExceptionStat {
 public:
  TExceptionStat() = delete;

  static void Start();
  static void Done();  // detaches the log before freeing it
  static bool HasErrors();
  static void Clear();
  // When there are errors: shows the crash report with AMessage, then Clear.
  static void ReportIfErrors(const QString& AMessage);

  // Shows the crash report; installed by the GUI road.
  static std::function<void(const QString&)> ShowExceptionReport;

  static constexpr int MaxSize = 1024;
};
