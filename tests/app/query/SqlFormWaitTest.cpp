// The query window while its statement waits for the server, on a
// connection whose silence limit (1 second here) is far shorter than the
// statement: the server says it still works on it, so it completes, and
// meanwhile the window stays live, starts no second statement and puts a
// close off until the statement has ended.
// TANDREL_SCREENSHOT_DIR, when set, receives pictures of the waiting window.

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "app/query/PanDBGrid.h"
#include "app/query/SqlForm.h"
#include "foundation/SystemUtil.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/DBSidesTestSupport.h"

namespace {

class SqlFormWait : public testing::Test {
 protected:
  void SetUp() override {
    TANDREL_REQUIRE_MYSQL();
    // Read when the sides make their connections.
    TestEnv::WriteFile(GetConfigIniPath(), "[DBAccess]\r\nSilenceLimit=1\r\n");
    Sides = std::make_unique<DbTest::TDBSides>(TestEnv::CopyTestData("chinook/Chinook_Sqlite.sqlite"));
    Form = std::make_unique<TSqlForm>();
    Form->SetDBObjectFactory(Sides->Target.get());
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }

  // Types the SQL and presses Run; AWhile is called every few milliseconds
  // while the statement runs, with the time since Run was pressed.
  qint64 RunWhile(const QString& ASql, const std::function<void(qint64)>& AWhile) {
    Form->edtSql->setPlainText(ASql);
    Form->edtSql->setFocus();
    QElapsedTimer clock;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] { AWhile(clock.elapsed()); });
    ticker.start();
    clock.start();
    QTest::mouseClick(Form->tbRun, Qt::LeftButton);
    return clock.elapsed();
  }

  std::unique_ptr<DbTest::TDBSides> Sides;
  std::unique_ptr<TSqlForm> Form;
};

TEST_F(SqlFormWait, AQueryFarLongerThanTheSilenceLimitCompletesWhileTheWindowStaysLive) {
  int ticks = 0;
  bool runOffered = true;
  const qint64 took = RunWhile("select sleep(2.5) as slept", [&](qint64 AElapsed) {
    ++ticks;
    if (AElapsed > 1500 && runOffered) {
      runOffered = Form->actRunSql->isEnabled() || Form->tbRun->isEnabled();
      TestEnv::SaveScreenshotIfAsked(Form.get(), "query-waiting-for-the-server");
    }
  });

  EXPECT_GE(took, 2500);
  EXPECT_GT(ticks, 20) << "the window processed no events while the statement ran";
  EXPECT_FALSE(runOffered);
  EXPECT_TRUE(Form->actRunSql->isEnabled());
  EXPECT_EQ(Form->pnlResult->currentWidget(), Form->pnlGrid) << Form->memInfo->toPlainText().toStdString();
  EXPECT_EQ(Form->SqlGrid->Model().index(0, 0).data().toString(), "0");
  EXPECT_TRUE(Form->SqlStatusPanel->text().startsWith("1 record(s)")) << Form->SqlStatusPanel->text().toStdString();
  EXPECT_TRUE(Sides->TargetConnection().Connected());
}

// F5 during the statement starts nothing; closing the window waits for the
// statement, then closes it.
TEST_F(SqlFormWait, RunAndCloseDuringAStatementWaitForIt) {
  DbTest::Exec(Sides->TargetConnection(), "create table waited (n int)");
  QSignalSpy closed(Form.get(), &TSqlForm::Closed);
  bool asked = false;
  bool closedAtOnce = true;
  QString status;
  RunWhile("insert into waited select sleep(2)", [&](qint64 AElapsed) {
    if (AElapsed < 1000 || asked) return;
    asked = true;
    QTest::keyClick(Form->edtSql, Qt::Key_F5);
    closedAtOnce = Form->close();
    status = Form->SqlStatusPanel->text();
    TestEnv::SaveScreenshotIfAsked(Form.get(), "query-closing-when-the-statement-ends");
  });

  ASSERT_TRUE(asked);
  EXPECT_FALSE(closedAtOnce);
  EXPECT_EQ(status, "The window closes when the statement has ended.");
  EXPECT_EQ(Form->memInfo->toPlainText().split('\n').value(0), "1 Affected") << Form->memInfo->toPlainText().toStdString();
  EXPECT_EQ(DbTest::Scalar(Sides->TargetConnection(), "select count(*) from waited"), "1");
  EXPECT_TRUE(closed.isEmpty());
  EXPECT_TRUE(closed.wait(2000));
  EXPECT_FALSE(Form->isVisible());
}

}  // namespace
