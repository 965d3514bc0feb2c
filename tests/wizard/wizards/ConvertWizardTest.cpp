// The one-to-one wizards as a user meets them: opened for a conversion kind,
// driven page by page through their controls inside the wizard's modal
// loop, against a copy of the chinook SQLite database and a private MariaDB
// database: the page moves and captions, a run with its output and the
// buttons around it, the connection tests, Stop, a session whose source
// table is gone, a failed save on close, what the previews show, and the
// change wiring between the pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "dbaccess/side/DBLogon.h"
#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/widgets/FileNameEdit.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/ErrorText.h"
#include "tests/support/LogonTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/QtPrinters.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardDriver.h"
#include "tests/wizard/WizardSides.h"
#include "transfer/run/ConvertSessionExecutor.h"
#include "wizard/itemmap/ItemMapController.h"
#include "wizard/pages/OpenQueryDlg.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/OutputDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/saving/SessionManager.h"
#include "wizard/saving/SessionSaveDlg.h"
#include "wizard/source/SourceDataGridMapper.h"
#include "wizard/wizards/1To1Wizard.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using ModalTest::TModalDriver;
using ModalTest::TypeInto;
using WizardTest::Click;
using WizardTest::RecordMessages;

void Choose(QComboBox* ACombo, const QString& AItem) {
  const int index = ACombo->findText(AItem);
  ASSERT_GE(index, 0) << AItem.toStdString();
  ACombo->setCurrentIndex(index);
}

QStringList Steps(const TWizardDlg& APage) {
  QStringList steps;
  for (int i = 0; i < APage.wimg1->count(); ++i) steps.append(APage.wimg1->item(i)->text());
  return steps;
}

QStringList Enabled(const TConvertDlg& APage) {
  QStringList names;
  for (QPushButton* button : {APage.btnBack, APage.btnStop, APage.btnClose, APage.btnSaveConfig, APage.btnView})
    if (button->isEnabled()) names.append(button->objectName());
  return names;
}

const QStringList IdleButtons = {"btnBack", "btnClose", "btnSaveConfig", "btnView"};

// The new-table dialog of the destination page confirmed as it proposes.
std::function<void(TCreateTableDlg&)> AcceptNewTable() {
  return [](TCreateTableDlg& ADlg) {
    ADlg.ShowMessage = [](const QString& AText) { ADD_FAILURE() << "message: " << AText.toStdString(); };
    ADlg.ShowMessageForm = [](TSqlMessageForm&) {};
    ADlg.OKBtn->click();
  };
}

class ConvertWizardTest : public WizardTest::SidesTest {
 protected:
  void SetUp() override {
    SidesTest::SetUp();
    SetSessionManager(&Manager);
  }
  void TearDown() override {
    Wizard.reset();
    SetSessionManager(nullptr);
    SidesTest::TearDown();
  }

  T1To1Wizard& Open(const QString& AConvertType) {
    Wizard = NewConvertWizard(AConvertType);
    RecordMessages(*Wizard, Messages);
    return dynamic_cast<T1To1Wizard&>(*Wizard);
  }

  void Run(const std::function<void()>& AScript, const std::function<void()>& AStart = {}) {
    WizardTest::RunWizard(*Wizard, AScript, AStart);
  }

  // The page shown now is APage, captioned by its step; saved as a
  // screenshot when asked.
  void ExpectShown(TWizardDlg* APage, const QString& AStep, const QString& AShot = QString()) {
    EXPECT_EQ(Wizard->CurrentPage(), APage) << AStep.toStdString();
    EXPECT_EQ(APage->windowTitle(), AStep);
    EXPECT_EQ(APage->wimg1->currentItem() ? APage->wimg1->currentItem()->text() : QString(), AStep);
    if (!AShot.isEmpty()) TestEnv::SaveScreenshotIfAsked(APage, AShot);
  }

  QPlainTextEdit* Output() const { return dynamic_cast<TOutputDlg&>(*Wizard->ConvertPage).memOutput; }
  QStringList OutputLines() const { return Output()->toPlainText().split('\n'); }

  // Source table ATable through New Table on the destination page, every
  // page passed with Next up to the run.
  void DriveTableToTable(const QString& ATable, const QString& AShots = QString()) {
    T1To1Wizard& wizard = dynamic_cast<T1To1Wizard&>(*Wizard);
    auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
    ExpectShown(&source, "Source");
    Choose(source.cbbSourceTable, ATable);
    if (!AShots.isEmpty()) TestEnv::SaveScreenshotIfAsked(&source, AShots + "-1-source");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
    ExpectShown(&dest, "Target");
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>(AcceptNewTable());
      Click(dest.btnNewTable);
    }
    EXPECT_EQ(dest.cbbDestTable->currentText(), ATable.toLower());
    EXPECT_EQ(dest.cbbLoadType->currentText(), "Append");
    if (!AShots.isEmpty()) TestEnv::SaveScreenshotIfAsked(&dest, AShots + "-2-target");
    Click(dest.btnNext);
    ExpectShown(Wizard->SummaryPage, "Summary", AShots.isEmpty() ? QString() : AShots + "-3-summary");
  }

  // New Table on ADest, the dialog seen by AInspect and confirmed as it
  // proposes; then Next up to the run, and Close.
  void NewTableAndRun(TSetTableDlg& ADest, const std::function<void(TCreateTableDlg&)>& AInspect) {
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>([&](TCreateTableDlg& ADlg) {
        AInspect(ADlg);
        AcceptNewTable()(ADlg);
      });
      Click(ADest.btnNewTable);
    }
    Click(ADest.btnNext);
    Click(Wizard->SummaryPage->btnNext);
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  }

  // Every row of the source statement and of the target statement, as text.
  QStringList SourceRows(const QString& ASql) { return Rows(*Sides->Source->GetConnection(), ASql); }
  QStringList TargetRows(const QString& ASql) { return Rows(*Sides->Target->GetConnection(), ASql); }
  static QStringList Rows(TUniConnection& AConnection, const QString& ASql) {
    TUniQuery query(&AConnection);
    query.SetSQL(ASql);
    query.Execute();
    QStringList rows;
    for (; !query.Eof(); query.Next()) {
      QStringList row;
      for (int i = 0; i < query.FieldCount(); ++i)
        row.append(query.Fields(i).IsNull() ? QStringLiteral("<NULL>") : query.Fields(i).AsString());
      rows.append(row.join('|'));
    }
    return rows;
  }

  TSessionManager Manager{nullptr};
  std::unique_ptr<TConvertWizard> Wizard;
  QStringList Messages;
};

