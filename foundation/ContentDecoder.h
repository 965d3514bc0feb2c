#pragma once
// The body of an answer in the content coding its server chose (its
// Content-Encoding), made the bytes the server holds as the pieces come:
// "gzip" (also "x-gzip", and members one after another) and "deflate" are
// unpacked in bounded memory, none ("" or "identity") passes unchanged, and
// any other coding cannot be read, so its answer must not be saved as if it
// were the file.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TContentDecoder {
 public:
  explicit TContentDecoder(const QByteArray& AContentEncoding);
  ~TContentDecoder();
  TContentDecoder(const TContentDecoder&) = delete;
  TContentDecoder& operator=(const TContentDecoder&) = delete;

  // Hands the bytes APiece stands for to AWrite, in parts of at most
  // OutputBytes (an unpacked piece may be far larger than the piece).
  // False, with Error set, once the body is not what its coding says (or
  // the coding is unknown); AWrite returning false also ends it.
  bool Decode(const QByteArray& APiece, const std::function<bool(const QByteArray&)>& AWrite);
  // False, with Error set, when the coded body ended before its end.
  bool Finish();
  // Why Decode or Finish failed.
  const QString& Error() const { return FError; }
  // True when the body is coded (not identity).
  bool Coded() const { return !FCoding.isEmpty(); }

  static constexpr int OutputBytes = 256 * 1024;

 private:
  struct TInflater;

  QString FCoding;  // "" for identity
  std::unique_ptr<TInflater> FInflater;
  QString FError;
};
