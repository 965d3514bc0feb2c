/*
 * Writes single lines to text files and reads whole files into lines, on descriptors that are
 * opened and closed within each call. Both writers hand their finished bytes to WriteAll and
 * differ only in the open flags; ReadLines gathers all bytes first, then decodes, then splits.
 */
#include "platform/runtime/TextFile.h"

#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/runtime/Exception.h"

namespace TextFile {

namespace {

// POSIX calls, so that the error raised carries errno.
void WriteAll(const QString& fileName, int flags, const QByteArray& bytes) {
  const QByteArray path = fileName.toLocal8Bit();
  const int fd = ::open(path.constData(), flags | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) throw Exception::FromErrno("Cannot open file \"" + fileName + "\"", errno);
  qsizetype done = 0;
  // write may take fewer bytes than offered, so the loop goes on from done; a call interrupted by
  // a signal (EINTR) is repeated.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close may change errno.
      const int error = errno;
      ::close(fd);
      throw Exception::FromErrno("Cannot write file \"" + fileName + "\"", error);
    }
    done += n;
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (::close(fd) != 0) throw Exception::FromErrno("Cannot close file \"" + fileName + "\"", errno);
}

}  // namespace

void AppendLine(const QString& fileName, const QString& text) {
  WriteAll(fileName, O_CREAT | O_APPEND, text.toUtf8() + "\r\n");
}

void WriteLine(const QString& fileName, const QString& text) {
  WriteAll(fileName, O_CREAT | O_TRUNC, text.toUtf8() + "\r\n");
}

QStringList ReadLines(const QString& fileName) {
  const QByteArray path = fileName.toLocal8Bit();
  const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Exception::FromErrno("Cannot open file \"" + fileName + "\"", errno);
  QByteArray bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw Exception::FromErrno("Cannot read file \"" + fileName + "\"", error);
    }
    if (n == 0) break;
    // Decoding waits for the whole file, because a character of several bytes may straddle two
    // reads.
    bytes.append(buffer, n);
  }
  ::close(fd);

  QString text;
  if (bytes.startsWith("\xFF\xFE")) text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
  else if (bytes.startsWith("\xFE\xFF")) text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
  else if (bytes.startsWith("\xEF\xBB\xBF")) text = QString::fromUtf8(bytes.mid(3));
  else text = QString::fromUtf8(bytes);

  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c != '\r' && c != '\n') continue;
    lines.append(text.mid(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  // Only a last line without a line end is added here. A file that finishes with CR LF gets no
  // extra empty line, while an empty line in the middle is kept as "".
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

}  // namespace TextFile
