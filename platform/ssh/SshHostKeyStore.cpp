#include "platform/ssh/SshHostKeyStore.h"

#include <QFile>

#include "platform/runtime/Exception.h"

void SshHostKeyStore::AttachTo(ssh_session session) const {
  const QByteArray path = QFile::encodeName(FFileName);
  if (ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, path.constData()) != SSH_OK ||
      ssh_options_set(session, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, path.constData()) != SSH_OK)
    throw Exception("Cannot use the SSH host key file \"" + FFileName + "\": " + ssh_get_error(session));
}

SshHostKeyStatus SshHostKeyStore::Check(ssh_session session) const {
  switch (ssh_session_is_known_server(session)) {
    case SSH_KNOWN_HOSTS_OK:
      return SshHostKeyStatus::Known;
    case SSH_KNOWN_HOSTS_NOT_FOUND:  // no file yet
    case SSH_KNOWN_HOSTS_UNKNOWN:
      return SshHostKeyStatus::Unknown;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
      return SshHostKeyStatus::Changed;
    case SSH_KNOWN_HOSTS_ERROR:
      break;
  }
  throw Exception("Cannot read the SSH host key file \"" + FFileName + "\": " + ssh_get_error(session));
}

void SshHostKeyStore::Add(ssh_session session) const {
  if (ssh_session_update_known_hosts(session) != SSH_OK)
    throw Exception("Cannot store the SSH host key in \"" + FFileName + "\": " + ssh_get_error(session));
}
