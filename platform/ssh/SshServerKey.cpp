#include "platform/ssh/SshServerKey.h"

#include <QCryptographicHash>
#include <QStringList>

#include <bit>

#include "platform/runtime/Exception.h"

namespace {

// Reads the length-prefixed strings of the wire format one after another.
class WireReader {
 public:
  explicit WireReader(const QByteArray& data) : FData(data) {}

  QByteArray NextString() {
    if (FData.size() - FPos < 4) throw Exception("The SSH server key is cut short.");
    const auto* p = reinterpret_cast<const unsigned char*>(FData.constData() + FPos);
    const qint64 length = (qint64(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    FPos += 4;
    if (FData.size() - FPos < length) throw Exception("The SSH server key is cut short.");
    const QByteArray value = FData.mid(FPos, length);
    FPos += length;
    return value;
  }

 private:
  const QByteArray& FData;
  qint64 FPos = 0;
};

// The significant bits of a non-negative multiple-precision integer.
int BitsOfMpint(const QByteArray& mpint) {
  int first = 0;
  while (first < mpint.size() && mpint.at(first) == 0) ++first;
  if (first == mpint.size()) return 0;
  const auto leading = static_cast<unsigned char>(mpint.at(first));
  return (mpint.size() - first - 1) * 8 + (8 - std::countl_zero(leading));
}

int KeyBits(const QString& type, WireReader& reader) {
  if (type == "ssh-rsa") {
    reader.NextString();  // public exponent
    return BitsOfMpint(reader.NextString());
  }
  if (type == "ssh-dss") return BitsOfMpint(reader.NextString());
  if (type == "ecdsa-sha2-nistp256") return 256;
  if (type == "ecdsa-sha2-nistp384") return 384;
  if (type == "ecdsa-sha2-nistp521") return 521;
  if (type == "ssh-ed25519") return 256;
  if (type == "ssh-ed448") return 456;
  return 0;
}

}  // namespace

SshServerKey SshServerKey::FromBlob(const QByteArray& blob) {
  WireReader reader(blob);
  SshServerKey key;
  key.TypeName = QString::fromLatin1(reader.NextString());
  key.Bits = KeyBits(key.TypeName, reader);
  QStringList pairs;
  for (const char byte : QCryptographicHash::hash(blob, QCryptographicHash::Md5))
    pairs << QString::asprintf("%02x", static_cast<unsigned char>(byte));
  key.Md5Fingerprint = pairs.join(':');
  return key;
}
