#include "foundation/DESUnit.h"

#include <array>
#include <cstdint>

#include "platform/runtime/Exception.h"

namespace {

// The tables of the standard: positions count from 1 at the highest bit.
constexpr unsigned char InitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4, 62, 54, 46, 38, 30, 22, 14, 6,
    64, 56, 48, 40, 32, 24, 16, 8, 57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr unsigned char FinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, 38, 6, 46, 14, 54, 22, 62, 30,
    37, 5, 45, 13, 53, 21, 61, 29, 36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr unsigned char Expansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                         12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                         22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr unsigned char Permutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                           2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr unsigned char PermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                               10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                               63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                               14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr unsigned char PermutedChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                                               23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                                               41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                                               44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr unsigned char Rotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr unsigned char SBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2, 11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0, 5,  10, 3,  13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4, 13, 1,  5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,  13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5,  14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12,
     5,  10, 14, 7,  1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5,  6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6, 8,  5,  3,  15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9, 8,  6,  4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7, 1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0,  13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0, 11, 3,  8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2, 12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,  13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2,  15, 8,  6,  1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks the table's bits of an inputBits-wide value, highest first.
template <size_t N>
uint64_t Permute(uint64_t input, int inputBits, const unsigned char (&table)[N]) {
  uint64_t output = 0;
  for (unsigned char position : table) output = (output << 1) | ((input >> (inputBits - position)) & 1);
  return output;
}

using RoundKeys = std::array<uint64_t, 16>;

RoundKeys MakeRoundKeys(uint64_t key) {
  const uint64_t cd = Permute(key, 64, PermutedChoice1);
  uint32_t c = uint32_t(cd >> 28) & 0x0fffffff;
  uint32_t d = uint32_t(cd) & 0x0fffffff;
  RoundKeys keys{};
  for (int round = 0; round < 16; ++round) {
    const int n = Rotations[round];
    c = ((c << n) | (c >> (28 - n))) & 0x0fffffff;
    d = ((d << n) | (d >> (28 - n))) & 0x0fffffff;
    keys[round] = Permute((uint64_t(c) << 28) | d, 56, PermutedChoice2);
  }
  return keys;
}

uint32_t Feistel(uint32_t right, uint64_t roundKey) {
  const uint64_t mixed = Permute(right, 32, Expansion) ^ roundKey;
  uint32_t substituted = 0;
  for (int box = 0; box < 8; ++box) {
    const unsigned six = unsigned(mixed >> (42 - 6 * box)) & 0x3f;
    const unsigned row = ((six >> 4) & 0x2) | (six & 0x1);
    const unsigned column = (six >> 1) & 0xf;
    substituted = (substituted << 4) | SBoxes[box][row * 16 + column];
  }
  return uint32_t(Permute(substituted, 32, Permutation));
}

uint64_t Crypt(uint64_t block, const RoundKeys& keys, bool decrypt) {
  const uint64_t permuted = Permute(block, 64, InitialPermutation);
  uint32_t left = uint32_t(permuted >> 32);
  uint32_t right = uint32_t(permuted);
  for (int round = 0; round < 16; ++round) {
    const uint32_t next = left ^ Feistel(right, keys[decrypt ? 15 - round : round]);
    left = right;
    right = next;
  }
  return Permute((uint64_t(right) << 32) | left, 64, FinalPermutation);
}

// The low 8 bits of the key's first 8 characters, zeros for missing ones.
uint64_t KeyBytes(const QString& key) {
  uint64_t bytes = 0;
  for (int i = 0; i < 8; ++i) bytes = (bytes << 8) | (i < key.size() ? (key.at(i).unicode() & 0xff) : 0);
  return bytes;
}

uint64_t BlockAt(const QString& text, qsizetype offset) {
  uint64_t block = 0;
  for (int i = 0; i < 8; ++i) block = (block << 8) | (text.at(offset + i).unicode() & 0xff);
  return block;
}

void AppendBlock(QString& text, uint64_t block) {
  for (int i = 7; i >= 0; --i) text += QChar(char16_t((block >> (8 * i)) & 0xff));
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

}  // namespace

quint64 DESEncryptBlock(quint64 block, quint64 key) {
  return Crypt(block, MakeRoundKeys(key), false);
}

quint64 DESDecryptBlock(quint64 block, quint64 key) {
  return Crypt(block, MakeRoundKeys(key), true);
}

QString DESEncryptText(const QString& text, const QString& key) {
  if (!text.isEmpty() && text.back() == QChar(0)) throw Exception("Error: the last char is NULL char.");
  QString padded = text;
  while (padded.size() % 8 != 0) padded += QChar(0);
  const RoundKeys keys = MakeRoundKeys(KeyBytes(key));
  QString result;
  for (qsizetype offset = 0; offset < padded.size(); offset += 8)
    AppendBlock(result, Crypt(BlockAt(padded, offset), keys, false));
  return result;
}

QString DESDecryptText(const QString& text, const QString& key) {
  const RoundKeys keys = MakeRoundKeys(KeyBytes(key));
  QString result;
  for (qsizetype offset = 0; offset + 8 <= text.size(); offset += 8)
    AppendBlock(result, Crypt(BlockAt(text, offset), keys, true));
  while (!result.isEmpty() && result.back() == QChar(0)) result.chop(1);
  return result;
}

QString DESEncryptToHex(const QString& text, const QString& key) {
  QString hex;
  for (QChar c : DESEncryptText(text, key)) hex += QString::asprintf("%02X", c.unicode() & 0xff);
  return hex;
}

QString DESDecryptFromHex(const QString& text, const QString& key) {
  QString bytes;
  for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigit(text.at(i));
    const int low = HexDigit(text.at(i + 1));
    if (high < 0 || low < 0) throw Exception("Error: not a Hex String");
    bytes += QChar(char16_t(high * 16 + low));
  }
  return DESDecryptText(bytes, key);
}
