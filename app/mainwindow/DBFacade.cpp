#include "app/mainwindow/DBFacade.h"

#include "dbaccess/DBDictionary.h"
#include "dbaccess/DBLogon.h"
#include "dbaccess/DBObjectFactory.h"
#include "platform/db/UniConnection.h"

bool TDBFacade::IsConnected() const {
  return FFactory && FFactory->GetConnection() && FFactory->GetConnection()->Connected();
}

bool TDBFacade::Logoff() {
  if (FFactory) FFactory->GetDBLogon()->Disconnect();
  return !IsConnected();
}

QString TDBFacade::Description() const {
  return FFactory ? FFactory->GetDBDictionary()->GetConnectionKey() : QString();
}
