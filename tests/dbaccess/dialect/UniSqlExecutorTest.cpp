// The SQL executor on both engines, and the window that shows its result.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dbaccess/dialect/UniSqlExecutor.h"
#include "dbaccess/windows/SqlMessageForm.h"
#include "platform/widgets/SqlEditor.h"
#include "tests/support/DbTestSupport.h"

namespace {

class SqlExecutor : public DbTest::EngineTest {};

TEST_P(SqlExecutor, StopsAtTheFailingStatementAndRaisesItsTextAndMessage) {
  TUniSqlExecutor executor;
  executor.SetConnection(&Connection());
  try {
    executor.Execute("create table e1 (a int);\ninsert into no_such_table values (1);\ncreate table e3 (a int);");
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_TRUE(error.Message().startsWith("insert into no_such_table values (1)\r\n")) << error.Message().toStdString();
    EXPECT_TRUE(error.Message().contains("no_such_table", Qt::CaseInsensitive));
  }
  EXPECT_FALSE(executor.Succeeded);
  EXPECT_EQ(DbTest::Scalar(Connection(), "select count(*) from e1"), "0");
  TUniQuery probe(&Connection());
  probe.SetSQL("select count(*) from e3");
  EXPECT_THROW(probe.Execute(), Exception);
}

TEST_P(SqlExecutor, RunsEveryStatementAndAnEmptyText) {
  TUniSqlExecutor executor;
  executor.SetConnection(&Connection());
  EXPECT_TRUE(executor.Execute(""));
  EXPECT_TRUE(executor.Execute("create table ok1 (a int); insert into ok1 values (1); insert into ok1 values (2)"));
  EXPECT_EQ(DbTest::Scalar(Connection(), "select count(*) from ok1"), "2");
}

TANDREL_ENGINE_TESTS(SqlExecutor);

TEST(SqlMessageForm, ShowsTheMessageInRedOnlyForAnError) {
  TSqlMessageForm form;
  EXPECT_EQ(form.windowTitle(), "Sql Message");
  form.SetSql("create table t (a int)");
  EXPECT_EQ(form.edtSql->toPlainText(), "create table t (a int)");
  form.SetMessage("Table created.", false);
  EXPECT_EQ(form.txtMessage->text(), "Table created.");
  EXPECT_EQ(form.txtMessage->palette().color(QPalette::WindowText), QColor(Qt::black));
  form.SetMessage("near \"<b>\": syntax error", true);
  EXPECT_EQ(form.txtMessage->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(form.txtMessage->textFormat(), Qt::PlainText);
}

TEST(SqlMessageForm, CloseClosesTheWindow) {
  TSqlMessageForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.btnClose->text(), "Close");
  QTest::mouseClick(form.btnClose, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
