// The fingerprint and length shown for a server key agree with OpenSSH's.

#include <gtest/gtest.h>

#include <QStringList>

#include "platform/runtime/Exception.h"
#include "platform/ssh/SshServerKey.h"
#include "tests/support/SshTestKeys.h"
#include "tests/support/TestEnv.h"

namespace {

struct KeyCase {
  const char* Name;
  const char* Type;
  int Bits;
  const char* WireType;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.Name;
}

class SshServerKeyFromBlob : public testing::TestWithParam<KeyCase> {};

TEST_P(SshServerKeyFromBlob, MatchesSshKeygen) {
  const KeyCase& c = GetParam();
  const QString publicKey = SshTestKeys::NewKey(TestEnv::NewTempDir(), c.Type, c.Bits);
  const QStringList fields = QString::fromUtf8(TestEnv::ReadFile(publicKey)).split(' ');
  const SshServerKey key = SshServerKey::FromBlob(QByteArray::fromBase64(fields[1].toLatin1()));
  const SshTestKeys::Fingerprint expected = SshTestKeys::FingerprintOf(publicKey);

  EXPECT_EQ(key.TypeName, c.WireType);
  EXPECT_EQ(key.Bits, expected.Bits);
  EXPECT_EQ(key.Md5Fingerprint, expected.Md5);
  EXPECT_EQ(key.Md5Fingerprint.size(), 16 * 3 - 1);
  EXPECT_EQ(key.Md5Fingerprint, key.Md5Fingerprint.toLower());
}

INSTANTIATE_TEST_SUITE_P(
    KeyTypes, SshServerKeyFromBlob,
    testing::Values(KeyCase{"rsa_2048", "rsa", 2048, "ssh-rsa"},
                    KeyCase{"rsa_odd_length_3073", "rsa", 3073, "ssh-rsa"},
                    KeyCase{"ecdsa_384", "ecdsa", 384, "ecdsa-sha2-nistp384"},
                    KeyCase{"ecdsa_521", "ecdsa", 521, "ecdsa-sha2-nistp521"},
                    KeyCase{"ed25519", "ed25519", 0, "ssh-ed25519"}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.Name); });

TEST(SshServerKey, RejectsABlobCutShort) {
  const QString publicKey = SshTestKeys::NewKey(TestEnv::NewTempDir(), "rsa", 2048);
  const QByteArray blob =
      QByteArray::fromBase64(QString::fromUtf8(TestEnv::ReadFile(publicKey)).split(' ')[1].toLatin1());
  EXPECT_THROW(SshServerKey::FromBlob(blob.left(blob.size() - 10)), Exception);
}

}  // namespace