TEST_F(ConvertWizardTest, OpensAtItsFirstPageMovesBackAndForthAndCancelClosesEveryPage) {
  T1To1Wizard& wizard = Open("TableToTable");
  Run([&] {
    ASSERT_EQ(Wizard->CurrentPage(), wizard.SourcePage);
    EXPECT_EQ(QApplication::activeModalWidget(), wizard.SourcePage);
    EXPECT_TRUE(wizard.SourcePage->btnBack->isHidden());
    auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
    // Next refuses a page that does not validate.
    Click(source.btnNext);
    EXPECT_EQ(Wizard->CurrentPage(), wizard.SourcePage);
    Choose(source.cbbSourceTable, "Artist");
    Click(source.btnNext);
    ASSERT_EQ(Wizard->CurrentPage(), Wizard->DestPage);
    EXPECT_EQ(QApplication::activeModalWidget(), Wizard->DestPage);
    Click(Wizard->DestPage->btnBack);
    ASSERT_EQ(Wizard->CurrentPage(), wizard.SourcePage);
    Click(source.btnNext);
    Click(Wizard->DestPage->btnCancel);
    EXPECT_EQ(Wizard->CurrentPage(), nullptr);
  });
  EXPECT_EQ(Messages, QStringList({"choice or input table name"}));
  for (int i = 0; i < int(Wizard->Pages.size()); ++i) {
    EXPECT_EQ(Steps(*Wizard->Pages[i]), QStringList({"Source", "Target", "Summary", "Convert"}));
    EXPECT_EQ(Wizard->Pages[i]->windowTitle(), Steps(*Wizard->Pages[i]).at(i));
  }
  EXPECT_EQ(Wizard->ConvertPage->btnView->text(), "View");
  EXPECT_EQ(ErrorOf([] { NewConvertWizard("TableToQuery"); }), "No wizard for the conversion kind: TableToQuery");
}

