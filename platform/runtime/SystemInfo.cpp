/*
 * Answers questions about the system, the build, a file and a local port, each by a fresh query
 * with no state kept between calls. The file and port checks report a failed query as false
 * instead of raising.
 */
#include "platform/runtime/SystemInfo.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <arpa/inet.h>
#include <cerrno>
#include <elf.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace SystemInfo {

QString OSDescription() {
  return QSysInfo::prettyProductName() + " (" + QSysInfo::kernelType() + " " + QSysInfo::kernelVersion() +
         ", " + QSysInfo::currentCpuArchitecture() + ")";
}

QString ProgramArch() {
  const QString arch = QSysInfo::buildCpuArchitecture();
  return arch == "x86_64" ? QStringLiteral("x64") : arch;
}

bool Is64BitExecutable(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = file.read(sizeof(Elf64_Ehdr));
  if (header.size() < int(sizeof(Elf64_Ehdr)) || !header.startsWith(ELFMAG)) return false;
  Elf64_Ehdr ehdr;
  memcpy(&ehdr, header.constData(), sizeof ehdr);
  // ET_DYN has to count as well, because position-independent executables carry that type.
  const bool executable = ehdr.e_type == ET_EXEC || ehdr.e_type == ET_DYN;
#if defined(__x86_64__)
  const int machine = EM_X86_64;
#elif defined(__aarch64__)
  const int machine = EM_AARCH64;
#else
  // e_machine is unsigned, so -1 matches no file and the answer on other processors is false.
  const int machine = -1;
#endif
  return ehdr.e_ident[EI_CLASS] == ELFCLASS64 && executable && ehdr.e_machine == machine;
}

QString SystemLanguageName() {
  return QLocale::languageToString(QLocale::system().language());
}

QChar DecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  return point.isEmpty() ? QChar('.') : point.at(0);
}

bool IsLocalPortInUse(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(quint16(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A bind that fails for another reason, such as a missing privilege (EACCES), does not count as
  // taken. errno is read before close, which could overwrite it.
  const bool inUse = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                     errno == EADDRINUSE;
  ::close(fd);
  return inUse;
}

quint32 TickCount() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // The sum is made in 64 bits and only then cut: 5000000 seconds are 5000000000 ms and read as
  // 705032704.
  return quint32(quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u);
}

}  // namespace SystemInfo
