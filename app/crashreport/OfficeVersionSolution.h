#pragma once
// Advice for errors that come from a missing or mismatched Microsoft Access
// database engine, recognised by the files and aliases a message names.

#include <QString>

class TOfficeVersionSolution {
 public:
  // True, with Advice and Keyword set, when a rule applies to AMessage.
  bool Solve(const QString& AMessage);

  QString Message;
  QString ProgramArch;    // the program's architecture, "x64"
  QString AccessArch;     // the Access engine's, "x86" when there is none
  QString AccessVersion;  // "v<major>.<minor>..." or empty
  QString Advice;
  QString Keyword;

 private:
  bool AccessOlderThan(int AMajor) const;
};
