#include "platform/ssh/SshHandles.h"

void ReleaseSshSession(ssh_session session) {
  if (ssh_is_connected(session)) ssh_disconnect(session);
  ssh_free(session);
}

void ReleaseSshChannel(ssh_channel channel) {
  ssh_channel_free(channel);
}

void ReleaseSshKey(ssh_key key) {
  ssh_key_free(key);
}

void ReleaseSshEvent(ssh_event event) {
  ssh_event_free(event);
}
