#include "platform/db/connection/UniConnection.h"

#include <algorithm>

#include "platform/db/connection/UniProvider.h"
#include "platform/runtime/Exception.h"

namespace {

const QString ThreadReadText = QStringLiteral("The connection is busy: a query on it is being read on another thread.");

}  // namespace

TUniConnection::TUniConnection() = default;

TUniConnection::~TUniConnection() {
  Release();
  for (TUniConnectionClient* client : std::vector<TUniConnectionClient*>(FClients)) client->ConnectionFreed();
}

void TUniConnection::Open() {
  if (FSession) return;
  if (FProviderName.trimmed().isEmpty()) throw Exception("The connection has no provider name.");
  const std::unique_ptr<TUniProvider> provider = TUniProvider::ForName(FProviderName);
  if (!provider) throw Exception("Unknown provider: " + FProviderName);
  DbEngine::TConnectSettings settings;
  settings.Server = FServer;
  settings.Port = FPort;
  settings.Username = FUsername;
  settings.Password = FPassword;
  settings.Database = FDatabase;
  settings.Options = FProviderOptions.Items();
  settings.SilenceLimitMs = FSilenceLimitMs;
  FSession = provider->Connect(settings);
  FLost = false;
}

void TUniConnection::SetSilenceLimit(int AMs) {
  FSilenceLimitMs = AMs >= 1 && AMs <= MaxSilenceLimitMs ? AMs : DefaultSilenceLimitMs;
}

void TUniConnection::Close() {
  if (FThreadReads > 0) throw Exception(ThreadReadText);
  if (Busy()) throw Exception(BusyConnectionText);
  Release();
}

void TUniConnection::Release() {
  FLost = false;
  if (!FSession) return;
  // Queries free their statements while the engine handle still lives.
  for (TUniConnectionClient* client : std::vector<TUniConnectionClient*>(FClients)) client->ConnectionClosing();
  FSession.reset();
}

DbEngine::TSession& TUniConnection::Session() {
  if (!FSession) throw Exception("The connection is not open.");
  if (FThreadReads > 0) throw Exception(ThreadReadText);
  return *FSession;
}

void TUniConnection::CloseIfLost() {
  if (!FSession || !FSession->IsLost() || FSession->Busy()) return;
  Release();
  FLost = true;
}

void TUniConnection::StartTransaction() {
  try {
    Session().StartTransaction();
  } catch (const Exception&) {
    CloseIfLost();
    throw;
  }
}

void TUniConnection::Commit() {
  try {
    Session().Commit();
  } catch (const Exception&) {
    CloseIfLost();
    throw;
  }
}

void TUniConnection::Rollback() {
  try {
    Session().Rollback();
  } catch (const Exception&) {
    CloseIfLost();
    throw;
  }
}

bool TUniConnection::InTransaction() {
  return FSession && FSession->InTransaction();
}

QString TUniConnection::ServerVersion() {
  return Session().ServerVersion();
}

QString TUniConnection::EscapeString(const QString& text) {
  return Session().EscapeString(text);
}

DbEngine::TScriptDialect TUniConnection::ScriptDialect() const {
  if (FSession) return FSession->ScriptDialect();
  const std::unique_ptr<TUniProvider> provider = TUniProvider::ForName(FProviderName);
  return provider ? provider->ScriptDialect() : DbEngine::TScriptDialect::SQLite;
}

void TUniConnection::Attach(TUniConnectionClient* client) {
  if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) FClients.push_back(client);
}

void TUniConnection::Detach(TUniConnectionClient* client) {
  FClients.erase(std::remove(FClients.begin(), FClients.end(), client), FClients.end());
}
