/*
 * Reads and edits INI text through a cached list of lines, each held as decoded text for matching
 * and as raw bytes for writing. Reads and writes go through Lines(), which compares the file's
 * stat data with the cached stamp and reloads on a difference. Lookups run from Section() to Key()
 * to a line index, and the value is cut from that line's text. WriteString() changes or inserts
 * lines and hands them to Save(), which joins the bytes, replaces the file and records the new
 * stamp. A line index holds only until the next reload or insertion.
 */
#include "platform/runtime/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>
#include <vector>
#include <sys/stat.h>

#include "platform/runtime/Exception.h"
#include "platform/runtime/SysUtils.h"

namespace {

// Chosen by the byte order mark alone; text without a mark is taken as UTF-8.
enum class Encoding { Utf8, Utf16LE, Utf16BE };

// What identifies one version of the file on disk.
struct Stamp {
  bool Exists = false;
  dev_t Device = 0;
  // A file replaced by rename normally gets another inode, which shows the change even when size
  // and time are equal.
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  bool operator==(const Stamp& o) const {
    return Exists == o.Exists && Device == o.Device && Inode == o.Inode && Size == o.Size &&
           Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec;
  }
};

Stamp StampOf(const QString& fileName) {
  struct stat st;
  Stamp s;
  // A failed stat returns the default stamp, so a file that stays missing compares equal and is
  // not loaded again on each read.
  if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return s;
  s.Exists = true;
  s.Device = st.st_dev;
  s.Inode = st.st_ino;
  s.Size = st.st_size;
  s.Modified = st.st_mtim;
  return s;
}

bool IsComment(const QString& trimmed) {
  return trimmed.startsWith(';');
}

// The section name of a header line; nothing for other lines.
std::optional<QString> SectionName(const QString& line) {
  const QString trimmed = Trim(line);
  if (!trimmed.startsWith('[')) return std::nullopt;
  const qsizetype close = trimmed.indexOf(']');
  // "[ Main ] x" has its bracket at 7, so mid(1, 6) gives " Main ", trimmed to "Main". Without a
  // closing bracket the rest of the line is the name.
  return Trim(trimmed.mid(1, close < 0 ? -1 : close - 1));
}

// The key name of a key line; nothing for blank lines, comments and headers.
std::optional<QString> KeyName(const QString& line) {
  const QString trimmed = Trim(line);
  if (trimmed.isEmpty() || IsComment(trimmed) || trimmed.startsWith('[')) return std::nullopt;
  // A line without "=" is a key named by the whole line; its value reads as "", not as the
  // caller's default.
  const qsizetype eq = trimmed.indexOf('=');
  return Trim(eq < 0 ? trimmed : trimmed.left(eq));
}

QString RawValueOfLine(const QString& line) {
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return QStringLiteral("");
  return Trim(line.mid(eq + 1));
}

QString ValueOfLine(const QString& line) {
  QString value = RawValueOfLine(line);
  // The size test keeps front() and back() off an empty value and leaves a lone quote alone. Only
  // the outer pair goes: "a","b" in the file becomes a","b.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

// One line of the file: its text, and its bytes as they are on disk, so
// that a write leaves every line it does not change byte for byte (a file
// saved in a code page keeps the bytes that are not UTF-8).
struct TIniFile::Line {
  QString Text;
  QByteArray Bytes;  // without the line end; null when Text is new
  QByteArray End;    // the line end; empty for a last line without one
};

struct TIniFile::Content {
  Stamp FileStamp;
  Encoding TextEncoding = Encoding::Utf8;
  QByteArray ByteOrderMark;
  QByteArray Eol;  // the line end of new lines
  std::vector<Line> Lines;

  // The UTF-16 encoders add no byte order mark by default, so lines can be encoded one by one; the
  // file's own mark is kept in ByteOrderMark.
  QByteArray Encode(const QString& text) const {
    switch (TextEncoding) {
      case Encoding::Utf16LE: return QStringEncoder(QStringEncoder::Utf16LE).encode(text);
      case Encoding::Utf16BE: return QStringEncoder(QStringEncoder::Utf16BE).encode(text);
      case Encoding::Utf8: break;
    }
    return text.toUtf8();
  }

  QString Decode(const QByteArray& bytes) const {
    switch (TextEncoding) {
      case Encoding::Utf16LE: return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes);
      case Encoding::Utf16BE: return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes);
      case Encoding::Utf8: break;
    }
    return QString::fromUtf8(bytes);
  }

