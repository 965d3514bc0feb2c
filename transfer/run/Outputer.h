#pragma once
// A sink of a run's message lines. Every line also goes to the output file,
// when one is set, as "[yyyy-mm-dd hh:mm:ss:zzz] " + line.

#include <QString>

#include "platform/runtime/Object.h"

class TOutputer : public TObject {
 public:
  // Attaches the outputer to whatever reports to it.
  virtual void BindEvents() = 0;
  virtual void Clear() {}
  virtual void Output(const QString& AText);

  const QString& OutputFile() const { return FOutputFile; }
  // An empty name writes no file.
  void SetOutputFile(const QString& AFileName) { FOutputFile = AFileName; }

 private:
  QString FOutputFile;
};
