#pragma once
// A stand-in for the crontab program, first on PATH while it lives: "-l"
// prints a temp file (no file: "no crontab for <user>", exit 1) and "-"
// stores its input there, so no test reads or writes a real crontab.

#include <QDir>
#include <QFile>

#include "platform/runtime/Process.h"
#include "tests/support/TestEnv.h"

namespace CrontabTest {

class TFakeCrontab {
 public:
  TFakeCrontab() : FDir(TestEnv::NewTempDir()), FileName(FDir + "/crontab.txt"), FPath(qgetenv("PATH")) {
    const QString script = "#!/bin/sh\nfile=" + Process::SingleQuoted(FileName) +
                           "\ncase \"$1\" in\n"
                           "  -l) if [ -f \"$file\" ]; then cat \"$file\"; else echo \"no crontab for $(id -un)\" >&2; exit 1; fi ;;\n"
                           "  -) cat > \"$file\" ;;\n"
                           "  *) echo \"fake crontab: $*\" >&2; exit 2 ;;\n"
                           "esac\n";
    const QString program = TestEnv::WriteFile(FDir + "/crontab", script.toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(FDir) + ":" + FPath);
  }
  ~TFakeCrontab() { qputenv("PATH", FPath); }
  TFakeCrontab(const TFakeCrontab&) = delete;
  TFakeCrontab& operator=(const TFakeCrontab&) = delete;

  void Write(const QByteArray& AText) const { TestEnv::WriteFile(FileName, AText); }
  QByteArray Read() const { return TestEnv::ReadFile(FileName); }
  bool Exists() const { return QFile::exists(FileName); }

 private:
  QString FDir;

 public:
  // The user's crontab as the fake keeps it.
  const QString FileName;

 private:
  QByteArray FPath;
};

}  // namespace CrontabTest