  // Splits at CR LF, LF or a lone CR, in code units of the encoding.
  void Split(const QByteArray& bytes, qsizetype from) {
    // UTF-16 must be scanned in steps of two bytes, since a single 0x0A byte can be half of
    // another character, such as U+010A.
    const qsizetype unit = TextEncoding == Encoding::Utf8 ? 1 : 2;
    const auto unitAt = [&](qsizetype at) -> uint {
      if (unit == 1) return uchar(bytes[at]);
      const uint first = uchar(bytes[at]), second = uchar(bytes[at + 1]);
      return TextEncoding == Encoding::Utf16LE ? first | second << 8 : first << 8 | second;
    };
    bool sawCrLf = false, sawLf = false;
    qsizetype start = from, at = from;
    while (at + unit <= bytes.size()) {
      const uint c = unitAt(at);
      if (c != '\r' && c != '\n') {
        at += unit;
        continue;
      }
      qsizetype endLength = unit;
      // CR LF is taken as one line end. Two separate ends would put an empty line after each real
      // one.
      if (c == '\r' && at + 2 * unit <= bytes.size() && unitAt(at + unit) == '\n') endLength = 2 * unit;
      if (endLength == 2 * unit) sawCrLf = true;
      else if (c == '\n') sawLf = true;
      const QByteArray text = bytes.mid(start, at - start);
      Lines.push_back({Decode(text), text, bytes.mid(at, endLength)});
      at += endLength;
      start = at;
    }
    // Text after the last line end becomes a line with an empty End, so a rewrite does not add a
    // line end the file never had. In UTF-16 an odd last byte is kept here too.
    if (start < bytes.size()) {
      const QByteArray text = bytes.mid(start);
      Lines.push_back({Decode(text), text, QByteArray("")});
    }
    // New lines get LF only if the file has LF and no CR LF; an empty or missing file gets CR LF.
    // Encode() depends on TextEncoding, which must be set before Split() runs.
    Eol = Encode(sawCrLf || !sawLf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
  }

  void SetLine(int index, const QString& text) {
    Lines[size_t(index)].Text = text;
    // Null bytes mark the line for encoding in Bytes(). End is left alone, so a changed line keeps
    // its own line end.
    Lines[size_t(index)].Bytes = QByteArray();
  }

  void InsertLine(int index, const QString& text) { Lines.insert(Lines.begin() + index, Line{text, QByteArray(), Eol}); }


  int LineCount() const { return int(Lines.size()); }

  QByteArray Bytes() {
    QByteArray bytes = ByteOrderMark;
    for (size_t i = 0; i < Lines.size(); ++i) {
      Line& line = Lines[i];
      if (line.Bytes.isNull()) line.Bytes = Encode(line.Text);
      // A last line without a line end may now have lines inserted after it; without this the next
      // line would be glued to it.
      if (line.End.isEmpty() && i + 1 < Lines.size()) line.End = Eol;
      bytes += line.Bytes;
      bytes += line.End;
    }
    return bytes;
  }

  // The line range [first, end) of a section's body; first == -1 when missing.
  std::pair<int, int> Section(const QString& section) const {
    for (int i = 0; i < LineCount(); ++i) {
      const auto name = SectionName(Lines[size_t(i)].Text);
      // Only the first section of that name is used; keys under a later header of the same name
      // are not found.
      if (!name || !SameText(*name, section)) continue;
      int end = i + 1;
      while (end < LineCount() && !SectionName(Lines[size_t(end)].Text)) ++end;
      return {i + 1, end};
    }
    return {-1, -1};
  }

  int Key(const QString& section, const QString& ident) const {
    const auto [first, end] = Section(section);
    for (int i = first; i >= 0 && i < end; ++i) {
      const auto key = KeyName(Lines[size_t(i)].Text);
      if (key && SameText(*key, ident)) return i;
    }
    return -1;
  }

  const QString& Text(int index) const { return Lines[size_t(index)].Text; }
};

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName), FContent(std::make_unique<Content>()) {
  // A missing file has a stamp of size 0, equal to a default one. Without the -1 it would look
  // already loaded, Split() would not run and Eol would stay empty.
  FContent->FileStamp.Size = -1;  // forces the first read
}

// Defined here because unique_ptr needs the complete Content type to delete it.
TIniFile::~TIniFile() = default;

