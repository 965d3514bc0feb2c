// The digest, the cipher and the stored form of saved passwords, checked
// against published known answers and against what earlier runs stored.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>

#include "foundation/CryptUtil.h"
#include "foundation/DESUnit.h"
#include "foundation/MD5Unit.h"
#include "foundation/MyIniFile.h"
#include "foundation/SystemUtil.h"
#include "platform/runtime/Exception.h"
#include "tests/support/QtPrinters.h"

namespace {

struct DigestCase {
  const char* Name;
  const char* Message;
  const char* Digest;
};

// The test suite of the MD5 definition.
const DigestCase DigestCases[] = {
    {"empty", "", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"alphabet", "abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"letters and digits", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"80 digits (two blocks)",
     "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

TEST(MD5, MatchesPublishedDigests) {
  for (const DigestCase& c : DigestCases)
    EXPECT_EQ(QString::fromLatin1(MD5Digest(c.Message).toHex().toUpper()), c.Digest) << c.Name;
}

TEST(MD5, KeyTextDigestsHalfTheUtf16Bytes) {
  // Five characters give five bytes: '3', 0, '1', 0, '4'.
  const QByteArray bytes("3\0" "1\0" "4", 5);
  const QString expected = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
  EXPECT_EQ(MD5String("31415"), expected);
  EXPECT_EQ(MD5String("31499"), expected) << "only the first three digits reach the digest";
  EXPECT_EQ(MD5String(""), "D41D8CD98F00B204E9800998ECF8427E");
}

struct BlockCase {
  const char* Name;
  quint64 Key, Plain, Cipher;
};

// Published known answers for single DES.
const BlockCase BlockCases[] = {
    {"worked example", 0x133457799BBCDFF1ull, 0x0123456789ABCDEFull, 0x85E813540F0AB405ull},
    {"cipher of zeros", 0x0E329232EA6D0D73ull, 0x8787878787878787ull, 0x0000000000000000ull},
    {"Now is t", 0x0123456789ABCDEFull, 0x4E6F772069732074ull, 0x3FA40E8A984D4815ull},
    {"variable plaintext, first bit", 0x0101010101010101ull, 0x8000000000000000ull, 0x95F8A5E5DD31D900ull},
    {"variable key, first bit", 0x8001010101010101ull, 0x0000000000000000ull, 0x95A8D72813DAA94Dull},
    {"parity bits ignored", 0x123556789ABDDEF0ull, 0x0123456789ABCDEFull, 0x85E813540F0AB405ull},
};

TEST(DES, BlocksMatchPublishedKnownAnswers) {
  for (const BlockCase& c : BlockCases) {
    EXPECT_EQ(DESEncryptBlock(c.Plain, c.Key), c.Cipher) << c.Name;
    EXPECT_EQ(DESDecryptBlock(c.Cipher, c.Key), c.Plain) << c.Name;
  }
}

QString Chars(std::initializer_list<int> codes) {
  QString text;
  for (int code : codes) text += QChar(char16_t(code));
  return text;
}

TEST(DES, TextFormIsTheBlockCipherOverCharacterBytes) {
  const QString key = Chars({0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1});
  const QString plain = Chars({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});
  EXPECT_EQ(DESEncryptToHex(plain, key), "85E813540F0AB405");
  EXPECT_EQ(DESDecryptFromHex("85e813540f0ab405", key), plain);
  // Each block on its own: a repeated block gives the same cipher twice.
  EXPECT_EQ(DESEncryptToHex(plain + plain, key), "85E813540F0AB40585E813540F0AB405");
}

TEST(DES, KeyIsItsFirstEightCharactersFilledWithZeros) {
  EXPECT_EQ(DESEncryptToHex("secret", "ABC"), DESEncryptToHex("secret", QString("ABC") + QString(5, QChar(0))));
  EXPECT_EQ(DESEncryptToHex("secret", "0123456789"), DESEncryptToHex("secret", "01234567"));
  EXPECT_NE(DESEncryptToHex("secret", "01234567"), DESEncryptToHex("secret", "01234568"));
  // Digits that differ in their lowest bit only ('6' and '7') make one key.
  EXPECT_EQ(DESEncryptToHex("secret", "01234567"), DESEncryptToHex("secret", "01234566"));
}

struct PasswordCase {
  const char* Name;
  QString Password;
  bool Utf8Form;  // stored as the marker and the cipher of its UTF-8 bytes
  int HexDigits;  // after the marker
};

// A password whose characters fit one byte each keeps the form earlier runs
// stored; any other is stored as its UTF-8 bytes behind the marker, and
// every one reads back as it was typed.
TEST(Passwords, EveryPasswordReadsBackAsTyped) {
  const PasswordCase cases[] = {
      {"empty", "", false, 0},
      {"short", "secret", false, 16},
      {"exactly eight characters", "12345678", false, 16},
      {"nine characters", "123456789", false, 32},
      {"trailing blanks kept", "pass  ", false, 16},
      {"Latin-1 characters", QString::fromUtf8("Grüße ÿ"), false, 16},
      {"a character whose low 8 bits are a letter", QString::fromUtf8("aŁ"), true, 16},
      {"euro sign", QString::fromUtf8("pw€"), true, 16},
      {"CJK, ten bytes", QString::fromUtf8("密码密x"), true, 32},
      {"an emoji", QString::fromUtf8("pw\U0001F600"), true, 16},
      {"a zero character inside", QString::fromUtf8("a") + QChar(0) + QString::fromUtf8("€"), true, 16},
      {"sixteen characters", "abcdefghijklmnop", false, 32},
  };
  for (const PasswordCase& c : cases) {
    const QString stored = EncryptPassword(c.Password);
    const QString marker = c.Utf8Form ? QString(Utf8PasswordMarker) : QString();
    EXPECT_TRUE(stored.startsWith(marker)) << c.Name;
    const QString hex = stored.mid(marker.size());
    EXPECT_EQ(hex.size(), c.HexDigits) << c.Name;
    EXPECT_EQ(hex, hex.toUpper()) << c.Name;
    EXPECT_EQ(DecryptPassword(stored), c.Password) << c.Name;
    EXPECT_EQ(DecryptPassword(marker + hex.toLower()), c.Password) << c.Name << " (lower-case digits)";
  }
}

// Stored texts under the default pass phrase, made by another DES
// implementation: those of earlier runs read back unchanged and the same
// passwords are still stored so; the marked form is fixed as well.
TEST(Passwords, TextsStoredByEarlierRunsStillRead) {
  const struct {
    QString Stored;
    QString Password;
  } cases[] = {
      {"5DFCCB31AF817A95", "secret"},
      {"9990136C0F181687", QString::fromUtf8("Grüße")},
      {"UTF8:8178CE6F005EACA5", QString::fromUtf8("pw€")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecryptPassword(c.Stored), c.Password) << c.Stored.toStdString();
    EXPECT_EQ(EncryptPassword(c.Password), c.Stored) << c.Stored.toStdString();
  }
}

TEST(Passwords, StoredTextUsesTheDefaultPassPhrase) {
  EXPECT_EQ(GetPassPhrase(), DefaultPassPhrase);
  EXPECT_EQ(EncryptPassword("secret"), DESEncryptToHex("secret", MD5String(DefaultPassPhrase)));
}

TEST(Passwords, PassPhraseComesFromConfigIni) {
  const QString stored = EncryptPassword("secret");
  QDir().mkpath(QFileInfo(GetConfigIniPath()).path());
  TMyIniFile(GetConfigIniPath()).WriteString(PassPhraseSection, PassPhraseKey, "54321");
  EXPECT_EQ(GetPassPhrase(), "54321");
  EXPECT_NE(EncryptPassword("secret"), stored);
  EXPECT_EQ(DecryptPassword(EncryptPassword("secret")), "secret");
  // Written with another pass phrase: no error, a wrong password.
  EXPECT_NE(DecryptPassword(stored), "secret");

  TMyIniFile(GetConfigIniPath()).WriteString(PassPhraseSection, PassPhraseKey, "");
  EXPECT_EQ(GetPassPhrase(), DefaultPassPhrase) << "an empty setting falls back to the default";
}

struct FailureCase {
  const char* Name;
  QString Text;
  const char* Message;
};

TEST(Passwords, RejectsWhatCannotBeStoredOrRead) {
  const FailureCase encrypt[] = {
      {"zero character at the end", QString("abc") + QChar(0), "Error: the last char is NULL char."},
      {"only a zero character", QString(QChar(0)), "Error: the last char is NULL char."},
      {"zero character after a euro sign", QString::fromUtf8("€") + QChar(0), "Error: the last char is NULL char."},
  };
  for (const FailureCase& c : encrypt) {
    try {
      EncryptPassword(c.Text);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Name;
    }
  }
  const FailureCase decrypt[] = {
      {"letter beyond F", "85E813540F0AB40G", "Error: not a Hex String"},
      {"blank inside", "85E81354 F0AB405", "Error: not a Hex String"},
      {"plain password", "secret", "Error: not a Hex String"},
      {"marker before no hexadecimal", "UTF8:pw", "Error: not a Hex String"},
  };
  for (const FailureCase& c : decrypt) {
    try {
      DecryptPassword(c.Text);
      ADD_FAILURE() << c.Name << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message) << c.Name;
    }
  }
}

TEST(Passwords, IncompleteTailsAreIgnoredOnReading) {
  const QString stored = EncryptPassword("secret");
  EXPECT_EQ(DecryptPassword(stored + "X"), "secret") << "an odd last character";
  EXPECT_EQ(DecryptPassword(stored + "ABCD"), "secret") << "bytes after the last complete block";
  EXPECT_EQ(DecryptPassword("ABCD"), "");
  EXPECT_EQ(DecryptPassword(""), "");
}

}  // namespace
