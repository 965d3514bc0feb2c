#include "app/mainwindow/DBFacade.h"

#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBLogon.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/db/connection/UniConnection.h"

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
