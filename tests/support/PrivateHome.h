#pragma once
// A home folder of its own for a test case or a benchmark run (header only,
// so that the benches share it without the test library): HOME, the XDG
// folders and so the documents folder point into a fresh temp folder while
// it lives, and programs started meanwhile inherit them. No test and no
// bench reads or writes a real user's files.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TPrivateHome {
 public:
  // AKeep: the folder stays after the run, to be looked at.
  explicit TPrivateHome(bool AKeep = false) : FDir(QDir::tempPath() + "/tandrel-home-XXXXXX") {
    FDir.setAutoRemove(!AKeep);
    const QByteArray home = QFile::encodeName(FDir.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
    qputenv("XDG_RUNTIME_DIR", home + "/.runtime");
    // The documents folder is then <home>/Documents.
    qunsetenv("XDG_DOCUMENTS_DIR");
    for (const char* folder : {"/.config", "/Documents", "/.runtime"}) QDir().mkpath(FDir.path() + folder);
    QFile::setPermissions(FDir.path() + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  TPrivateHome(const TPrivateHome&) = delete;
  TPrivateHome& operator=(const TPrivateHome&) = delete;

  QString Path() const { return FDir.path(); }
  bool IsValid() const { return FDir.isValid(); }

 private:
  QTemporaryDir FDir;
};
