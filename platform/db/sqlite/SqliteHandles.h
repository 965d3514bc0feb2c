#pragma once
// Owners of the sqlite3 handles: one each, move-only, released once.

#include <sqlite3.h>

#include <utility>

class TSqliteDatabaseHandle {
 public:
  TSqliteDatabaseHandle() = default;
  explicit TSqliteDatabaseHandle(sqlite3* handle) : FHandle(handle) {}
  ~TSqliteDatabaseHandle() { Close(); }
  TSqliteDatabaseHandle(const TSqliteDatabaseHandle&) = delete;
  TSqliteDatabaseHandle& operator=(const TSqliteDatabaseHandle&) = delete;
  TSqliteDatabaseHandle(TSqliteDatabaseHandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  TSqliteDatabaseHandle& operator=(TSqliteDatabaseHandle&& other) noexcept {
    if (this != &other) {
      Close();
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }

  sqlite3* Get() const { return FHandle; }
  // Statements still open keep the file open until they are finalized.
  void Close() {
    if (FHandle) sqlite3_close_v2(std::exchange(FHandle, nullptr));
  }

 private:
  sqlite3* FHandle = nullptr;
};

class TSqliteStatementHandle {
 public:
  TSqliteStatementHandle() = default;
  explicit TSqliteStatementHandle(sqlite3_stmt* handle) : FHandle(handle) {}
  ~TSqliteStatementHandle() { Close(); }
  TSqliteStatementHandle(const TSqliteStatementHandle&) = delete;
  TSqliteStatementHandle& operator=(const TSqliteStatementHandle&) = delete;
  TSqliteStatementHandle(TSqliteStatementHandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  TSqliteStatementHandle& operator=(TSqliteStatementHandle&& other) noexcept {
    if (this != &other) {
      Close();
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }

  sqlite3_stmt* Get() const { return FHandle; }
  void Close() {
    if (FHandle) sqlite3_finalize(std::exchange(FHandle, nullptr));
  }

 private:
  sqlite3_stmt* FHandle = nullptr;
};
