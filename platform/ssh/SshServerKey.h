#pragma once
// What the user is shown of a server's public key before trusting it.

#include <QByteArray>
#include <QString>

struct SshServerKey {
  QString TypeName;        // "ssh-rsa", "ssh-ed25519", ...
  QString Md5Fingerprint;  // 16 lower-case hex pairs joined by ":"
  int Bits = 0;            // the key's length in bits; 0 for a type we do not know

  // From the key in the SSH wire format (RFC 4253, 6.6). Raises Exception
  // when the blob is cut short.
  static SshServerKey FromBlob(const QByteArray& blob);
};
