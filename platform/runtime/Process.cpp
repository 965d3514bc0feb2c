#include "platform/runtime/Process.h"

#include <QProcess>

namespace Process {

QString RunCapture(const QString& command, const QString& dir) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  if (!dir.isEmpty()) process.setWorkingDirectory(dir);
  process.start("/bin/sh", {"-c", command});
  if (!process.waitForStarted(-1)) return {};
  QByteArray output;
  while (process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(-1);
    output += process.readAll();
  }
  output += process.readAll();
  return QString::fromUtf8(output);
}

}  // namespace Process

namespace Process {

QString EscapeInDoubleQuotes(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    if (c == '$' || c == '`' || c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

QString SingleQuoted(const QString& text) {
  QString quoted = text;
  quoted.replace('\'', QStringLiteral("'\"'\"'"));
  return '\'' + quoted + '\'';
}

}  // namespace Process
