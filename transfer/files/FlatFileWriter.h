#pragma once
// A file writer that writes its rows as text: BeforeWork of a subclass opens
// the file (the previous file of that name kept as "<name>.bak"), the text
// goes out in the writer's encoding, AfterWork closes it.
//
// Encodings: "ANSI" and "UTF-8" are UTF-8 without a byte-order mark (the
// system's ANSI code page is UTF-8 here), "UTF-8 + BOM" starts EF BB BF,
// "Unicode" is UTF-16 little-endian after FF FE, "Unicode Big Endian" UTF-16
// big-endian after FE FF. Any other name, the empty one too, gives UTF-16
// little-endian without a mark, except that a name holding "UTF-8" always
// gives UTF-8 text.

#include <QByteArray>
#include <QString>
#include <memory>

#include "transfer/files/FileWriter.h"

class QFile;

class TFlatFileWriter : public TFileWriter {
 public:
  TFlatFileWriter();
  ~TFlatFileWriter() override;
  TFlatFileWriter(const TFlatFileWriter&) = delete;
  TFlatFileWriter& operator=(const TFlatFileWriter&) = delete;

  // Closes the file; raises when its last bytes cannot be written.
  void AfterWork() override;
  bool IsOpen() const { return FStream != nullptr; }
  // Each piece of text goes to the file at once, unbuffered, and a piece
  // that cannot be written whole is taken out again: the file then ends
  // where it ended before. Set before the file opens.
  void SetWriteThrough(bool AValue) { FWriteThrough = AValue; }

 protected:
  // Creates the folders, moves an existing file (never a folder) to
  // "<name>.bak" (an older ".bak" deleted; a failed move is not reported),
  // creates the file empty and writes the encoding's byte-order mark.
  // Raises when the file cannot be created.
  void OpenFile();
  // Appends the text in the file's encoding.
  void WriteText(const QString& AText);
  // The text in the file's encoding.
  QByteArray EncodedText(const QString& AText) const;
  // Appends bytes as they are.
  void WriteBytes(const QByteArray& ABytes);

  // The line being built.
  QString FLineBuffer;

 private:
  enum class TTextForm { Utf8, Utf16LE, Utf16BE };

  void CloseStream();

  std::unique_ptr<QFile> FStream;
  TTextForm FTextForm = TTextForm::Utf16LE;
  bool FWriteThrough = false;
};
