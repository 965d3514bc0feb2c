// Tables the wizards make read their source's values first, to choose the
// column types: New Table on the destination page and a "To Be Created"
// run. On a large table the read goes on off the window's thread: the
// window repaints meanwhile, tells how far the read got, and Stop ends it
// and makes nothing. A query's table is typed by the query's values.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "dbaccess/windows/CreateTableDlg.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "platform/widgets/Grid.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/wizard/OneToOnePages.h"
#include "tests/wizard/WizardDriver.h"
#include "tests/wizard/WizardSides.h"
#include "wizard/dest/SourceReadDlg.h"
#include "wizard/pages/ConvertDlg.h"
#include "wizard/pages/ItemMapDlg.h"
#include "wizard/pages/OpenQueryDlg.h"
#include "wizard/pages/OpenTableDlg.h"
#include "wizard/pages/OutputDlg.h"
#include "wizard/pages/SelectDestDBSchemaDlg.h"
#include "wizard/pages/SelectSourceDBSchemaDlg.h"
#include "wizard/pages/SetTableDlg.h"
#include "wizard/pages/SummaryDlg.h"
#include "wizard/wizards/1To1Wizard.h"
#include "wizard/wizards/NTo1Wizard.h"
#include "wizard/wizards/NToNWizard.h"
#include "wizard/wizards/WizardKinds.h"

namespace {

using ModalTest::TModalDriver;
using WizardTest::Click;
using WizardTest::RecordMessages;

// The rows of the large table: enough that reading them lasts many of the
// window's slices.
constexpr int LargeRows = 1500000;
const QString ReadingLarge = QStringLiteral("Reading large to choose its column types: ");

// The paint events of a window's widgets while it lives.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget* AWindow) : FWindow(AWindow) { qApp->installEventFilter(this); }
  ~TPaintCounter() override { qApp->removeEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject* AObject, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint) {
      auto* widget = qobject_cast<QWidget*>(AObject);
      if (widget && widget->window() == FWindow) ++Count;
    }
    return false;
  }

 private:
  QWidget* FWindow;
};

// The rows a progress text says were read.
qint64 RowsRead(const QString& AText) {
  static const QRegularExpression rows(QStringLiteral(": ([0-9]+) of ([0-9]+) rows$"));
  const QRegularExpressionMatch match = rows.match(AText);
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

class CreatedTableWizardTest : public WizardTest::SidesTest {
 protected:
  void ExecSource(const QString& ASql) { DbTest::Exec(*Sides->Source->GetConnection(), ASql); }
  void MakeLargeTable() {
    // Each row slow to read as well: the engine makes a long text of it as
    // it goes, so that even a read in several parts at once lasts.
    ExecSource("create table large (id integer primary key, name text, amount real, "
               "pad text generated always as (hex(zeroblob(2000))) virtual)");
    ExecSource("insert into large with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
               QString::number(LargeRows) + ") select i, 'customer ' || i || ' of the large table', i * 0.25 from n");
  }
  int TargetTables() {
    return Sides->TargetScalar("select count(*) from information_schema.tables where table_schema = database()")
        .toInt();
  }

  QStringList Messages;
};

TEST_F(CreatedTableWizardTest, NewTableReadsTheSourceWhileThePageRepaintsAndStopMakesNothing) {
  MakeLargeTable();
  auto wizard = NewConvertWizard("TableToTable");
  RecordMessages(*wizard, Messages);
  auto& w = dynamic_cast<T1To1Wizard&>(*wizard);
  WizardTest::RunWizard(*wizard, [&] {
    auto& source = dynamic_cast<TOpenTableDlg&>(*w.SourcePage);
    source.cbbSourceTable->setCurrentIndex(source.cbbSourceTable->findText("large"));
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*wizard->DestPage);
    ASSERT_EQ(wizard->CurrentPage(), &dest);
    const QString shownBefore = dest.cbbDestTable->currentText();

    TPaintCounter paints(&dest);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &dest, [&dest] { dest.update(); });
    repaint.start(10);
    qint64 readAtStop = -1;
    {
      TModalDriver driver;
      driver.On<TSourceReadDlg>([&](TSourceReadDlg& ARead) {
        // Well into the read: the page has been painted meanwhile.
        EXPECT_TRUE(ARead.lblProgress->text().startsWith(ReadingLarge)) << ARead.lblProgress->text().toStdString();
        EXPECT_GT(paints.Count, 0) << "the page repaints while the read goes on";
        EXPECT_EQ(ARead.pbProgress->maximum(), LargeRows);
        readAtStop = RowsRead(ARead.lblProgress->text());
        Click(ARead.btnStop);
      });
      Click(dest.btnNewTable);
    }
    EXPECT_GE(readAtStop, 0);
    EXPECT_LT(readAtStop, LargeRows);
    // No dialog opened, nothing was made, the page is as it was.
    EXPECT_EQ(wizard->CurrentPage(), &dest);
    EXPECT_EQ(dest.cbbDestTable->currentText(), shownBefore);
    dest.close();
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(TargetTables(), 0);
  EXPECT_FALSE(Sides->Source->GetConnection()->Busy());
}

TEST_F(CreatedTableWizardTest, ToBeCreatedRunReadsTheSourceWhileThePageRepaintsAndStopMakesNothing) {
  MakeLargeTable();
  auto wizard = NewConvertWizard("TableSetToTableSet");
  RecordMessages(*wizard, Messages);
  auto& w = dynamic_cast<TNToNWizard&>(*wizard);
  auto& convert = dynamic_cast<TOutputDlg&>(*wizard->ConvertPage);
  qint64 readAtStop = -1;
  int paintsAtStop = 0;
  WizardTest::RunWizard(*wizard, [&] {
    auto& source = dynamic_cast<TSelectSourceDBSchemaDlg&>(*dynamic_cast<TNTo1Wizard&>(*wizard).SourceSetPage);
    Click(source.btnSelectNone);
    for (int row = 0; row < source.grdTableList->rowCount(); ++row)
      if (Grid::CellText(source.grdTableList, TSelectSourceDBSchemaDlg::clmSourceTable, row) == "large")
        Grid::SetCellChecked(source.grdTableList, TSelectSourceDBSchemaDlg::clmSourceInclude, row, true);
    Click(source.btnNext);
    Click(dynamic_cast<TSelectDestDBSchemaDlg&>(*wizard->DestPage).btnNext);
    ASSERT_EQ(wizard->CurrentPage(), w.ItemMapPage);
    EXPECT_EQ(Grid::CellText(w.ItemMapPage->grdTables, TItemMapDlg::clmDestTable, 0), "To Be Created");
    Click(w.ItemMapPage->btnNext);

    // The run starts with the click; the page's message tells of the read,
    // and once the page has been painted meanwhile, Stop is pressed.
    TPaintCounter paints(&convert);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &convert, [&] {
      const bool reading = convert.lblMessage->text().startsWith(ReadingLarge);
      if (!reading) paints.Count = 0;
      convert.update();
      const qint64 read = RowsRead(convert.lblMessage->text());
      if (readAtStop >= 0 || read <= 0 || !reading || paints.Count == 0) return;
      readAtStop = read;
      paintsAtStop = paints.Count;
      EXPECT_EQ(convert.pbConvert->maximum(), LargeRows);
      TestEnv::SaveScreenshotIfAsked(convert.window(), "convert-page-choosing-types");
      Click(convert.btnStop);
    });
    watch.start(10);
    Click(wizard->SummaryPage->btnNext);
    watch.stop();
    ASSERT_EQ(wizard->CurrentPage(), wizard->ConvertPage);
    wizard->ConvertPage->OnCanClose = nullptr;
    Click(wizard->ConvertPage->btnClose);
  });
  EXPECT_GT(readAtStop, 0) << "the page repaints while the read goes on";
  EXPECT_LT(readAtStop, LargeRows);
  EXPECT_GT(paintsAtStop, 0);
  const QString output = convert.memOutput->toPlainText();
  EXPECT_TRUE(output.contains("Stopped reading large to choose its column types: no table is made."))
      << output.toStdString();
  EXPECT_EQ(TargetTables(), 0) << output.toStdString();
  EXPECT_FALSE(Sides->Source->GetConnection()->Busy());
}

