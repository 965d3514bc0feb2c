#include "tests/support/SshTestKeys.h"

#include <QProcess>
#include <QStringList>
#include <stdexcept>

#include "tests/support/TestEnv.h"

namespace SshTestKeys {

static QString Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0)
    throw std::runtime_error((program + " failed: " + process.readAllStandardError()).toStdString());
  return QString::fromUtf8(process.readAllStandardOutput());
}

Fingerprint FingerprintOf(const QString& publicKeyFile) {
  // "2048 MD5:aa:bb:... comment (RSA)"
  const QStringList words = Run("ssh-keygen", {"-l", "-E", "md5", "-f", publicKeyFile}).split(' ');
  if (words.size() < 2 || !words[1].startsWith("MD5:")) throw std::runtime_error("unexpected ssh-keygen output");
  return {words[0].toInt(), words[1].mid(4)};
}

QString NewKey(const QString& dir, const QString& type, int bits) {
  const QString file = dir + "/key_" + type + "_" + QString::number(bits);
  QStringList arguments{"-q", "-t", type, "-N", "", "-f", file};
  if (bits > 0) arguments << "-b" << QString::number(bits);
  Run("ssh-keygen", arguments);
  return file + ".pub";
}

QString ScanHostKey(const QString& host, int port) {
  for (const QString& line : Run("ssh-keyscan", {"-p", QString::number(port), host}).split('\n'))
    if (!line.startsWith('#') && line.split(' ').size() >= 3) return line.trimmed();
  throw std::runtime_error("ssh-keyscan found no key");
}

QString ForeignHostKeyLine(const QString& host, int port) {
  const QStringList server = ScanHostKey(host, port).split(' ');
  const QString type = server[1] == "ssh-rsa" ? "rsa" : server[1] == "ssh-ed25519" ? "ed25519" : "ecdsa";
  const QString publicKey = NewKey(TestEnv::NewTempDir(), type);
  const QStringList foreign = QString::fromUtf8(TestEnv::ReadFile(publicKey)).split(' ');
  return server[0] + " " + foreign[0] + " " + foreign[1];
}

}  // namespace SshTestKeys