const TIniFile::Content& TIniFile::Lines() const {
  const Stamp now = StampOf(FFileName);
  if (now == FContent->FileStamp) return *FContent;
  Content fresh;
  // The stamp is taken before the bytes are read. If the file changes in between, the next call
  // sees a difference and reads again.
  fresh.FileStamp = now;
  QByteArray bytes;
  QFile file(FFileName);
  if (now.Exists && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  for (const auto& [mark, encoding] : {std::pair{QByteArrayView("\xFF\xFE"), Encoding::Utf16LE},
                                       std::pair{QByteArrayView("\xFE\xFF"), Encoding::Utf16BE},
                                       std::pair{QByteArrayView("\xEF\xBB\xBF"), Encoding::Utf8}}) {
    if (!bytes.startsWith(mark)) continue;
    fresh.TextEncoding = encoding;
    fresh.ByteOrderMark = mark.toByteArray();
    break;
  }
  // Starts behind the mark, which would otherwise become part of the first line and hide a section
  // header there. This also runs for a missing file, to set Eol.
  fresh.Split(bytes, fresh.ByteOrderMark.size());
  *FContent = std::move(fresh);
  return *FContent;
}

void TIniFile::Save(Content& content) {
  const QByteArray bytes = content.Bytes();
  QSaveFile file(FFileName);
  file.setDirectWriteFallback(true);
  // The mode is set before commit(), so the new file does not take its place with wider
  // permissions first. A failure at any step ends in the exception.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
      !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !file.commit())
    throw Exception("Unable to write to " + FFileName);
  // Records the state after the program's own write, so the next read uses the cache instead of
  // loading the file again.
  content.FileStamp = StampOf(FFileName);
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
  const Content& content = Lines();
  const int line = content.Key(section, ident);
  return line < 0 ? defaultValue : ValueOfLine(content.Text(line));
}

QString TIniFile::ReadRawString(const QString& section, const QString& ident, const QString& defaultValue) const {
  const Content& content = Lines();
  const int line = content.Key(section, ident);
  return line < 0 ? defaultValue : RawValueOfLine(content.Text(line));
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  // Refreshes the cache first, so that changes others made on disk are kept when the whole file is
  // written back.
  Lines();
  Content& content = *FContent;
  // A line break would end the line early and turn the rest of the value
  // into lines of their own (new keys or sections).
  QString flat = value;
  flat.replace('\r', ' ').replace('\n', ' ');
  const QString line = ident + "=" + flat;
  // An existing key has its whole line replaced: the caller's spelling of the name is used, and
  // blanks around "=" are lost.
  const int existing = content.Key(section, ident);
  if (existing >= 0) {
    content.SetLine(existing, line);
  } else {
    auto [first, end] = content.Section(section);
    if (first < 0) {
      // Puts a blank line before the new section unless the file is empty or already ends with
      // one.
      if (content.LineCount() > 0 && !Trim(content.Text(content.LineCount() - 1)).isEmpty())
        content.InsertLine(content.LineCount(), QString());
      content.InsertLine(content.LineCount(), "[" + section + "]");
      content.InsertLine(content.LineCount(), line);
    } else {
      // Steps back over blank lines at the section's end, so the key joins the other keys. With a
      // header at 0, a key at 1, a blank at 2 and the next header at 3, the new line goes to 2.
      int insertAt = end;
      while (insertAt > first && Trim(content.Text(insertAt - 1)).isEmpty()) --insertAt;
      content.InsertLine(insertAt, line);
    }
  }
  Save(content);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
  // A missing key is passed on as empty text, which leaves the choice of the default to
  // StrToIntDef.
  return StrToIntDef(ReadString(section, ident, QString()), defaultValue);
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
  WriteString(section, ident, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSections() const {
  QStringList names;
  for (const Line& line : Lines().Lines) {
    const auto name = SectionName(line.Text);
    // Repeated headers are listed once, in the spelling of the first.
    if (name && IndexOfText(names, *name) < 0) names.append(*name);
  }
  return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  const Content& content = Lines();
  const auto [first, end] = content.Section(section);
  QStringList keys;
  for (int i = first; i >= 0 && i < end; ++i) {
    const auto key = KeyName(content.Text(i));
    if (key && IndexOfText(keys, *key) < 0) keys.append(*key);
  }
  return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
  QStringList items;
  // ReadString is virtual, so a derived class's reading of values applies here as well.
  for (const QString& key : ReadSection(section)) items.append(key + "=" + ReadString(section, key, QString()));
  return items;
}

bool TIniFile::SectionExists(const QString& section) const {
  // A header without any key below it counts as missing.
  return !ReadSection(section).isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
  return Lines().Key(section, ident) >= 0;
}
