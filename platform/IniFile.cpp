#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>
#include <sys/stat.h>

#include "platform/Exception.h"
#include "platform/SysUtils.h"

namespace {

enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

// What identifies one version of the file on disk.
struct Stamp {
  bool Exists = false;
  dev_t Device = 0;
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
  return Trim(trimmed.mid(1, close < 0 ? -1 : close - 1));
}

// The key name of a key line; nothing for blank lines, comments and headers.
std::optional<QString> KeyName(const QString& line) {
  const QString trimmed = Trim(line);
  if (trimmed.isEmpty() || IsComment(trimmed) || trimmed.startsWith('[')) return std::nullopt;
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
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return value;
}

}  // namespace

struct TIniFile::Content {
  Stamp FileStamp;
  Encoding TextEncoding = Encoding::Utf8;
  bool CrLf = true;
  QStringList Lines;

  // The line range [first, end) of a section's body; first == -1 when missing.
  std::pair<int, int> Section(const QString& section) const {
    for (int i = 0; i < Lines.size(); ++i) {
      const auto name = SectionName(Lines[i]);
      if (!name || !SameText(*name, section)) continue;
      int end = i + 1;
      while (end < Lines.size() && !SectionName(Lines[end])) ++end;
      return {i + 1, end};
    }
    return {-1, -1};
  }

  int Key(const QString& section, const QString& ident) const {
    const auto [first, end] = Section(section);
    for (int i = first; i >= 0 && i < end; ++i) {
      const auto key = KeyName(Lines[i]);
      if (key && SameText(*key, ident)) return i;
    }
    return -1;
  }
};

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName), FContent(std::make_unique<Content>()) {
  FContent->FileStamp.Size = -1;  // forces the first read
}

TIniFile::~TIniFile() = default;

const TIniFile::Content& TIniFile::Lines() const {
  const Stamp now = StampOf(FFileName);
  if (now == FContent->FileStamp) return *FContent;
  Content fresh;
  fresh.FileStamp = now;
  QFile file(FFileName);
  if (now.Exists && file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
      fresh.TextEncoding = Encoding::Utf16LE;
      text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
      fresh.TextEncoding = Encoding::Utf16BE;
      text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
      fresh.TextEncoding = Encoding::Utf8Bom;
      text = QString::fromUtf8(bytes.mid(3));
    } else {
      text = QString::fromUtf8(bytes);
    }
    fresh.CrLf = text.contains(QLatin1String("\r\n")) || !text.contains('\n');
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace('\r', '\n');
    fresh.Lines = text.split('\n');
    if (!fresh.Lines.isEmpty() && fresh.Lines.back().isEmpty()) fresh.Lines.removeLast();
  }
  *FContent = std::move(fresh);
  return *FContent;
}

void TIniFile::Save(Content& content) {
  const QString eol = content.CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QString text;
  for (const QString& line : content.Lines) text += line + eol;
  QByteArray bytes;
  switch (content.TextEncoding) {
    case Encoding::Utf8: bytes = text.toUtf8(); break;
    case Encoding::Utf8Bom: bytes = "\xEF\xBB\xBF" + text.toUtf8(); break;
    case Encoding::Utf16LE: bytes = "\xFF\xFE" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text)); break;
    case Encoding::Utf16BE: bytes = "\xFE\xFF" + QByteArray(QStringEncoder(QStringEncoder::Utf16BE).encode(text)); break;
  }
  QSaveFile file(FFileName);
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
      !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !file.commit())
    throw Exception("Unable to write to " + FFileName);
  content.FileStamp = StampOf(FFileName);
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const {
  const Content& content = Lines();
  const int line = content.Key(section, ident);
  return line < 0 ? defaultValue : ValueOfLine(content.Lines[line]);
}

QString TIniFile::ReadRawString(const QString& section, const QString& ident, const QString& defaultValue) const {
  const Content& content = Lines();
  const int line = content.Key(section, ident);
  return line < 0 ? defaultValue : RawValueOfLine(content.Lines[line]);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  Lines();
  Content& content = *FContent;
  // A line break would end the line early and turn the rest of the value
  // into lines of their own (new keys or sections).
  QString flat = value;
  flat.replace('\r', ' ').replace('\n', ' ');
  const QString line = ident + "=" + flat;
  const int existing = content.Key(section, ident);
  if (existing >= 0) {
    content.Lines[existing] = line;
  } else {
    auto [first, end] = content.Section(section);
    if (first < 0) {
      if (!content.Lines.isEmpty() && !Trim(content.Lines.back()).isEmpty()) content.Lines.append(QString());
      content.Lines.append("[" + section + "]");
      content.Lines.append(line);
    } else {
      int insertAt = end;
      while (insertAt > first && Trim(content.Lines[insertAt - 1]).isEmpty()) --insertAt;
      content.Lines.insert(insertAt, line);
    }
  }
  Save(content);
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const {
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
  for (const QString& line : Lines().Lines) {
    const auto name = SectionName(line);
    if (name && IndexOfText(names, *name) < 0) names.append(*name);
  }
  return names;
}

QStringList TIniFile::ReadSection(const QString& section) const {
  const Content& content = Lines();
  const auto [first, end] = content.Section(section);
  QStringList keys;
  for (int i = first; i >= 0 && i < end; ++i) {
    const auto key = KeyName(content.Lines[i]);
    if (key && IndexOfText(keys, *key) < 0) keys.append(*key);
  }
  return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
  QStringList items;
  for (const QString& key : ReadSection(section)) items.append(key + "=" + ReadString(section, key, QString()));
  return items;
}

bool TIniFile::SectionExists(const QString& section) const {
  return !ReadSection(section).isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const {
  return Lines().Key(section, ident) >= 0;
}

void TIniFile::DeleteKey(const QString& section, const QString& ident) {
  Lines();
  const int line = FContent->Key(section, ident);
  if (line < 0) return;
  FContent->Lines.removeAt(line);
  Save(*FContent);
}

void TIniFile::EraseSection(const QString& section) {
  Lines();
  const auto [first, end] = FContent->Section(section);
  if (first < 0) return;
  FContent->Lines.remove(first - 1, end - first + 1);
  Save(*FContent);
}
