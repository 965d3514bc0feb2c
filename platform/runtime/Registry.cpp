/*
 * Keeps a registry of keys and typed values in one text file. A TRegistry object holds only the
 * current path and a read-only flag; each call loads the whole store anew. Queries go through
 * Read() under the process mutex, while changes go through Modify(), which adds a lock file and
 * saves the store before returning. OpenKey() or OpenKeyReadOnly() must succeed before values can
 * be read or written, but KeyExists() and DeleteKey() take full paths and need no open key.
 */
#include "platform/runtime/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <deque>
#include <optional>
#include <vector>

#include "platform/runtime/Exception.h"
#include "platform/runtime/KnownFolders.h"
#include "platform/runtime/SysUtils.h"

namespace {

// IsDWord decides which field counts: Number when set, Text otherwise.
struct RegValue {
  QString Name;
  bool IsDWord = false;
  QString Text;
  quint32 Number = 0;
};

struct RegKey {
  QString Path;
  std::vector<RegValue> Values;

  RegValue* Find(const QString& name) {
    for (RegValue& v : Values)
      if (SameText(v.Name, name)) return &v;
    return nullptr;
  }
};

// The whole store: keys in file order. Small enough to read per call.
struct RegStore {
  std::deque<RegKey> Keys;  // a deque keeps references stable while keys are added

  RegKey* Find(const QString& path) {
    for (RegKey& k : Keys)
      if (SameText(k.Path, path)) return &k;
    return nullptr;
  }
  RegKey& Ensure(const QString& path) {
    // Parents exist whenever a child does.
    const int cut = path.lastIndexOf('\\');
    // For "A\B\C" this adds "A", then "A\B", then the key itself. GetKeyNames() relies on it,
    // because it lists only keys that have an entry of their own.
    if (cut > 0) Ensure(path.left(cut));
    if (RegKey* k = Find(path)) return *k;
    Keys.push_back(RegKey{path, {}});
    return Keys.back();
  }
};

// Line breaks are escaped so that each entry stays on one line. Names also escape "=", which would
// otherwise end the name early: a=b is stored as a\=b.
QString Escape(const QString& text, bool isName) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (isName && c == '=') out += "\\=";
    else if (isName && c == ']') out += "\\]";
    else out += c;
  }
  return out;
}

QString Unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A lone backslash at the very end stands for itself. Pairs are read from left to right, so an
    // escaped backslash followed by "n" does not turn into a line break.
    if (text.at(i) != '\\' || i + 1 == text.size()) {
      out += text.at(i);
      continue;
    }
    const QChar next = text.at(++i);
    out += next == 'n' ? QChar('\n') : next == 'r' ? QChar('\r') : next;
  }
  return out;
}

// The position of the first "=" not escaped by a backslash.
qsizetype NameEnd(const QString& line) {
  for (qsizetype i = 0; i < line.size(); ++i) {
    // Skips the escaped character as well: in a\=b=sz:1 the result is 4, not 2.
    if (line.at(i) == '\\') ++i;
    else if (line.at(i) == '=') return i;
  }
  return -1;
}

// Only a backslash separates keys: a key name may hold "/" (a saved logon
// is named by its connection key, and file paths here are written with "/").
QString NormalizePath(QString key) {
  while (key.startsWith('\\')) key.remove(0, 1);
  while (key.endsWith('\\')) key.chop(1);
  return key;
}

QMutex StoreMutex;  // the update check uses the registry from its own thread

RegStore Load() {
  RegStore store;
  QFile file(TRegistry::StorePath());
  if (!file.open(QIODevice::ReadOnly)) return store;
  RegKey* current = nullptr;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    QString line = QString::fromUtf8(raw);
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      // Ensure() merges repeated headers and adds missing parents. The pointer stays valid because
      // the next header sets it anew and the deque does not move its keys.
      current = &store.Ensure(Unescape(line.mid(1, line.size() - 2)));
      continue;
    }
    const qsizetype eq = NameEnd(line);
    // Entries before the first header and lines without a free "=" are dropped, and the next save
    // leaves them out.
    if (!current || eq < 0) continue;
    RegValue value;
    value.Name = Unescape(line.left(eq));
    const QString data = line.mid(eq + 1);
    if (data.startsWith("dword:")) {
      value.IsDWord = true;
      value.Number = data.mid(6).toUInt(nullptr, 16);
    } else {
      // The "sz:" prefix is optional on reading; data without a known prefix is text.
      value.Text = Unescape(data.mid(data.startsWith("sz:") ? 3 : 0));
    }
    // When a name is repeated within a key, the last entry wins.
    if (RegValue* existing = current->Find(value.Name)) *existing = value;
    else current->Values.push_back(value);
  }
  return store;
}

