#pragma once
// Reference answers about SSH keys from the OpenSSH tools, to hold the
// program's own key handling against.

#include <QString>

namespace SshTestKeys {

struct Fingerprint {
  int Bits = 0;
  QString Md5;  // "aa:bb:..." without the "MD5:" tag
};

// What "ssh-keygen -l -E md5" says of a public key file.
Fingerprint FingerprintOf(const QString& publicKeyFile);
// A fresh key pair in dir made by "ssh-keygen -t type [-b bits]"; returns
// the public key file.
QString NewKey(const QString& dir, const QString& type, int bits = 0);
// The known-hosts line ssh-keyscan reads from the server, e.g.
// "[127.0.0.1]:2222 ssh-rsa AAAA...".
QString ScanHostKey(const QString& host, int port);
// A known-hosts line for the server with a different, freshly made key of
// the same type as the server's.
QString ForeignHostKeyLine(const QString& host, int port);

}  // namespace SshTestKeys
