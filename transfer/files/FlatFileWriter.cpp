#include "transfer/files/FlatFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "platform/runtime/Exception.h"

namespace {

QByteArray ByteOrderMark(const QString& AEncoding) {
  if (AEncoding == FileEncoding::Utf8Bom) return QByteArray("\xEF\xBB\xBF", 3);
  if (AEncoding == FileEncoding::Unicode) return QByteArray("\xFF\xFE", 2);
  if (AEncoding == FileEncoding::UnicodeBigEndian) return QByteArray("\xFE\xFF", 2);
  return QByteArray();
}

QByteArray Utf16Bytes(const QString& AText, bool ABigEndian) {
  QByteArray bytes(AText.size() * 2, Qt::Uninitialized);
  uchar* out = reinterpret_cast<uchar*>(bytes.data());
  for (const QChar c : AText) {
    if (ABigEndian) qToBigEndian(c.unicode(), out);
    else qToLittleEndian(c.unicode(), out);
    out += 2;
  }
  return bytes;
}

}  // namespace

TFlatFileWriter::TFlatFileWriter() = default;

TFlatFileWriter::~TFlatFileWriter() = default;

void TFlatFileWriter::AfterWork() {
  CloseStream();
}

void TFlatFileWriter::OpenFile() {
  // A writer opened again (the next item) starts a new file.
  if (FStream) CloseStream();
  ForceFileDir();
  const QString name = ExpandedFileName();
  // Only a file is moved aside: a folder of that name stays where it is and
  // the open below reports it.
  const QFileInfo existing(name);
  if (existing.exists() && !existing.isDir()) {
    const QString backup = name + ".bak";
    QFile::remove(backup);
    QFile::rename(name, backup);
  }
  auto file = std::make_unique<QFile>(name);
  QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
  if (FWriteThrough) mode |= QIODevice::Unbuffered;
  if (!file->open(mode))
    throw Exception("Cannot create file \"" + name + "\": " + file->errorString());
  FStream = std::move(file);

  const QString& encoding = Encoding();
  FTextForm = encoding.contains(FileEncoding::Utf8) || encoding == FileEncoding::Ansi ? TTextForm::Utf8
              : encoding == FileEncoding::UnicodeBigEndian                            ? TTextForm::Utf16BE
                                                                                      : TTextForm::Utf16LE;
  WriteBytes(ByteOrderMark(encoding));
}

void TFlatFileWriter::WriteText(const QString& AText) {
  WriteBytes(EncodedText(AText));
}

QByteArray TFlatFileWriter::EncodedText(const QString& AText) const {
  switch (FTextForm) {
    case TTextForm::Utf8:
      return AText.toUtf8();
    case TTextForm::Utf16LE:
      return Utf16Bytes(AText, false);
    case TTextForm::Utf16BE:
      return Utf16Bytes(AText, true);
  }
  return QByteArray();
}

void TFlatFileWriter::WriteBytes(const QByteArray& ABytes) {
  if (!FStream) throw Exception("Cannot write file \"" + ExpandedFileName() + "\": the file is not open");
  if (ABytes.isEmpty()) return;
  const qint64 before = FStream->pos();
  // A short write is followed by one that says why (a full disk).
  qint64 written = 0;
  while (written < ABytes.size()) {
    const qint64 count = FStream->write(ABytes.constData() + written, ABytes.size() - written);
    if (count <= 0) break;
    written += count;
  }
  if (written != ABytes.size()) {
    const QString error = FStream->errorString();
    if (FWriteThrough && FStream->resize(before)) FStream->seek(before);
    throw Exception("Cannot write file \"" + FStream->fileName() + "\": " + error);
  }
}

void TFlatFileWriter::CloseStream() {
  if (!FStream) return;
  const std::unique_ptr<QFile> file = std::move(FStream);
  const bool flushed = file->flush();
  file->close();
  if (!flushed || file->error() != QFileDevice::NoError)
    throw Exception("Cannot write file \"" + file->fileName() + "\": " + file->errorString());
}