void Save(const RegStore& store) {
  QByteArray bytes;
  for (const RegKey& key : store.Keys) {
    bytes += "[" + Escape(key.Path, true).toUtf8() + "]\r\n";
    for (const RegValue& v : key.Values) {
      bytes += Escape(v.Name, true).toUtf8() + "=";
      // Numbers are written as eight hex digits: 255 becomes dword:000000ff.
      bytes += v.IsDWord ? "dword:" + QByteArray::number(v.Number, 16).rightJustified(8, '0')
                         : "sz:" + Escape(v.Text, false).toUtf8();
      bytes += "\r\n";
    }
    bytes += "\r\n";
  }
  const QString path = TRegistry::StorePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
      !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner) || !file.commit())
    throw Exception("Failed to write the registry file \"" + path + "\": " + file.errorString());
}

// Runs a change of the store under the process mutex and the lock file.
template <typename Change>
auto Modify(Change change) {
  // The mutex is not recursive, so a change must not call TRegistry methods that lock it again.
  // Callers do their existence checks before Modify() for this reason.
  QMutexLocker guard(&StoreMutex);
  const QString path = TRegistry::StorePath();
  // The lock file lies beside the store, so the folder must exist before locking.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QLockFile lock(path + ".lock");
  lock.setStaleLockTime(10000);
  lock.lock();
  // Loading happens under the lock, so that changes another process saved just before are not
  // overwritten.
  RegStore store = Load();
  auto result = change(store);
  Save(store);
  return result;
}

template <typename Query>
auto Read(Query query) {
  // Takes no lock file: Save() replaces the store by rename, so a reader gets the old or the new
  // one whole. Results must be copies, since the store is gone on return.
  QMutexLocker guard(&StoreMutex);
  RegStore store = Load();
  return query(store);
}

Exception InvalidType(const QString& name) {
  return Exception("Invalid data type for '" + name + "'");
}

}  // namespace

TRegistry::TRegistry() = default;
TRegistry::~TRegistry() = default;

QString TRegistry::StorePath() {
  return KnownFolders::AppData() + "/Korvanta/registry.ini";
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
  const QString path = NormalizePath(key);
  // The empty path is refused because an empty FCurrentPath means that no key is open. A failed
  // call leaves the previous key open.
  if (path.isEmpty()) return false;
  if (!KeyExists(path)) {
    if (!canCreate) return false;
    // Modify() stores and returns the result, so the change has to return a value even though it
    // is ignored here.
    Modify([&](RegStore& store) { return &store.Ensure(path) != nullptr; });
  }
  FCurrentPath = path;
  FReadOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
  if (!OpenKey(key, false)) return false;
  // Must follow OpenKey(), which clears the flag.
  FReadOnly = true;
  return true;
}

bool TRegistry::KeyExists(const QString& key) const {
  const QString path = NormalizePath(key);
  return Read([&](RegStore& store) { return store.Find(path) != nullptr; });
}

bool TRegistry::DeleteKey(const QString& key) {
  const QString path = NormalizePath(key);
  if (!KeyExists(path)) return false;
  return Modify([&](RegStore& store) {
    std::erase_if(store.Keys, [&](const RegKey& k) {
      // The added backslash limits the match to subkeys: deleting "A\B" removes "A\B\C" but leaves
      // "A\BC".
      return SameText(k.Path, path) || k.Path.startsWith(path + "\\", Qt::CaseInsensitive);
    });
    return true;
  });
}

