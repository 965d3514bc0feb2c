#pragma once
// The file destination part: the file sub-part and the export sub-part of
// the file type (made by the session object factory) over a
// TFileDestOptions. A new file name goes to the export part; a change of
// the export part that asks for another file type changes the file's
// extension, any other is told to the owner. A new source proposes a file
// named after it (never the source file itself). After a run it shows the
// written file: spreadsheets and web pages in the system's program for
// them, any other in the file viewer.

#include <QString>
#include <memory>

#include "wizard/dest/DestController.h"

class TDestFileController;
class TFileDestOptions;
class TFileExportController;

class TFileDestController : public TDestController {
 public:
  explicit TFileDestController(const QString& AFileType);
  ~TFileDestController() override;

  void SetModel(TDataConvertModel* AModel) override;
  // Raises "Cast Error: TPartUIPackage to TFileDestUIPackage, Real type:
  // <class>" for another package. Proposes the file "query" with the
  // extension of the file type the export settings start with.
  void InitUIForSubControllers() override;
  void SourceChanged() override;
  void ViewResult() override;

  // The file the last run wrote (its time-stamp macros replaced), else the
  // file as configured.
  QString ResultFileName() const;

  const QString FileType;
  TFileDestOptions* Options = nullptr;
  const std::unique_ptr<TDestFileController> FileController;
  const std::unique_ptr<TFileExportController> ExportController;
};
