/*
 * Supplies the export part that the file destination tests plug in, from its options and page
 * controls to the factory that creates them by name. The delimiter travels two ways: an ini
 * section stores it, and PrepareWriter passes it to the text writer that CreateWriter installed.
 * On a page, the controller needs SetModel and BindUIPackage before it can load or save, since
 * both copy through the pointers set there. The factory sets a process-wide pointer and clears it
 * on destruction, so only one should be alive at a time.
 */
#pragma once
// A conversion kind that registers the file parts, for tests: "TxtToCsv"
// reads the comma-separated lines of LineFileSource.h and writes a file of
// the test format "Csv", whose export part is a delimiter and a file-type
// choice; a folder container holds such files. The parts are registered
// under "Txt", which the factory looks up for "Csv". The factory is the
// product's with this kind added, published as the process-wide factory
// while it lives.

#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "foundation/RttiUtil.h"
#include "foundation/UIUtil.h"
#include "tests/transfer/LineFileSource.h"
#include "transfer/files/TxtWriter.h"
#include "transfer/options/SessionObjectFactory.h"
#include "wizard/filedest/FileExportController.h"
#include "wizard/filedest/FileExportOptions.h"
#include "wizard/framework/DataConvertView.h"
#include "wizard/framework/PartUIPackage.h"
#include "wizard/kinds/QuenlatSessionObjectFactory.h"

namespace FileKinds {

inline const QString TxtToCsv = QStringLiteral("TxtToCsv");
inline const QString Csv = QStringLiteral("Csv");

// Delimited lines with a header, the delimiter kept under "Delimiter".
class TTestCsvExportOptions : public TFileExportOptions {
 public:
  // Only the delimiter is stored. FileType and AssignedItemName live in memory and keep their
  // values across a load.
  void SaveToFile(const QString& AFileName, const QString& ASection) const override {
    NewIniWriter(AFileName)->WriteString(ASection, "Delimiter", Delimiter);
  }
  void LoadFromFile(const QString& AFileName, const QString& ASection) override {
    // A missing key gives a comma even if the object held another delimiter before.
    Delimiter = NewIniReader(AFileName)->ReadString(ASection, "Delimiter", ",");
  }
  bool IsEqual(const TDataConvertModel& AOther) const override {
    // Two parts with different file types still count as equal, since just the delimiter is
    // compared.
    return Delimiter == CastModel<TTestCsvExportOptions>(AOther).Delimiter;
  }
  void CreateWriter() override { SetWriter(std::make_unique<TTxtWriter>()); }
  void PrepareWriter() override {
    // The cast is unchecked and relies on CreateWriter having installed a TTxtWriter, so
    // CreateWriter has to run first.
    auto* writer = static_cast<TTxtWriter*>(Writer());
    writer->SetDelimiter(Delimiter);
    writer->SetQuote('"');
    writer->SetIncludeHeader(true);
  }
  // Copies the container's delimiter into the options of one item. The item name is merely
  // recorded, so that a test can see what was passed.
  void AssignContainOptions(const TFileExportOptions& AContainOptions, const QString& AItemName) override {
    Delimiter = CastModel<TTestCsvExportOptions>(AContainOptions).Delimiter;
    AssignedItemName = AItemName;
  }
  // The extension is fixed and does not follow FileType, so an item "albums" becomes "albums.csv".
  QString GetFileExt() const override { return "csv"; }
  QString GetExportDesc() const override { return "Delimiter: " + Delimiter; }
  QString GetFileType() const override { return FileType; }

