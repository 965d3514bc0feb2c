// The file destination and folder container parts on a page, driven
// through their controls: the controls follow the model and back, the file
// follows the file type of the export part, the names proposed for a new
// source, the checks of the file name, and the folder's default.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QTest>

#include "foundation/SystemUtil.h"
#include "platform/widgets/FileNameEdit.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/transfer/TestSessionFactory.h"
#include "tests/wizard/filedest/FileKinds.h"
#include "wizard/filedest/DestFileController.h"
#include "wizard/filedest/DestFileView.h"
#include "wizard/filedest/DestFolderOptions.h"
#include "wizard/filedest/FileDestController.h"
#include "wizard/filedest/FileDestOptions.h"
#include "wizard/filedest/FolderContainController.h"
#include "wizard/filedest/FolderContainOptions.h"
#include "wizard/pages/WizardDlg.h"

using namespace FileKinds;
using ModalTest::TypeInto;

namespace {

// A page holding a file (or folder) edit, the encodings and the test
// format's controls; its messages are kept.
class TFilePage {
 public:
  // Builds the whole page, object names included, before a test binds a package to it. The panel
  // is the parent of the controls and deletes them, so the pointers kept here own nothing.
  explicit TFilePage(bool AFolder) {
    auto* work = static_cast<QGridLayout*>(Page.pnlWork->layout());
    if (AFolder) {
      // The folder edit is kept in the same pointer as the file edit, so the tests use FileName
      // and Edit on either one.
      FileEdit = new TDirectoryEdit(Page.pnlWork);
      FileEdit->setObjectName("edtDataFolder");
    } else {
      FileEdit = new TFileNameEdit(Page.pnlWork);
      FileEdit->setObjectName("edtDataFile");
    }
    Encoding = new QComboBox(Page.pnlWork);
    Encoding->setObjectName("cbbEncoding");
    Encoding->addItems({"ANSI", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode Big Endian"});
    Delimiter = new QLineEdit(Page.pnlWork);
    Delimiter->setObjectName("edtDelimiter");
    FileType = new QComboBox(Page.pnlWork);
    FileType->setObjectName("cbbFileType");
    // The empty first entry is the current one at the start and stands for no chosen type.
    FileType->addItems({"", "csv", "xlsx (excel 2007)"});
    int row = 0;
    // The casts give the list a single element type; without them the compiler cannot deduce one
    // from four different pointer types.
    for (QWidget* control : {static_cast<QWidget*>(FileEdit), static_cast<QWidget*>(Encoding),
                             static_cast<QWidget*>(Delimiter), static_cast<QWidget*>(FileType)})
      work->addWidget(control, row++, 0);
    // After the loop row is 4, the empty row below the controls. Giving it the stretch keeps them
    // together at the top.
    work->setRowStretch(row, 1);
    // Messages are collected instead of shown, so a failed check does not stop the test behind an
    // open dialog.
    Page.ShowMessage = [this](const QString& AText) { Messages << AText; };
    Page.show();
    // The focus checks need an active window. EXPECT is used because the ASSERT macros return from
    // the function and cannot stand in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Page));
  }

  // findText minds the case and gives -1 for an unknown text, which would clear the selection, so
  // AText must be spelled as in the list.
  void Choose(QComboBox* ACombo, const QString& AText) { ACombo->setCurrentIndex(ACombo->findText(AText)); }

  TWizardDlg Page;
  TFileNameEdit* FileEdit;
  QComboBox* Encoding;
  QLineEdit* Delimiter;
  QComboBox* FileType;
  QStringList Messages;
};

class FileDestPage : public testing::Test {
 protected:
  // The package is bound to the page before the controller gets it, and OnChange is set before the
  // model, so a notice sent during the set-up would be counted as well.
  void SetUp() override {
    Options = Factory.NewDestOptions(Csv);
    Package = Factory.NewDestUIPackage(Csv);
    Package->BindForm(&Form.Page);
    Controller = Factory.NewDestController(Csv);
    Controller->OnChange = [this](QObject*) { ++Changes; };
    Controller->SetModel(Options.get());
    Controller->SetUIPackage(Package.get());
  }
  // These casts are unchecked. They hold because the factory is asked for the Csv kind throughout
  // this fixture.
  TFileDestOptions& Dest() { return static_cast<TFileDestOptions&>(*Options); }
  TFileDestController& FileDest() { return static_cast<TFileDestController&>(*Controller); }
  TTestCsvExportController& Export() { return static_cast<TTestCsvExportController&>(*FileDest().ExportController); }
  QString FileName() { return Form.FileEdit->FileName(); }

  TFileKindFactory Factory;
  // The members are destroyed from the last to the first: the controller goes before the package,
  // the model and the page it works on.
  TFilePage Form{false};
  std::unique_ptr<TDestOptions> Options;
  std::unique_ptr<TPartUIPackage> Package;
  std::unique_ptr<TDestController> Controller;
  int Changes = 0;
};

TEST_F(FileDestPage, TheControlsFollowTheModelAndTheFileType) {
  // Bound: the file type of the export part and the file "query".
  const QString documents = GetMyDocumentsDir();
  EXPECT_EQ(FileName(), documents + "/query.csv");
  EXPECT_EQ(Dest().DestFileOptions->DestFile, documents + "/query.csv");
  // value() gives an empty string for a position outside the list, so if the export part was told
  // nothing the check fails instead of reading past the end.
  EXPECT_EQ(Export().DestFiles.value(Export().DestFiles.size() - 1), documents + "/query.csv");

  // Loading fills the controls without a change notice.
  const QString folder = TestEnv::NewTempDir();
  Dest().DestFileOptions->DestFile = folder + "/albums.txt";
  // The encoding is written in small letters to show that the model's text finds the entry "UTF-8
  // + BOM" whatever its case.
  Dest().DestFileOptions->Encoding = "utf-8 + bom";
  Controller->LoadSessionOptions();
  EXPECT_EQ(FileName(), folder + "/albums.txt");
  EXPECT_EQ(Form.Encoding->currentText(), "UTF-8 + BOM");
  // The counter has run since the set-up, so zero covers the first binding as well as this reload.
  EXPECT_EQ(Changes, 0);

  // Typed and chosen values reach the model; a new file goes to the export part.
  TypeInto(Form.FileEdit->Edit(), folder + "/tracks.txt");
  Form.Choose(Form.Encoding, "Unicode Big Endian");
  EXPECT_EQ(Dest().DestFileOptions->DestFile, folder + "/tracks.txt");
  EXPECT_EQ(Dest().DestFileOptions->Encoding, "Unicode Big Endian");
  EXPECT_EQ(Export().DestFiles.last(), folder + "/tracks.txt");

  // The export part asks for another type: the extension follows; a name
  // without extension keeps its name.
  Form.Choose(Form.FileType, "xlsx (excel 2007)");
  EXPECT_EQ(FileName(), folder + "/tracks.xlsx");
  EXPECT_EQ(Dest().DestFileOptions->DestFile, folder + "/tracks.xlsx");
  EXPECT_EQ(Form.FileEdit->Filter, "Excel 2007 file (*.xlsx)|*.xlsx");
  // With no extension there is nothing to replace: choosing csv leaves "tracks" as it is and does
  // not make it "tracks.csv".
  TypeInto(Form.FileEdit->Edit(), folder + "/tracks");
  Form.Choose(Form.FileType, "csv");
  EXPECT_EQ(FileName(), folder + "/tracks");

  // Any other change of the export part is told to the owner.
  const int before = Changes;
  Form.Choose(Form.FileType, "");
  TypeInto(Form.Delimiter, ";");
  EXPECT_GT(Changes, before);
  EXPECT_EQ(static_cast<TTestCsvExportOptions&>(*Dest().ExportOptions).Delimiter, ";");
  TestEnv::SaveScreenshotIfAsked(&Form.Page, "FileDestPage");
}

TEST_F(FileDestPage, TheFileNameIsChecked) {
  const QString folder = TestEnv::NewTempDir();
  const QString existing = TestEnv::WriteFile(folder + "/old.csv", "x");
  // The second name lies under /proc, where Linux lets no ordinary folder or file be made, so
  // creating it fails whatever rights the test runs with.
  const struct {
    const char* Name;
    QString File;
    QString Message;  // "" for a valid name
  } cases[] = {
      {"empty", "", "Please input data file name."},
      {"cannot be created", "/proc/tandrel-none/x.csv", "Can not create data file \"/proc/tandrel-none/x.csv\" : "},
      {"an existing file", existing, ""},
      {"a new file in a folder that exists", folder + "/new.csv", ""},
  };
  for (const auto& c : cases) {
    Form.Messages.clear();
    Form.FileEdit->SetFileName(c.File);
    EXPECT_EQ(Controller->ValidateAll(), c.Message.isEmpty()) << c.Name;
    if (c.Message.isEmpty()) {
      EXPECT_TRUE(Form.Messages.isEmpty()) << c.Name;
      continue;
    }
    // ASSERT leaves the test when there is no message, because first() on an empty list must not
    // be called.
    ASSERT_EQ(Form.Messages.size(), 1) << c.Name;
    // Only the start is compared: the text after the colon gives the reason and is not fixed here.
    EXPECT_TRUE(Form.Messages.first().startsWith(c.Message)) << c.Name << ": " << Form.Messages.first().toStdString();
    // The focus may be on the compound control or on the line edit inside it; either puts the user
    // back at the wrong name.
    EXPECT_TRUE(Form.FileEdit->Edit()->hasFocus() || Form.FileEdit->hasFocus()) << c.Name;
  }
  EXPECT_FALSE(QFileInfo::exists(folder + "/new.csv")) << "the check leaves no file behind";
}

TEST_F(FileDestPage, ANewSourceProposesAFileNamedAfterIt) {
  const QString folder = TestEnv::NewTempDir();
  // The present name supplies the folder and the extension of the proposals; only the base name
  // comes from the source.
  Form.FileEdit->SetFileName(folder + "/first.csv");

  LineFileSource::TLineFileSourceOptions fileSource;
  fileSource.SetFile(folder + "/albums.csv");
  TestSession::TMemorySourceOptions tableSource;
  // The name has characters that file names cannot hold on every system. The expected result turns
  // "*" into "_", drops the quotes and uses small letters: "invoice_lines 2024".
  tableSource.SetItem({"Invoice*Lines \"2024\"", {"id"}, {}});
  const struct {
    const char* Name;
    TSourceOptions* Source;
    QString File;
  } cases[] = {
      {"a table: made a file name", &tableSource, folder + "/invoice_lines 2024.csv"},
      {"the source file itself is never proposed", &fileSource, folder + "/albums_1.csv"},
  };
  // The second source is "albums.csv" in the very folder of the destination. Proposing that name
  // would write over the data being read, so "_1" is added.
  for (const auto& c : cases) {
    Controller->SetSourceOptions(c.Source);
    // The count is taken after SetSourceOptions, so the increase by one belongs to SourceChanged
    // alone.
    const int told = Export().SourceChanges;
    Controller->SourceChanged();
    EXPECT_EQ(FileName(), c.File) << c.Name;
    EXPECT_EQ(Dest().DestFileOptions->DestFile, c.File) << c.Name;
    EXPECT_EQ(Export().SourceChanges, told + 1) << c.Name;
    EXPECT_EQ(Export().DestFiles.last(), c.File) << c.Name;
  }

  // Several items into one file: named after the destination item.
  tableSource.DestItemName = "All Invoices";
  // With SharedDest set the name comes from DestItemName, "All Invoices", and no longer from the
  // single item, so the file does not bear the name of just one of its tables.
  Dest().SharedDest = true;
  Controller->SetSourceOptions(&tableSource);
  Controller->SourceChanged();
  EXPECT_EQ(FileName(), folder + "/all invoices.csv");
}

TEST(FolderContainPage, StartsAtTheDefaultFolderAndFollowsTheModel) {
  // The order follows the fixture above, and the locals are destroyed in reverse, so the
  // controller is gone before the model, the package and the page.
  TFileKindFactory factory;
  TFilePage form(true);
  const auto options = factory.NewDestSetContainOptions(Csv);
  const auto package = factory.NewDestSetContainUIPackage(Csv);
  package->BindForm(&form.Page);
  const auto controller = factory.NewDestSetContainController(Csv);
  int changes = 0;
  controller->OnChange = [&](QObject*) { ++changes; };
  controller->SetModel(options.get());
  controller->SetUIPackage(package.get());
  const QString defaultFolder = GetMyDocumentsDir() + "/export_tables";
  EXPECT_EQ(form.FileEdit->FileName(), defaultFolder);
  // Nobody has typed a folder yet: giving the controller its model and package is enough to create
  // the default one on disk.
  EXPECT_TRUE(QFileInfo(defaultFolder).isDir()) << "the default folder is made";

  auto& folder = static_cast<TFolderContainOptions&>(*options);
  const QString chosen = TestEnv::NewTempDir();
  folder.DestFolderOptions->DestFolder = chosen;
  folder.DestFolderOptions->Encoding = "unicode";
  controller->LoadSessionOptions();
  EXPECT_EQ(form.FileEdit->FileName(), chosen);
  EXPECT_EQ(form.Encoding->currentText(), "Unicode");
  // Neither the set-up nor the reload may count as a change by the user, just as on the file page.
  EXPECT_EQ(changes, 0);

  // The folder "sub" does not exist, yet its name reaches the model while it is typed.
  TypeInto(form.FileEdit->Edit(), chosen + "/sub");
  EXPECT_EQ(folder.DestFolderOptions->DestFolder, chosen + "/sub");
  EXPECT_GT(changes, 0);
  form.Choose(form.Encoding, "UTF-8");
  EXPECT_EQ(folder.DestFolderOptions->Encoding, "UTF-8");

  auto& contain = static_cast<TFolderContainController&>(*controller);
  // No source options were set on this controller, and the notice still has to reach the export
  // part exactly once.
  contain.SourceChanged();
  EXPECT_EQ(static_cast<TTestCsvExportController&>(*contain.ExportController).SourceChanges, 1);
  TestEnv::SaveScreenshotIfAsked(&form.Page, "FolderContainPage");
}

}  // namespace
