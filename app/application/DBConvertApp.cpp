#include "app/application/DBConvertApp.h"

#include "app/cmdline/DBConvertCmdLineProcessor.h"
#include "dbaccess/dialect/DBUtil.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "foundation/DBGlobalStore.h"
#include "foundation/StringUtil.h"
#include "platform/db/connection/UniConnection.h"
#include "platform/runtime/Exception.h"
#include "transfer/options/SessionObjectFactory.h"
#include "transfer/write/ConvertGlobalStore.h"
#include "transfer/write/DBConvertObjectFactory.h"

TDBConvertApp::TDBConvertApp() = default;

TDBConvertApp::~TDBConvertApp() {
  // The session kinds go before the database sides they may reach.
  SetSessionObjectFactory(nullptr);
  SessionObjectFactory.reset();
  Done();
}

void TDBConvertApp::InitSourceDBType() {
  SourceDBType = ExpandDBTypeShortName(TextBefore(BuiltInConvertName, "To"));
}

void TDBConvertApp::InitTargetDBType() {
  TargetDBType = ExpandDBTypeShortName(TextAfter(BuiltInConvertName, "To"));
}

void TDBConvertApp::Init() {
  InitSourceDBType();
  InitTargetDBType();
  if (!SourceDBType.isEmpty()) FSourceDBObjectFactory = std::make_unique<TDBObjectFactory>(SourceDBType);
  if (SourceIsTarget()) {
    FTargetDBObjectFactory = FSourceDBObjectFactory.get();
  } else if (!TargetDBType.isEmpty()) {
    FOwnedTarget = std::make_unique<TDBObjectFactory>(TargetDBType);
    FTargetDBObjectFactory = FOwnedTarget.get();
  }
  FSourceConvertObjectFactory = std::make_unique<TDBConvertObjectFactory>();
  FTargetConvertObjectFactory = std::make_unique<TDBConvertObjectFactory>();
  if (FSourceDBObjectFactory) FSourceConvertObjectFactory->SetConnection(FSourceDBObjectFactory->GetConnection());
  if (FTargetDBObjectFactory) FTargetConvertObjectFactory->SetConnection(FTargetDBObjectFactory->GetConnection());
  ::SourceDBObjectFactory = FSourceDBObjectFactory.get();
  ::TargetDBObjectFactory = FTargetDBObjectFactory;
  ::SourceConvertObjectFactory = FSourceConvertObjectFactory.get();
  ::TargetConvertObjectFactory = FTargetConvertObjectFactory.get();
}

void TDBConvertApp::Done() {
  // Nothing may reach the sides through the globals once they are gone.
  ::SourceDBObjectFactory = nullptr;
  ::TargetDBObjectFactory = nullptr;
  ::SourceConvertObjectFactory = nullptr;
  ::TargetConvertObjectFactory = nullptr;
  FSourceConvertObjectFactory.reset();
  FTargetConvertObjectFactory.reset();
  FTargetDBObjectFactory = nullptr;
  FOwnedTarget.reset();
  FSourceDBObjectFactory.reset();
}

bool TDBConvertApp::ExecuteCommandLine() {
  TDBConvertCmdLineProcessor processor(CommandLineArguments());
  processor.SetSessionObjectFactory(SessionObjectFactory.get());
  processor.SetSourceDBObjectFactory(FSourceDBObjectFactory.get());
  processor.SetTargetDBObjectFactory(FTargetDBObjectFactory);
  return processor.Execute();
}

QString TDBConvertApp::GetSystemInfo() const {
  QString info = TApp::GetSystemInfo();
  if (FSourceDBObjectFactory && FSourceDBObjectFactory->GetConnection()->Connected())
    info += "\r\nSource DB Version: " + FSourceDBObjectFactory->GetConnection()->ServerVersion();
  if (FTargetDBObjectFactory && FTargetDBObjectFactory->GetConnection()->Connected())
    info += "\r\nDest DB Version: " + FTargetDBObjectFactory->GetConnection()->ServerVersion();
  return info;
}

QString TDBConvertApp::DBInfo(const QString& ADBType, const TDBObjectFactory* AFactory) {
  if (!AFactory || !AFactory->GetConnection()->Connected()) return QString();
  return "DB Type: " + ADBType + "\r\nVersion: " + AFactory->GetConnection()->ServerVersion();
}

TDBLogonOption* TDBConvertApp::GetSourceLogonOption() const {
  return FSourceDBObjectFactory ? FSourceDBObjectFactory->GetDBLogon()->GetDBLogonOption() : nullptr;
}

TDBLogonOption* TDBConvertApp::GetTargetLogonOption() const {
  return FTargetDBObjectFactory ? FTargetDBObjectFactory->GetDBLogon()->GetDBLogonOption() : nullptr;
}
