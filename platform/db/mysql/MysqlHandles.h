#pragma once
// Owners of the libmariadb handles: one each, move-only, released once.

#include <mysql.h>

#include <utility>

template <typename THandle, void (*Release)(THandle*)>
class TMysqlOwner {
 public:
  TMysqlOwner() = default;
  explicit TMysqlOwner(THandle* handle) : FHandle(handle) {}
  ~TMysqlOwner() { Close(); }
  TMysqlOwner(const TMysqlOwner&) = delete;
  TMysqlOwner& operator=(const TMysqlOwner&) = delete;
  TMysqlOwner(TMysqlOwner&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  TMysqlOwner& operator=(TMysqlOwner&& other) noexcept {
    if (this != &other) {
      Close();
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }

  THandle* Get() const { return FHandle; }
  // Hands the handle over, to be released by the caller.
  THandle* Take() { return std::exchange(FHandle, nullptr); }
  void Close() {
    if (FHandle) Release(std::exchange(FHandle, nullptr));
  }

 private:
  THandle* FHandle = nullptr;
};

namespace MysqlRelease {
inline void Connection(MYSQL* handle) { mysql_close(handle); }
inline void Statement(MYSQL_STMT* handle) { mysql_stmt_close(handle); }
inline void Result(MYSQL_RES* handle) { mysql_free_result(handle); }
}  // namespace MysqlRelease

using TMysqlHandle = TMysqlOwner<MYSQL, MysqlRelease::Connection>;
using TMysqlStatementHandle = TMysqlOwner<MYSQL_STMT, MysqlRelease::Statement>;
// Freeing a result that is still being read reads its remaining rows first.
using TMysqlResultHandle = TMysqlOwner<MYSQL_RES, MysqlRelease::Result>;
