#pragma once
// Move-only owners of libssh's handles. A channel belongs to its session:
// free every channel (and remove the session from any event) before the
// session that carries it.

#include <libssh/libssh.h>

#include <utility>

template <typename T, void (*Release)(T)>
class SshHandle {
 public:
  SshHandle() = default;
  explicit SshHandle(T handle) noexcept : FHandle(handle) {}
  ~SshHandle() { Close(); }

  SshHandle(const SshHandle&) = delete;
  SshHandle& operator=(const SshHandle&) = delete;
  SshHandle(SshHandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  SshHandle& operator=(SshHandle&& other) noexcept {
    if (this != &other) {
      Close();
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }

  T Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != nullptr; }
  void Close() {
    if (FHandle) Release(std::exchange(FHandle, nullptr));
  }

 private:
  T FHandle = nullptr;
};

// Says goodbye to the server when still connected, then frees the session.
void ReleaseSshSession(ssh_session session);
// Frees the channel; an open one is closed first.
void ReleaseSshChannel(ssh_channel channel);
void ReleaseSshKey(ssh_key key);
void ReleaseSshEvent(ssh_event event);

using SshSessionHandle = SshHandle<ssh_session, &ReleaseSshSession>;
using SshChannelHandle = SshHandle<ssh_channel, &ReleaseSshChannel>;
using SshKeyHandle = SshHandle<ssh_key, &ReleaseSshKey>;
using SshEventHandle = SshHandle<ssh_event, &ReleaseSshEvent>;