TEST_F(ConvertWizardTest, TableToTableCopiesArtistIntoANewTableValueByValue) {
  Open("TableToTable");
  Run([&] {
    DriveTableToTable("Artist", "table-to-table");
    Click(Wizard->SummaryPage->btnNext);
    ExpectShown(Wizard->ConvertPage, "Convert", "table-to-table-4-convert");
    EXPECT_EQ(OutputLines().first(), "Converting...");
    EXPECT_EQ(Enabled(*Wizard->ConvertPage), IdleButtons);
    auto& convert = dynamic_cast<TOutputDlg&>(*Wizard->ConvertPage);
    EXPECT_EQ(convert.pbConvert->value(), convert.pbConvert->maximum());
    // Close offers to save the new session; No closes the wizard.
    TModalDriver driver;
    driver.Box(QMessageBox::No);
    Click(Wizard->ConvertPage->btnClose);
    EXPECT_EQ(driver.Boxes.size(), 1);
    EXPECT_TRUE(driver.Boxes.value(0).startsWith("Save changed session now?\r\n")) << driver.Boxes.join("|").toStdString();
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  const QStringList target = TargetRows("select ArtistId, Name from artist order by ArtistId");
  EXPECT_EQ(target.size(), 275);
  EXPECT_EQ(target, SourceRows("select ArtistId, Name from Artist order by ArtistId"));
}

TEST_F(ConvertWizardTest, QueryToTableCopiesTheRowsOfAStatementEndedBySemicolonAndBlanks) {
  T1To1Wizard& wizard = Open("QueryToTable");
  const QString sql = "select * from Track where GenreId=1;  ";
  Run([&] {
    auto& source = dynamic_cast<TOpenQueryDlg&>(*wizard.SourcePage);
    ExpectShown(&source, "Source");
    QTest::keyClicks(source.edtSql, sql);
    Click(source.btnGetFields);
    EXPECT_EQ(source.grdData->rowCount(), 11);
    TestEnv::SaveScreenshotIfAsked(&source, "query-to-table-1-source");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
    ExpectShown(&dest, "Target");
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>(AcceptNewTable());
      Click(dest.btnNewTable);
    }
    ASSERT_FALSE(dest.cbbDestTable->currentText().isEmpty());
    TestEnv::SaveScreenshotIfAsked(&dest, "query-to-table-2-target");
    Click(dest.btnNext);
    ExpectShown(Wizard->SummaryPage, "Summary", "query-to-table-3-summary");
    Click(Wizard->SummaryPage->btnNext);
    ExpectShown(Wizard->ConvertPage, "Convert", "query-to-table-4-convert");
    EXPECT_EQ(OutputLines().first(), "Converting...");
    Wizard->ConvertPage->OnCanClose = nullptr;  // nothing to ask
    Click(Wizard->ConvertPage->btnClose);
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  const QString table = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage).cbbDestTable->currentText();
  EXPECT_EQ(Sides->TargetScalar("select count(*) from `" + table + "`"), "1297") << Output()->toPlainText().toStdString();
}

// A query typed and taken with Next (no Show Data) is the one the
// destination page knows: New Table lists its fields, and the run copies
// its rows.
TEST_F(ConvertWizardTest, QueryToTableNewTableKnowsTheTypedQuerysFields) {
  T1To1Wizard& wizard = Open("QueryToTable");
  QStringList fields;
  Run([&] {
    auto& source = dynamic_cast<TOpenQueryDlg&>(*wizard.SourcePage);
    source.edtSql->setFocus();
    QTest::keyClicks(source.edtSql, "select GenreId, Name from Genre where GenreId < 4");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
    ExpectShown(&dest, "Target");
    NewTableAndRun(dest, [&](TCreateTableDlg& ADlg) {
      for (int row = 0; row < ADlg.grdColumns->rowCount(); ++row)
        fields.append(Grid::CellText(ADlg.grdColumns, TCreateTableDlg::clmFieldName, row));
    });
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(fields, QStringList({"genreid", "name"}));
  const QString table = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage).cbbDestTable->currentText();
  EXPECT_EQ(TargetRows("select * from `" + table + "` order by 1"), SourceRows("select GenreId, Name from Genre where GenreId < 4"));
}

// A field map the user left alone turns no text into NULL: the texts that
// spell "null" land as texts, into a new table and into an existing one,
// and the session keeps no NULLIF text.
TEST_F(ConvertWizardTest, TextsThatSpellNullLandAsTextsAndTheSessionKeepsNoNullIf) {
  DbTest::Exec(*Sides->Source->GetConnection(), "create table words (id integer primary key, word text)");
  DbTest::Exec(*Sides->Source->GetConnection(),
               "insert into words values (1, 'null'), (2, 'NULL'), (3, 'Null'), (4, NULL), (5, '')");
  Sides->ExecTarget("create table words_kept (id int primary key, word varchar(10))");
  const struct {
    const char* Name;
    const char* Kind;
    bool NewTable;
  } cases[] = {{"table into a new table", "TableToTable", true},
               {"table into an existing table", "TableToTable", false},
               {"query into a new table", "QueryToTable", true},
               {"query into an existing table", "QueryToTable", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Sides->ExecTarget("delete from words_kept");
    T1To1Wizard& wizard = Open(c.Kind);
    QString table;
    Run([&] {
      if (QString(c.Kind) == "TableToTable") {
        auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
        Choose(source.cbbSourceTable, "words");
        Click(source.btnNext);
      } else {
        auto& source = dynamic_cast<TOpenQueryDlg&>(*wizard.SourcePage);
        QTest::keyClicks(source.edtSql, "select id, word from words");
        Click(source.btnGetFields);
        Click(source.btnNext);
      }
      auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
      if (c.NewTable) {
        TModalDriver driver;
        driver.On<TCreateTableDlg>(AcceptNewTable());
        Click(dest.btnNewTable);
      } else {
        Choose(dest.cbbDestTable, "words_kept");
      }
      table = dest.cbbDestTable->currentText();
      Click(dest.btnNext);
      ExpectShown(Wizard->SummaryPage, "Summary");
      Click(Wizard->SummaryPage->btnNext);
      Wizard->ConvertPage->OnCanClose = nullptr;
      Click(Wizard->ConvertPage->btnClose);
    });
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
    ASSERT_FALSE(table.isEmpty());
    EXPECT_EQ(TargetRows("select id, word from `" + table + "` order by id"),
              QStringList({"1|null", "2|NULL", "3|Null", "4|<NULL>", "5|"}))
        << Output()->toPlainText().toStdString();
    const QString file = TestEnv::NewTempDir() + "/words.uld";
    Wizard->Session->SaveToFile(file);
    const QStringList fields = TIniFile(file).ReadString("Load", "DestFields", "-").split('|');
    ASSERT_EQ(fields.size(), 2) << fields.join('|').toStdString();
    for (const QString& field : fields) EXPECT_EQ(field.section(';', 3), "") << field.toStdString();
    if (c.NewTable) Sides->ExecTarget("drop table `" + table + "`");
  }
}

// Both previews of a table, the source page's and the summary page's, show
// what a look needs: a short heading and number whole, a text's first line,
// a long text cut at the column's cap, NULL greyed apart from an empty
// text, and a BLOB as its size or its bytes in hexadecimal, never raw.
TEST_F(ConvertWizardTest, ThePreviewsShowTextsWholeOrCutABlobAsBytesAndNullApart) {
  const QString essay = QString("word ").repeated(800);
  DbTest::Exec(*Sides->Source->GetConnection(),
               "create table samples (qty integer, lines text, essay text, blank text, missing text, pic blob)");
  DbTest::Exec(*Sides->Source->GetConnection(),
               "insert into samples values (100, 'first line' || char(10) || 'second line', '" + essay +
                   "', '', NULL, x'89504E470D0A1A0A0000000D49484452')");
  enum class TShown { Whole, FirstLine, Long, Null, Blob };
  const struct {
    const char* Heading;
    TShown Shown;
    QString Text;  // the text shown, without the ellipsis of a cut one
  } columns[] = {
      {"qty", TShown::Whole, "100"},
      {"lines", TShown::FirstLine, "first line"},
      {"essay", TShown::Long, essay.left(400)},
      {"blank", TShown::Whole, ""},
      {"missing", TShown::Null, ""},
      {"pic", TShown::Blob, ""},
  };
  // The sample grid caps a column at 200 pixels.
  const int cap = 200;
  const auto expectShown = [&](QTableWidget* AGrid, const char* AName) {
    SCOPED_TRACE(AName);
    ASSERT_EQ(AGrid->columnCount(), 7);
    ASSERT_GE(AGrid->rowCount(), 2);
    // What a cell needs to paint its text unelided: the grid's delegate's
    // measure (the text in the cell's font, bold for a heading, and its
    // margins) and the grid line.
    const auto needed = [AGrid](int ARow, int ACol) {
      return AGrid->sizeHintForIndex(AGrid->model()->index(ARow, ACol)).width() + (AGrid->showGrid() ? 1 : 0);
    };
    for (int col = 1; col <= 6; ++col) {
      const auto& c = columns[col - 1];
      SCOPED_TRACE(c.Heading);
      const QString shown = Grid::CellText(AGrid, col, 1);
      const QTableWidgetItem* item = AGrid->item(1, col);
      ASSERT_NE(item, nullptr);
      const int width = AGrid->columnWidth(col);
      EXPECT_EQ(Grid::CellText(AGrid, col, 0), c.Heading);
      EXPECT_GE(width, needed(0, col)) << "the heading shows whole";
      EXPECT_GE(width, SampleGrid::TextWidth(AGrid, c.Heading, true));
      const bool isNull = item->font().italic() || item->foreground().color() == QColor(Qt::gray);
      EXPECT_EQ(isNull, c.Shown == TShown::Null) << shown.toStdString();
      switch (c.Shown) {
        case TShown::Whole:
          EXPECT_EQ(shown, c.Text);
          EXPECT_GE(width, needed(1, col)) << "the value shows whole";
          break;
        case TShown::FirstLine:
          EXPECT_EQ(shown, c.Text + QChar(0x2026));
          EXPECT_GE(width, needed(1, col));
          break;
        case TShown::Long:
          EXPECT_EQ(shown, c.Text + QChar(0x2026));
          EXPECT_LE(width, cap) << "a long text is cut at the cap";
          break;
        case TShown::Null:
          EXPECT_EQ(shown, "NULL");
          EXPECT_TRUE(item->font().italic());
          EXPECT_EQ(item->foreground().color(), QColor(Qt::gray));
          EXPECT_GE(width, needed(1, col));
          break;
        case TShown::Blob:
          for (const QChar ch : shown)
            EXPECT_TRUE(ch.isPrint() && ch != QChar::ReplacementCharacter)
                << "raw byte U+" << QString::number(ch.unicode(), 16).toStdString() << " in " << shown.toStdString();
          EXPECT_TRUE(shown == "(BLOB, 16 bytes)" || shown.startsWith("89504E47")) << shown.toStdString();
          break;
      }
    }
  };
  T1To1Wizard& wizard = Open("TableToTable");
  Run([&] {
    auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
    Choose(source.cbbSourceTable, "samples");
    expectShown(source.grdData, "source page");
    TestEnv::SaveScreenshotIfAsked(&source, "previews-source");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>(AcceptNewTable());
      Click(dest.btnNewTable);
    }
    Click(dest.btnNext);
    ExpectShown(Wizard->SummaryPage, "Summary");
    auto& summary = dynamic_cast<TSummaryDlg&>(*Wizard->SummaryPage);
    expectShown(summary.grdPreview, "summary page");
    TestEnv::SaveScreenshotIfAsked(&summary, "previews-summary");
    summary.grdPreview->scrollToItem(summary.grdPreview->item(1, 6));
    TestEnv::SaveScreenshotIfAsked(&summary, "previews-summary-right");
    Click(summary.btnCancel);
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

// An Append whose rows the destination cannot hold as they are leaves them
// out, and the run says so: those rows fail, the others land as they are.
TEST_F(ConvertWizardTest, RowsWithValuesTheDestinationRefusesFailTheRunInPart) {
  TUniConnection& sqlite = *Sides->Source->GetConnection();
  DbTest::Exec(sqlite, "create table mixed (id integer primary key, qty text, label text)");
  DbTest::Exec(sqlite, "insert into mixed values (1, '1', 'one'), (2, 'bad n', 'bad n'), (3, '3', 'three'), "
                       "(4, '', 'empty'), (5, '99999999999', 'too big'), (6, '6', 'six')");
  Sides->ExecTarget("create table mixed (id int primary key, qty int not null, label varchar(5))");
  // The refused rows are the page's to show: the run reports nothing more.
  const WizardTest::TRunReports reports;
  T1To1Wizard& wizard = Open("TableToTable");
  Run([&] {
    auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
    Choose(source.cbbSourceTable, "mixed");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
    EXPECT_EQ(dest.cbbDestTable->currentText(), "mixed");
    EXPECT_EQ(dest.cbbLoadType->currentText(), "Append");
    Click(dest.btnNext);
    Click(Wizard->SummaryPage->btnNext);
    TestEnv::SaveScreenshotIfAsked(Wizard->ConvertPage, "convert-page-refused-rows");
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  });
  EXPECT_TRUE(reports.Reports.isEmpty()) << reports.Reports.join("\n").toStdString();
  EXPECT_EQ(reports.Forgotten, 1);
  const QString status = dynamic_cast<TOutputDlg&>(*Wizard->ConvertPage).lblMessage->text();
  EXPECT_TRUE(status.contains("3 rows can not convert.")) << status.toStdString();
  EXPECT_EQ(Wizard->ViewConfiguration->ExecuteController->Executor->FailedItemCount(), 1);
  const QString output = Output()->toPlainText();
  EXPECT_TRUE(output.contains("3 rows can not convert.")) << output.toStdString();
  EXPECT_TRUE(OutputLines().contains("Total Convert Records: 3")) << output.toStdString();
  EXPECT_EQ(TargetRows("select id, qty, label from mixed order by id"), QStringList({"1|1|one", "3|3|three", "6|6|six"}));
}

// A source table SQLite lists but cannot read (a virtual table of a module
// not loaded): chosen on the source page, Next says why and stays there; a
// saved session of it opens at its summary, and its run is refused on the
// convert page with the database's reason, writes nothing, and no crash
// report opens.
TEST_F(ConvertWizardTest, AnUnreadableSourceTableIsToldOnItsPageAndItsSessionIsRefusedOnTheConvertPage) {
  TUniConnection& sqlite = *Sides->Source->GetConnection();
  const int version = DbTest::Scalar(sqlite, "pragma schema_version").toInt();
  DbTest::Exec(sqlite, "pragma writable_schema = on");
  DbTest::Exec(sqlite, "insert into sqlite_master (type, name, tbl_name, rootpage, sql) values "
                       "('table', 'meta', 'meta', 0, 'create virtual table meta using nosuchmodule(x)')");
  // A new version makes the connection read the schema again.
  DbTest::Exec(sqlite, "pragma schema_version = " + QString::number(version + 1));
  DbTest::Exec(sqlite, "pragma writable_schema = off");
  Sides->ExecTarget("create table meta (x text)");
  const QString problem = "Source table \"meta\" cannot be read: no such module: nosuchmodule";
  const WizardTest::TRunReports reports;

  T1To1Wizard& wizard = Open("TableToTable");
  Run([&] {
    auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
    Choose(source.cbbSourceTable, "meta");
    Click(source.btnNext);
    ExpectShown(&source, "Source");
    Click(source.btnCancel);
  });
  EXPECT_EQ(Messages, QStringList({problem}));

  const QString file = Sides->WriteSession(
      "meta.uld", "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=meta\r\nDestSchema=" +
                      Sides->Database.Name() + "\r\nDestTable=meta\r\nLoadType=0\r\nDestFields=x;text;;\r\n"
                      "LoadRowsType=All\r\nErrorsToAllow=0\r\nLogFile=\r\n");
  Messages.clear();
  Open("TableToTable");
  Run([&] {
    ExpectShown(Wizard->SummaryPage, "Summary");
    Click(Wizard->SummaryPage->btnNext);
    ExpectShown(Wizard->ConvertPage, "Convert", "convert-page-unreadable-source");
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  }, [&] { Wizard->LoadSession(file); });
  EXPECT_TRUE(Output()->toPlainText().contains("The session cannot run, so nothing was written:\n" + problem))
      << Output()->toPlainText().toStdString();
  EXPECT_TRUE(reports.Reports.isEmpty()) << reports.Reports.join("\n").toStdString();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(TargetRows("select count(*) from meta"), QStringList({"0"}));
}

// A table made from a source table keeps the NOT NULL of its columns: the
// new-table dialog shows them ticked, and the table is created so.
TEST_F(ConvertWizardTest, TableToTableMakesTheSourcesNotNullColumnsNotNull) {
  T1To1Wizard& wizard = Open("TableToTable");
  QStringList ticked;
  Run([&] {
    auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
    Choose(source.cbbSourceTable, "Track");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
    NewTableAndRun(dest, [&](TCreateTableDlg& ADlg) {
      for (int row = 0; row < ADlg.grdColumns->rowCount(); ++row)
        if (Grid::CellChecked(ADlg.grdColumns, TCreateTableDlg::clmNotNull, row))
          ticked.append(Grid::CellText(ADlg.grdColumns, TCreateTableDlg::clmFieldName, row));
    });
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  const QStringList notNull = {"trackid", "name", "mediatypeid", "milliseconds", "unitprice"};
  EXPECT_EQ(ticked, notNull);
  EXPECT_EQ(TargetRows("select column_name from information_schema.columns where table_schema = database() and "
                       "table_name = 'track' and is_nullable = 'NO' order by ordinal_position"),
            notNull);
  EXPECT_EQ(Sides->TargetScalar("select count(*) from track"), "3503") << Output()->toPlainText().toStdString();
}

// A query's column keeps the type its table declares, and a number the
// statement computes gets a type that holds it: no digit is lost.
TEST_F(ConvertWizardTest, QueryToTableMakesColumnsThatHoldTheQuerysNumbers) {
  DbTest::Exec(*Sides->Source->GetConnection(), "update Track set UnitPrice = 1234567.89 where TrackId = 1");
  T1To1Wizard& wizard = Open("QueryToTable");
  const QString sql = "select t.TrackId, t.UnitPrice, t.UnitPrice * 3 / 7 as Share from Track t where t.TrackId <= 3";
  Run([&] {
    auto& source = dynamic_cast<TOpenQueryDlg&>(*wizard.SourcePage);
    QTest::keyClicks(source.edtSql, sql);
    Click(source.btnGetFields);
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>(AcceptNewTable());
      Click(dest.btnNewTable);
    }
    Click(dest.btnNext);
    Click(Wizard->SummaryPage->btnNext);
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  const QString table = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage).cbbDestTable->currentText();
  EXPECT_EQ(TargetRows("select column_name, column_type from information_schema.columns where table_schema = "
                       "database() and table_name = '" + table + "' order by ordinal_position"),
            QStringList({"trackid|bigint(20)", "unitprice|decimal(10,2)", "share|double"}))
      << Output()->toPlainText().toStdString();
  EXPECT_EQ(TargetRows("select TrackId, UnitPrice, Share from `" + table + "` order by TrackId"),
            SourceRows("select TrackId, UnitPrice, UnitPrice * 3 / 7 from Track where TrackId <= 3 order by TrackId"));
}

// Each side answers the test statement before the run; a target that
// cannot be reached ends it before it begins, and the message is shown.
TEST_F(ConvertWizardTest, BothConnectionsAreTestedBeforeTheRunAndADownTargetStopsIt) {
  Open("TableToTable");
  QStringList shown;
  TLogonPrompts& prompts = Sides->Target->GetDBLogon()->Prompts;
  prompts.DisplayAvailable = [] { return true; };
  prompts.ShowMessage = [&shown](const QString& AText) { shown.append(AText); };
  Run([&] {
    DriveTableToTable("Artist");
    auto admin = DbTest::MysqlConnection(Sides->Database.Name());
    admin->Open();
    DbTest::Exec(*admin, "kill " + Sides->TargetScalar("select connection_id()"));
    Sides->Target->GetConnection()->SetPort(1);
    Click(Wizard->SummaryPage->btnNext);
    EXPECT_EQ(Wizard->CurrentPage(), Wizard->ConvertPage);
    EXPECT_FALSE(Output()->toPlainText().contains("Converting...")) << Output()->toPlainText().toStdString();
    EXPECT_EQ(Enabled(*Wizard->ConvertPage), IdleButtons);
    Wizard->ConvertPage->OnCanClose = nullptr;
    Click(Wizard->ConvertPage->btnClose);
  });
  ASSERT_EQ(shown.size(), 1);
  EXPECT_FALSE(shown.first().isEmpty());
}

// A page opens where and as large as the page the user left, maximised
// too; the first page and the dialogs of a page open over the window that
// opened them.
TEST_F(ConvertWizardTest, EachPageOpensWhereAndAsLargeAsThePageBefore) {
  Sides->ExecTarget("create table artist (ArtistId int, Name varchar(120))");
  QWidget opener;
  opener.setGeometry(420, 260, 700, 520);
  opener.show();
  opener.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&opener));
  const auto near = [](const QPoint& A, const QPoint& B) { return (A - B).manhattanLength() <= 8; };
  T1To1Wizard& w = Open("TableToTable");
  Run([&] {
    auto& source = dynamic_cast<TOpenTableDlg&>(*w.SourcePage);
    EXPECT_TRUE(near(source.geometry().center(), opener.geometry().center()))
        << source.geometry().x() << "," << source.geometry().y();
    const QRect moved(300, 200, 980, 700);
    source.setGeometry(moved);
    Choose(source.cbbSourceTable, "Artist");
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*w.DestPage);
    ASSERT_EQ(Wizard->CurrentPage(), &dest);
    EXPECT_EQ(dest.geometry(), moved);
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>([&](TCreateTableDlg& ADialog) {
        EXPECT_TRUE(near(ADialog.geometry().center(), dest.geometry().center()))
            << ADialog.geometry().x() << "," << ADialog.geometry().y();
        Click(ADialog.CancelBtn);
      });
      Click(dest.btnNewTable);
    }
    dest.setWindowState(Qt::WindowMaximized);
    Choose(dest.cbbDestTable, "artist");
    Click(dest.btnNext);
    ASSERT_EQ(Wizard->CurrentPage(), Wizard->SummaryPage);
    EXPECT_TRUE(Wizard->SummaryPage->isMaximized());
    Click(Wizard->SummaryPage->btnBack);
    EXPECT_TRUE(dest.isMaximized());
    dest.setWindowState(Qt::WindowNoState);
    dest.setGeometry(moved);
    Click(dest.btnNext);
    EXPECT_FALSE(Wizard->SummaryPage->isMaximized());
    EXPECT_EQ(Wizard->SummaryPage->geometry(), moved);
    Click(Wizard->SummaryPage->btnCancel);
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

TEST_F(ConvertWizardTest, StopDuringARunEndsItAfterTheCurrentRowAndTheItemReportsStopped) {
  Open("TableToTable");
  bool closeRefused = false;
  Run([&] {
    DriveTableToTable("PlaylistTrack");
    TConvertDlg& page = *Wizard->ConvertPage;
    QProgressBar* bar = dynamic_cast<TOutputDlg&>(page).pbConvert;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (bar->value() <= 0) return;
      poll.stop();
      QTest::keyClick(&page, Qt::Key_Escape);
      page.close();
      closeRefused = page.isVisible() && Wizard->IsRunning();
      Click(page.btnStop);
    });
    poll.start();
    Click(Wizard->SummaryPage->btnNext);
    EXPECT_EQ(Enabled(page), IdleButtons);
    page.OnCanClose = nullptr;
    Click(page.btnClose);
  });
  EXPECT_TRUE(closeRefused);
  const int rows = Sides->TargetScalar("select count(*) from playlisttrack").toInt();
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, 8715);
  const QStringList lines = OutputLines();
  EXPECT_TRUE(lines.contains("Stopped")) << Output()->toPlainText().toStdString();
  EXPECT_TRUE(lines.contains("Total Convert Records: " + QString::number(rows))) << Output()->toPlainText().toStdString();
  EXPECT_TRUE(Wizard->ViewConfiguration->ExecuteController->Executor->FailedItemCount() == 1);
}

// A session that names a source table, a destination schema or a
// destination table the databases no longer hold says so once and opens at
// that page with nothing chosen there, which then asks for a choice: it
// never reaches the summary, whose Next would run on the missing name.
TEST_F(ConvertWizardTest, ASessionWhoseTableOrSchemaIsGoneOpensAtItsPageWithNothingChosen) {
  Sides->ExecTarget("create table artist_copy (ArtistId int not null primary key, Name varchar(120))");
  const QString schema = Sides->Database.Name();
  const struct {
    const char* Name;
    QString Source;
    QString DestSchema;
    QString DestTable;
    QStringList Messages;
  } cases[] = {
      {"source table gone", "Nope", schema, "artist_copy",
       {"Source DB Table: \"Nope\" not exists.", "choice or input table name"}},
      {"destination schema gone", "Artist", "tandrel_gone", "artist_copy",
       {"Target DB Schema: \"tandrel_gone\" not exists.", "choice or input schema name"}},
      {"destination table gone", "Artist", schema, "artist_gone",
       {"Target DB Table: \"artist_gone\" not exists.", "select table name"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Messages.clear();
    const QString file = Sides->WriteSession(
        "gone.uld", "ConvertType=TableToTable\r\nSourceType=Table\r\nDestType=Table\r\nSourceTable=" + c.Source +
                        "\r\nDestSchema=" + c.DestSchema + "\r\nDestTable=" + c.DestTable + "\r\nLoadType=0\r\n"
                        "DestFields=ArtistId;int(11);;|Name;varchar(120);;\r\nLoadRowsType=Part\r\nLoadRows=7\r\n");
    T1To1Wizard& wizard = Open("TableToTable");
    const bool atSource = c.Source == "Nope";
    Run([&] {
      auto& source = dynamic_cast<TOpenTableDlg&>(*wizard.SourcePage);
      auto& dest = dynamic_cast<TSetTableDlg&>(*Wizard->DestPage);
      TWizardDlg* page = atSource ? wizard.SourcePage : Wizard->DestPage;
      ASSERT_EQ(Wizard->CurrentPage(), page);
      TestEnv::SaveScreenshotIfAsked(page, QString("session-gone-") + c.Name);
      EXPECT_EQ(Messages.size(), 1) << Messages.join("\n").toStdString();
      if (atSource) {
        EXPECT_EQ(source.cbbSourceTable->currentIndex(), -1);
      } else {
        EXPECT_EQ(source.cbbSourceTable->currentText(), "Artist");
        EXPECT_EQ(dest.cbbDestSchema->currentText(), c.DestSchema == schema ? schema : QString());
        EXPECT_EQ(dest.cbbDestTable->currentIndex(), -1);
      }
      Click(page->btnNext);
      EXPECT_EQ(Wizard->CurrentPage(), page);
      Click(page->btnCancel);
    }, [&] { Wizard->LoadSession(file); });
    EXPECT_EQ(Messages, c.Messages);
  }
}

// Saving on Close that fails is shown on the convert page, which stays
// open with the session as it was.
TEST_F(ConvertWizardTest, AFailedSaveOnCloseIsShownAndThePageStaysOpen) {
  Open("TableToTable");
  // An existing name passes the dialog's check; being a folder, it cannot
  // be written.
  const QString folder = TestEnv::NewTempDir() + "/artists.uld";
  ASSERT_TRUE(QDir().mkpath(folder));
  Run([&] {
    DriveTableToTable("Artist");
    Click(Wizard->SummaryPage->btnNext);
    {
      TModalDriver driver;
      driver.Box(QMessageBox::Yes).On<TSessionSaveDlg>([&](TSessionSaveDlg& ADlg) {
        TypeInto(ADlg.edtSessionFile->Edit(), folder);
        Click(ADlg.btnSave);
      });
      Click(Wizard->ConvertPage->btnClose);
    }
    EXPECT_TRUE(Wizard->IsRunning());
    EXPECT_EQ(Wizard->CurrentPage(), Wizard->ConvertPage);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.first(), "Unable to write to " + folder);
    {
      TModalDriver driver;
      driver.Box(QMessageBox::No);
      Click(Wizard->ConvertPage->btnClose);
    }
  });
  EXPECT_EQ(Wizard->CurrentPage(), nullptr);
}

// After a run, the keyboard alone: Escape asks "Save changed session now?"
// as Close does (No keeps it unsaved and closes), and Return on a focused
// Close closes.
TEST_F(ConvertWizardTest, EscapeOnTheConvertPageAsksAsCloseDoesAndReturnOnCloseCloses) {
  for (const auto& [escape, table] : {std::pair{true, "Artist"}, std::pair{false, "Genre"}}) {
    SCOPED_TRACE(escape ? "Escape" : "Return on Close");
    Open("TableToTable");
    QStringList asked;
    Run([&] {
      DriveTableToTable(table);
      Click(Wizard->SummaryPage->btnNext);
      TConvertDlg& page = *Wizard->ConvertPage;
      page.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
      page.btnBack->setFocus();
      QWidget* key = page.btnBack;
      if (!escape) {
        QTest::keyClick(page.btnBack, Qt::Key_Tab);
        key = QApplication::focusWidget();
        ASSERT_EQ(key, page.btnClose) << "Stop, which is off, is passed over";
      }
      TModalDriver driver;
      driver.Box(QMessageBox::No);
      QTest::keyClick(key, escape ? Qt::Key_Escape : Qt::Key_Return);
      asked = driver.Boxes;
    });
    EXPECT_EQ(Wizard->CurrentPage(), nullptr);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().startsWith("Save changed session now?")) << asked.first().toStdString();
  }
}

// The view configuration's change wiring, heard between it and the
// controllers it calls (Real), which still refresh their pages.
template <typename TBase>
class TRecorder : public TBase {
 public:
  template <typename... TArgs>
  TRecorder(TBase* AReal, QStringList& ALog, TArgs&&... AArgs)
      : TBase(std::forward<TArgs>(AArgs)...), Real(AReal), Log(ALog) {}
  TBase* const Real;
  QStringList& Log;
};

class TDestRecorder : public TRecorder<TDestSetController> {
 public:
  TDestRecorder(TDestSetController* AReal, QStringList& ALog) : TRecorder(AReal, ALog, AReal->DestType) {}
  void SourceChanged() override { Log.append("destination: source changed"), Real->SourceChanged(); }
  void ViewResult() override { Real->ViewResult(); }
};

class TItemMapRecorder : public TRecorder<TItemMapController> {
 public:
  using TRecorder::TRecorder;
  void SourceChanged() override { Log.append("item map: source changed"), Real->SourceChanged(); }
  void DestChanged() override { Log.append("item map: destination changed"), Real->DestChanged(); }
  void AfterRun() override { Real->AfterRun(); }
};

class TFieldMapRecorder : public TRecorder<TFieldMapController> {
 public:
  using TRecorder::TRecorder;
  void FillSourceFields() override { Real->FillSourceFields(); }
  void FillDestFieldList() override { Real->FillDestFieldList(); }
  void SourceChanged() override { Log.append("field map: source changed"), Real->SourceChanged(); }
  void DestChanged() override { Log.append("field map: destination changed"), Real->DestChanged(); }
};

class TPreviewRecorder : public TRecorder<TPreviewController> {
 public:
  using TRecorder::TRecorder;
  void SelectColumn(int AColumn) override { Real->SelectColumn(AColumn); }
  void SourceChanged() override { Log.append("preview: source changed"), Real->SourceChanged(); }
  void FieldMapChanged() override { Log.append("preview: field map changed"), Real->FieldMapChanged(); }
};

TEST_F(ConvertWizardTest, AChangedSourceRefreshesTheDestinationItemMapFieldMapAndPreviewInThatOrder) {
  Sides->ExecTarget("create table genre (GenreId int, Name varchar(120))");
  Sides->ExecTarget("create table genre_names (label varchar(120), code int)");
  WizardTest::TOneToOnePages pages("TableToTable");
  TConvertSessionViewConfiguration& config = pages.Config;
  QStringList log;
  TDestRecorder dest(config.DestSetController, log);
  TItemMapRecorder itemMap(config.ItemMapController, log);
  TFieldMapRecorder fieldMap(config.FieldMapController, log);
  TPreviewRecorder preview(config.PreviewController, log);
  config.DestSetController = &dest;
  config.ItemMapController = &itemMap;
  config.FieldMapController = &fieldMap;
  config.PreviewController = &preview;
  auto& sourcePage = dynamic_cast<TOpenTableDlg&>(*pages.SourcePage);
  auto& destPage = dynamic_cast<TSetTableDlg&>(*pages.DestPage);

  Choose(sourcePage.cbbSourceTable, "Genre");
  // The destination's proposal of a table is itself a destination change,
  // told before the source change goes on.
  EXPECT_EQ(log, QStringList({"destination: source changed", "item map: destination changed",
                              "field map: destination changed", "item map: source changed",
                              "field map: source changed", "preview: source changed"}));
  // The destination proposed the table of the source's name, the columns
  // map pairs its fields, the preview shows the source's first rows.
  EXPECT_EQ(destPage.cbbDestTable->currentText(), "genre");
  EXPECT_EQ(Grid::CellText(destPage.grdFields, TSetTableDlg::clmFileData, 1), "Name");
  EXPECT_EQ(Grid::CellText(pages.Summary().grdPreview, 2, 1), "Rock");

  log.clear();
  Choose(destPage.cbbDestTable, "genre_names");
  EXPECT_EQ(log, QStringList({"item map: destination changed", "field map: destination changed"}));
  log.clear();
  pages.FieldMap->SaveAndNotify();
  EXPECT_EQ(log, QStringList({"preview: field map changed"}));
  EXPECT_EQ(Grid::CellText(pages.Summary().grdPreview, 1, 0), "label");

  config.DestSetController = dest.Real;
  config.ItemMapController = itemMap.Real;
  config.FieldMapController = fieldMap.Real;
  config.PreviewController = preview.Real;
  EXPECT_TRUE(pages.Messages.isEmpty()) << pages.Messages.join("\n").toStdString();
}

}  // namespace