QStringList TRegistry::GetKeyNames() const {
  if (FCurrentPath.isEmpty()) return {};
  return Read([&](RegStore& store) {
    QStringList names;
    const QString prefix = FCurrentPath + "\\";
    for (const RegKey& k : store.Keys) {
      if (!k.Path.startsWith(prefix, Qt::CaseInsensitive)) continue;
      const QString rest = k.Path.mid(prefix.size());
      // Keeps direct children only: under "A", the key "A\B" gives "B", while "A\B\C" leaves "B\C"
      // and is skipped.
      if (!rest.isEmpty() && !rest.contains('\\')) names.append(rest);
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
  });
}

QStringList TRegistry::GetValueNames() const {
  if (FCurrentPath.isEmpty()) return {};
  return Read([&](RegStore& store) {
    QStringList names;
    if (RegKey* k = store.Find(FCurrentPath))
      for (const RegValue& v : k->Values) names.append(v.Name);
    return names;
  });
}

bool TRegistry::ValueExists(const QString& name) const {
  if (FCurrentPath.isEmpty()) return false;
  return Read([&](RegStore& store) {
    RegKey* k = store.Find(FCurrentPath);
    return k && k->Find(name);
  });
}

bool TRegistry::DeleteValue(const QString& name) {
  if (FCurrentPath.isEmpty() || FReadOnly || !ValueExists(name)) return false;
  return Modify([&](RegStore& store) {
    // The lock was released after ValueExists(), so the key may have gone meanwhile; Ensure() then
    // makes it again instead of failing.
    RegKey& k = store.Ensure(FCurrentPath);
    std::erase_if(k.Values, [&](const RegValue& v) { return SameText(v.Name, name); });
    return true;
  });
}

QString TRegistry::ReadString(const QString& name) const {
  if (FCurrentPath.isEmpty()) return {};
  const auto value = Read([&](RegStore& store) -> std::optional<RegValue> {
    RegKey* k = store.Find(FCurrentPath);
    RegValue* v = k ? k->Find(name) : nullptr;
    return v ? std::optional<RegValue>(*v) : std::nullopt;
  });
  if (!value) return {};
  // A missing value reads as an empty string, but a number is refused rather than converted.
  if (value->IsDWord) throw InvalidType(name);
  return value->Text;
}

void TRegistry::WriteString(const QString& name, const QString& text) {
  if (FCurrentPath.isEmpty() || FReadOnly) throw Exception("Failed to set data for '" + name + "'");
  Modify([&](RegStore& store) {
    RegKey& k = store.Ensure(FCurrentPath);
    RegValue* v = k.Find(name);
    if (!v) {
      k.Values.push_back(RegValue{name, false, {}, 0});
      // Taken after push_back, which may move the values and invalidate earlier pointers.
      v = &k.Values.back();
    }
    // Writing text over a number changes the type; the old Number is left but no longer saved.
    v->IsDWord = false;
    v->Text = text;
    return true;
  });
}

int TRegistry::ReadInteger(const QString& name) const {
  const auto value = Read([&](RegStore& store) -> std::optional<RegValue> {
    RegKey* k = FCurrentPath.isEmpty() ? nullptr : store.Find(FCurrentPath);
    RegValue* v = k ? k->Find(name) : nullptr;
    return v ? std::optional<RegValue>(*v) : std::nullopt;
  });
  // Unlike ReadString(), a missing value throws here too, so callers must expect an exception or
  // check ValueExists() first.
  if (!value || !value->IsDWord) throw InvalidType(name);
  return int(value->Number);
}

void TRegistry::WriteInteger(const QString& name, int number) {
  if (FCurrentPath.isEmpty() || FReadOnly) throw Exception("Failed to set data for '" + name + "'");
  Modify([&](RegStore& store) {
    RegKey& k = store.Ensure(FCurrentPath);
    RegValue* v = k.Find(name);
    if (!v) {
      k.Values.push_back(RegValue{name, true, {}, 0});
      v = &k.Values.back();
    }
    v->IsDWord = true;
    v->Text.clear();
    // Negative numbers are stored as their 32-bit pattern: -1 becomes ffffffff, and ReadInteger()
    // turns it back into -1.
    v->Number = quint32(number);
    return true;
  });
}
