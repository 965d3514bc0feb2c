#include "foundation/ContentDecoder.h"

#include <zlib.h>

namespace {

QString CannotUnpackText(const QString& ACoding) {
  return "The server sent the file in the \"" + ACoding + "\" coding (Content-Encoding), which cannot be unpacked.";
}

}  // namespace

struct TContentDecoder::TInflater {
  explicit TInflater(bool AGzip) : Gzip(AGzip) {
    // 16 + the window: gzip's frame; the window alone: zlib's, which is
    // what HTTP's "deflate" names.
    Ready = inflateInit2(&Stream, AGzip ? 16 + MAX_WBITS : MAX_WBITS) == Z_OK;
  }
  ~TInflater() {
    if (Ready) inflateEnd(&Stream);
  }
  z_stream Stream{};
  bool Gzip;
  bool Ready = false;
  bool Ended = false;  // the last member read to its end
};

TContentDecoder::TContentDecoder(const QByteArray& AContentEncoding) {
  const QByteArray coding = AContentEncoding.trimmed().toLower();
  if (coding.isEmpty() || coding == "identity") return;
  FCoding = QString::fromLatin1(coding);
  if (coding == "gzip" || coding == "x-gzip") FInflater = std::make_unique<TInflater>(true);
  else if (coding == "deflate") FInflater = std::make_unique<TInflater>(false);
}

TContentDecoder::~TContentDecoder() = default;

bool TContentDecoder::Decode(const QByteArray& APiece, const std::function<bool(const QByteArray&)>& AWrite) {
  if (!FError.isEmpty()) return false;
  if (!Coded()) return APiece.isEmpty() || AWrite(APiece);
  if (!FInflater || !FInflater->Ready) {
    FError = CannotUnpackText(FCoding);
    return false;
  }
  z_stream& stream = FInflater->Stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(APiece.constData()));
  stream.avail_in = uInt(APiece.size());
  QByteArray output(OutputBytes, Qt::Uninitialized);
  while (stream.avail_in > 0) {
    if (FInflater->Ended) {
      // Only gzip puts members one after another.
      if (!FInflater->Gzip || inflateReset(&stream) != Z_OK) break;
      FInflater->Ended = false;
    }
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    const qsizetype produced = output.size() - qsizetype(stream.avail_out);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) break;
    if (produced > 0 && !AWrite(output.left(produced))) return false;
    if (result == Z_STREAM_END) FInflater->Ended = true;
    else if (result == Z_BUF_ERROR && produced == 0) break;
  }
  if (stream.avail_in == 0) return true;
  FError = "The file came \"" + FCoding + "\"-coded (Content-Encoding), but is not valid \"" + FCoding + "\" data.";
  return false;
}

bool TContentDecoder::Finish() {
  if (!FError.isEmpty()) return false;
  if (!Coded() || (FInflater && FInflater->Ended)) return true;
  if (!FInflater || !FInflater->Ready)
    FError = CannotUnpackText(FCoding);
  else
    FError = "The \"" + FCoding + "\"-coded file (Content-Encoding) ended before its end.";
  return false;
}
