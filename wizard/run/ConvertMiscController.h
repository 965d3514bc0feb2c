#pragma once
// The run options of the summary page: the errors to allow and the log file.
// The controls have no view: their values reach the model only when the
// session's options are saved (before a run and before a session is saved).
// The log file is chosen through the edit's file dialog, not typed; a name
// that cannot be written is refused with a message and the edit emptied.

#include <QDoubleSpinBox>
#include <QLineEdit>

#include "wizard/framework/DataConvertController.h"

class TConvertMiscOptions;

class TConvertMiscController : public TDataConvertController {
 public:
  // Raises "Cast Error: TPartUIPackage to TConvertMiscUIPackage, Real type:
  // <class>" for another package. Proposes today's log file
  // "<application data>/Tandrel/yyyymmdd.log".
  void BindUIPackage(TPartUIPackage* APackage) override;
  // Raises the invalid-cast error for a model that is no TConvertMiscOptions.
  void SetModel(TDataConvertModel* AModel) override;
  // The spin edit's value rounded to the nearest whole number.
  void SaveOptions() override;
  void LoadOptions() override;
  // Probes the edit's file for writing; an existing file keeps its lines.
  void LogFileChanged();

  TConvertMiscOptions* Options = nullptr;
  QDoubleSpinBox* ErrorsToAllowEdit = nullptr;
  QLineEdit* LogFileEdit = nullptr;
};