  QString Delimiter = ",";
  // The type chosen on the page; "" asks for none.
  QString FileType = "csv";
  QString AssignedItemName;
};

// "edtDelimiter" and "cbbFileType" on the page.
class TTestCsvExportUIPackage : public TPartUIPackage {
 public:
  // Raises an error if the form lacks either control, so after a successful call neither pointer
  // is null. The form keeps ownership of both.
  void BindForm(QWidget* AForm) override {
    edtDelimiter = FindComponentOrRaise<QLineEdit>(AForm, "edtDelimiter");
    cbbFileType = FindComponentOrRaise<QComboBox>(AForm, "cbbFileType");
  }
  QLineEdit* edtDelimiter = nullptr;
  QComboBox* cbbFileType = nullptr;
};

class TTestCsvExportView : public TDataConvertView {
 public:
  // Registers both controls at once, so the package has to be bound to its form before the view is
  // made.
  explicit TTestCsvExportView(TTestCsvExportUIPackage& APackage) : Package(APackage) {
    RegisterChangeEvent(Package.edtDelimiter, "OnChange");
    RegisterChangeEvent(Package.cbbFileType, "OnChange");
  }
  // A reference, so the package must outlive the view.
  TTestCsvExportUIPackage& Package;
};

// Keeps what its owner told it.
class TTestCsvExportController : public TFileExportController {
 public:
  void SetModel(TDataConvertModel* AModel) override {
    TFileExportController::SetModel(AModel);
    // Keeps a typed pointer beside the base's own. A model of another class raises a cast error
    // here.
    Options = TRttiUtil::CastObject<TDataConvertModel, TTestCsvExportOptions>(AModel);
  }
  void BindUIPackage(TPartUIPackage* APackage) override {
    // Package is set first because the view is built from it.
    Package = TRttiUtil::CastObject<TPartUIPackage, TTestCsvExportUIPackage>(APackage);
    View = std::make_unique<TTestCsvExportView>(*Package);
  }
  void SaveOptions() override {
    Options->Delimiter = Package->edtDelimiter->text();
    Options->FileType = Package->cbbFileType->currentText();
  }
  void LoadOptions() override {
    // Without detaching, setText would count as a user's change and could trigger a save while the
    // page is still being filled.
    View->DetachEvents();
    Package->edtDelimiter->setText(Options->Delimiter);
    View->RestoreEvents();
  }
  // Collects each name in order of arrival, so a test can check both how often and with what it
  // was called.
  void SetDestFile(const QString& AFileName) override { DestFiles << AFileName; }
  void SourceChanged() override { ++SourceChanges; }

  TTestCsvExportOptions* Options = nullptr;
  TTestCsvExportUIPackage* Package = nullptr;
  QStringList DestFiles;
  int SourceChanges = 0;
};

class TFileKindFactory : public TQuenlatSessionObjectFactory {
 public:
  // Registers the classes first, then ties the kind to its extension and file settings, and
  // publishes the factory last, when it is complete.
  TFileKindFactory() {
    // The class names used below are the short forms of these: "TestCsvExportOptions" belongs to
    // "UTestCsvExportOptions.TTestCsvExportOptions".
    TRttiUtil::RegisterClassType<LineFileSource::TLineFileSourceOptions>("ULineFileSourceOptions.TLineFileSourceOptions");
    TRttiUtil::RegisterClassType<TTestCsvExportOptions>("UTestCsvExportOptions.TTestCsvExportOptions");
    TRttiUtil::RegisterClassType<TTestCsvExportController>("UTestCsvExportController.TTestCsvExportController");
    TRttiUtil::RegisterClassType<TTestCsvExportUIPackage>("UTestCsvExportUIPackage.TTestCsvExportUIPackage");
    ExtList.Add(".ucv=" + TxtToCsv);
    // "Load" is the section that session files of this kind use.
    FileSettings.insert(TxtToCsv, {"CsvSessions", "Csv Session(*.ucv)|*.ucv", "ucv", "Load"});
    RegisterSourceClass("Txt", "SourceOptions", "LineFileSourceOptions");
    RegisterDestClass("Txt", "DestUIPackage", "FileDestUIPackage");
    RegisterDestClass("Txt", "DestOptions", "FileDestOptions");
    RegisterDestClass("Txt", "DestController", "FileDestController");
    RegisterDestClass("Txt", "FileExportUIPackage", "TestCsvExportUIPackage");
    RegisterDestClass("Txt", "FileExportOptions", "TestCsvExportOptions");
    RegisterDestClass("Txt", "FileExportController", "TestCsvExportController");
    RegisterDestClass("Txt", "DestSetContainUIPackage", "FolderContainUIPackage");
    RegisterDestClass("Txt", "DestSetContainOptions", "FolderContainOptions");
    RegisterDestClass("Txt", "DestSetContainController", "FolderContainController");
    SetSessionObjectFactory(this);
  }
  // Clears the pointer and does not restore an earlier factory, so a second instance would leave
  // the first one unpublished.
  ~TFileKindFactory() override { SetSessionObjectFactory(nullptr); }
  // A copy would clear the process-wide pointer on its own destruction while the original is still
  // in use.
  TFileKindFactory(const TFileKindFactory&) = delete;
  TFileKindFactory& operator=(const TFileKindFactory&) = delete;
};

}  // namespace FileKinds
