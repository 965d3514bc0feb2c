#pragma once
// INI files with the rules of the Windows profile functions, on which every
// stored session and option file relies:
// - section and key names match without regard to case; the first match wins;
// - a value is the text after the first "=", blanks removed at both ends, and
//   one enclosing pair of single or double quotes removed;
// - lines starting with ";" are comments;
// - a write changes one key in place (or adds it at the end of its section,
//   or adds the section at the end of the file) and keeps every other line
//   byte for byte, line end included, also where its bytes are not UTF-8.
// Reads see the file as it is on disk; each write saves the file at once,
// atomically, with mode 0600 (session files hold logons).

#include <QString>
#include <QStringList>
#include <memory>

class TIniFile {
 public:
  explicit TIniFile(const QString& fileName);
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const QString& FileName() const { return FFileName; }

  // ADefault when the section or the key is missing; "" for a key without value.
  virtual QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
  // The value with blanks removed at both ends but its quotes kept, for
  // values that quote their own parts (a list whose first and last names
  // are quoted would otherwise lose those two quotes).
  QString ReadRawString(const QString& section, const QString& ident, const QString& defaultValue) const;
  void WriteString(const QString& section, const QString& ident, const QString& value);
  // Decimal, "$" or "0x" hexadecimal; the default for anything else.
  int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
  void WriteInteger(const QString& section, const QString& ident, int value);
  // Reads as an integer: anything but 0 is true. Writes "1" or "0".
  bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
  void WriteBool(const QString& section, const QString& ident, bool value);

  QStringList ReadSections() const;
  // The key names of a section, in file order.
  QStringList ReadSection(const QString& section) const;
  // "name=value" items of a section, values read as ReadString reads them.
  QStringList ReadSectionValues(const QString& section) const;
  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& ident) const;

 private:
  struct Line;
  struct Content;
  // The file's lines, reread when the file changed on disk.
  const Content& Lines() const;
  void Save(Content& content);

  QString FFileName;
  std::unique_ptr<Content> FContent;  // a cache of the file, hence mutable use in reads
};
