// The silence limit of config.ini, under which every connection the
// program makes waits on its server. It is read once per process: each
// case is its own test program run, with its own config.ini.

#include <gtest/gtest.h>

#include "dbaccess/settings/ServerWaitSettings.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/SystemUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/db/engine/ServerWait.h"
#include "tests/support/TestEnv.h"

namespace {

struct TSilenceCase {
  const char* Name;
  QString ConfigIni;  // null: no file
  int LimitMs;
};

void PrintTo(const TSilenceCase& ACase, std::ostream* AOut) {
  *AOut << ACase.Name;
}

class SilenceLimit : public testing::TestWithParam<TSilenceCase> {};

TEST_P(SilenceLimit, ComesFromConfigIniAndReachesEveryConnection) {
  const TSilenceCase& c = GetParam();
  if (!c.ConfigIni.isNull()) TestEnv::WriteFile(GetConfigIniPath(), c.ConfigIni.toUtf8());
  EXPECT_EQ(TServerWaitSettings::SilenceLimitMs(), c.LimitMs);
  EXPECT_EQ(TDBObjectFactory::CreateConnection("Mysql")->SilenceLimit(), c.LimitMs);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SilenceLimit,
    testing::Values(TSilenceCase{"NoFile", QString(), DefaultSilenceLimitMs},
                    TSilenceCase{"NoKey", "[DBRead]\nReadBuffer=100\n", DefaultSilenceLimitMs},
                    TSilenceCase{"Seconds", "[DBAccess]\nSilenceLimit=2\n", 2000},
                    TSilenceCase{"TheLargest", "[DBAccess]\nSilenceLimit=60\n", 60000},
                    TSilenceCase{"AboveTheLargest", "[DBAccess]\nSilenceLimit=61\n", DefaultSilenceLimitMs},
                    TSilenceCase{"Zero", "[DBAccess]\nSilenceLimit=0\n", DefaultSilenceLimitMs},
                    TSilenceCase{"NotANumber", "[DBAccess]\nSilenceLimit=soon\n", DefaultSilenceLimitMs}),
    [](const testing::TestParamInfo<TSilenceCase>& info) { return std::string(info.param.Name); });

}  // namespace
