// Full batches of an Append go bound, each one's values handed to the
// client library while the server still works on the batch before: values
// whose kinds change from one batch to the next (NULLs, texts, integers,
// decimals, reals) land as they are, each batch with its own.

#include <gtest/gtest.h>

#include "tests/transfer/ConversionSupport.h"

using namespace Conversion;
using DbTest::TEngine;

namespace {

TEST(BoundBatches, ValuesWhoseKindsChangeFromBatchToBatchLandAsTheyAre) {
  TANDREL_REQUIRE_MYSQL();
  RegisterClasses();
  TSide source(TEngine::SQLite), dest(TEngine::MySQL);
  source.Exec("create table src (id integer primary key, t, d, f)");
  // Batch 1 NULLs, batch 2 texts, batch 3 integers, batch 4 NULLs again,
  // batch 5 reals and texts of digits.
  source.Exec("insert into src with recursive n(k) as (select 1 union all select k + 1 from n where k < 2500) "
              "select k, "
              "case (k - 1) / 500 when 1 then 'text ' || k when 2 then k when 4 then k / 4.0 end, "
              "case (k - 1) / 500 when 1 then '12.50' when 2 then k when 4 then k / 4.0 end, "
              "case (k - 1) / 500 when 1 then k / 2.0 when 2 then k when 4 then cast(k as text) end from n");
  dest.Exec("create table dst (id int primary key, t varchar(20), d decimal(10,2), f double) engine=InnoDB");
  const int executesBefore = dest.SessionCounter("Com_stmt_execute");

  TRun run(source, "src", dest, "dst", "Append");
  ASSERT_TRUE(run.Execute()) << run.Failure.toStdString();

  EXPECT_EQ(run.Status().ErrorCount, 0) << run.Status().ErrorText.toStdString();
  EXPECT_EQ(run.Status().ConvertedRows, 2500);
  EXPECT_EQ(dest.SessionCounter("Com_stmt_execute") - executesBefore, 5) << "every batch went bound";
  EXPECT_EQ(dest.Scalar("select count(*) from dst where "
                        "case (id - 1) div 500 "
                        "when 1 then t = concat('text ', id) and d = 12.5 and f = id / 2 "
                        "when 2 then t = cast(id as char) and d = id and f = id "
                        "when 4 then t + 0 = id / 4 and d = id / 4 and f = id "
                        "else t is null and d is null and f is null end"),
            "2500");
}

}  // namespace
