#include "dbaccess/logon/TunnelLogon.h"

#include "dbaccess/logon/LogonPrompts.h"
#include "dbaccess/logon/SSHConnection.h"
#include "platform/db/connection/UniConnection.h"

void ConnectThroughTunnel(TUniConnection& connection, TSSHConnection& tunnel, const TLogonPrompts& prompts) {
  tunnel.RemotePort = connection.Port();
  prompts.PrepareTunnel(tunnel);
  tunnel.Connect();
  connection.SetServer(QStringLiteral("127.0.0.1"));
  connection.SetPort(tunnel.LocalPort);
}