// A query's column that no table declares (an expression) is typed by its
// values, as a table's is: a text longer than 255 characters lands whole.
TEST_F(CreatedTableWizardTest, NewTableForAQueryTypesItsColumnsByTheirValues) {
  ExecSource("create table notes (id integer primary key, body text, n integer)");
  ExecSource("insert into notes values (1, replace(hex(zeroblob(300)), '00', 'zz'), 5), (2, 'short', 7)");
  auto wizard = NewConvertWizard("QueryToTable");
  RecordMessages(*wizard, Messages);
  auto& w = dynamic_cast<T1To1Wizard&>(*wizard);
  QString created;
  WizardTest::RunWizard(*wizard, [&] {
    auto& source = dynamic_cast<TOpenQueryDlg&>(*w.SourcePage);
    QTest::keyClicks(source.edtSql, "select max(body) as longest, sum(n) * 0.5 as half, count(*) as c from notes");
    Click(source.btnGetFields);
    Click(source.btnNext);
    auto& dest = dynamic_cast<TSetTableDlg&>(*wizard->DestPage);
    {
      TModalDriver driver;
      driver.On<TCreateTableDlg>([](TCreateTableDlg& ADlg) {
        ADlg.ShowMessageForm = [](TSqlMessageForm&) {};
        EXPECT_EQ(Grid::CellText(ADlg.grdColumns, TCreateTableDlg::clmDataType, 0), "longtext");
        EXPECT_EQ(Grid::CellText(ADlg.grdColumns, TCreateTableDlg::clmDataType, 1), "double");
        EXPECT_EQ(Grid::CellText(ADlg.grdColumns, TCreateTableDlg::clmDataType, 2), "bigint");
        Click(ADlg.OKBtn);
      });
      Click(dest.btnNewTable);
    }
    created = dest.cbbDestTable->currentText();
    ASSERT_FALSE(created.isEmpty());
    Click(dest.btnNext);
    Click(wizard->SummaryPage->btnNext);
    wizard->ConvertPage->OnCanClose = nullptr;
    Click(wizard->ConvertPage->btnClose);
  });
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(Sides->TargetScalar("select concat(length(longest), ':', half, ':', c) from `" + created + "`"),
            "600:6:2");
}

}  // namespace
