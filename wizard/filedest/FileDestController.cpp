/*
 * Joins the file sub-part and the export sub-part of a file destination and passes changes between
 * them. The constructor makes both and wires their events, SetModel hands each its half of the
 * options, and InitUIForSubControllers binds their controls. SourceChanged then proposes a file
 * name through the file view and passes it on, and ViewResult opens what was written. The event
 * handlers read Options when they fire, so the model must be set by then.
 */
#include "wizard/filedest/FileDestController.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "foundation/RttiUtil.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/files/FileWriter.h"
#include "transfer/options/FileSourceOptions.h"
#include "wizard/filedest/DestFileController.h"
#include "wizard/filedest/DestFileView.h"
#include "wizard/filedest/FileDestOptions.h"
#include "wizard/filedest/FileDestUIPackage.h"
#include "wizard/filedest/FileExportController.h"
#include "wizard/framework/ConvertPartFactory.h"
#include "wizard/pages/FileViewerForm.h"

namespace {

// Compares absolute paths, so a relative and a full name of one file count as equal; an empty
// first name matches nothing.
bool SameFile(const QString& A, const QString& B) {
  return !A.isEmpty() && QFileInfo(A).absoluteFilePath() == QFileInfo(B).absoluteFilePath();
}

}  // namespace

TFileDestController::TFileDestController(const QString& AFileType)
    : FileType(AFileType),
      FileController(std::make_unique<TDestFileController>()),
      ExportController(ConvertPartFactory()->NewFileExportController(AFileType)) {
  // These are plain pointers; the two unique_ptr members keep the ownership.
  SubControllers = {FileController.get(), ExportController.get()};
  FileController->OnChange = [this](QObject*) { ExportController->SetDestFile(Options->DestFileOptions->DestFile); };
  ExportController->OnChange = [this](QObject* ASender) {
    const QString type = Options->ExportOptions->GetFileType();
    if (!type.isEmpty()) FileController->FileView->SetFileType(type);
    else ViewChanged(ASender);
  };
}

TFileDestController::~TFileDestController() = default;

void TFileDestController::SetModel(TDataConvertModel* AModel) {
  TDestController::SetModel(AModel);
  Options = TRttiUtil::CastObject<TDataConvertModel, TFileDestOptions>(AModel);
  // The sub-options stay owned by Options, so the sub-controllers must not use them after that
  // model is gone.
  FileController->SetModel(Options->DestFileOptions.get());
  ExportController->SetModel(Options->ExportOptions.get());
}

void TFileDestController::InitUIForSubControllers() {
  auto* package = TRttiUtil::CastObject<TPartUIPackage, TFileDestUIPackage>(UIPackage);
  FileController->SetUIPackage(package->FilePackage.get());
  ExportController->SetUIPackage(package->ExportPackage.get());
  // The edit takes the extension of the type the export settings start with.
  const QString type = Options->ExportOptions->GetFileType();
  // An empty type means the export settings ask for no particular extension, so the edit keeps its
  // own.
  if (!type.isEmpty()) FileController->FileView->SetFileType(type);
  // Comes after SetFileType because the proposal takes the default extension set there: with "csv"
  // the name ends in "query.csv".
  FileController->FileView->ProposeFileName(QStringLiteral("query"));
}

void TFileDestController::SourceChanged() {
  if (!SourceOptions) return;
  // The item's title (a file source's without its extension, so that the
  // source file is recognised below); rows of several items into one file:
  // the destination item's name.
  QString name = Options->SharedDest ? SourceOptions->DestItemName : SourceOptions->ItemTitle;
  TDestFileView* view = FileController->FileView;
  QString proposed = view->ProposedFileName(name);
  // Null for a source of another class, in which case the clash test below is skipped.
  const auto* fileSource = dynamic_cast<const TFileSourceOptions*>(SourceOptions);
  // A source "orders.csv" exported as csv to its own folder would be proposed as itself, so the
  // destination becomes "orders_1.csv".
  if (fileSource && SourceOptions->IsFileSource() && SameFile(proposed, fileSource->GetFile()))
    proposed = view->ProposedFileName(name.replace('*', '_') + "_1");
  view->SetFileName(proposed);
  // The export part gets its file name before it hears of the new source.
  ExportController->SetDestFile(Options->DestFileOptions->DestFile);
  ExportController->SourceChanged();
}

QString TFileDestController::ResultFileName() const {
  const TFileWriter* writer = Options->ExportOptions->Writer();
  // Without a writer, or before the writer has expanded a name, the configured file is the answer.
  return writer && !writer->ExpandedFileName().isEmpty() ? writer->ExpandedFileName()
                                                         : Options->DestFileOptions->DestFile;
}

void TFileDestController::ViewResult() {
  const QString file = ResultFileName();
  // These two types, compared without regard to case, go to the desktop and return before a viewer
  // is made.
  if (SameText(FileType, QStringLiteral("Excel")) || SameText(FileType, QStringLiteral("Html"))) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    return;
  }
  // The viewer is a local object and is destroyed when this method returns.
  TFileViewerForm viewer;
  viewer.ViewFile(file);
}
