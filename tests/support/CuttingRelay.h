#pragma once
// A relay on 127.0.0.1 between the program and a MySQL server that passes
// every byte through and watches the client's commands: once the server has
// answered the client's Nth write statement (an INSERT, UPDATE or REPLACE
// sent as text, or a run of one prepared), or its Nth COMMIT, it drops that
// connection without passing the answer on. The statement ran on the
// server, but the program never learns how: the outcome a lost connection
// hides. Connections made after the cut
// pass through untouched. It runs on a thread of its own, so the test may
// block while a run goes on.

#include <atomic>
#include <thread>

class TCuttingRelay {
 public:
  enum class TCounted { Writes, Commits };

  TCuttingRelay(int AServerPort, int ACutAfterStatement, TCounted ACounted = TCounted::Writes);
  ~TCuttingRelay();
  TCuttingRelay(const TCuttingRelay&) = delete;
  TCuttingRelay& operator=(const TCuttingRelay&) = delete;

  // Where clients connect.
  int Port() const { return FPort; }
  // A connection was cut.
  bool Cut() const { return FCut; }

 private:
  void Run();

  int FServerPort;
  int FCutAfter;
  TCounted FCounted;
  int FListener = -1;
  int FPort = 0;
  int FWakeRead = -1, FWakeWrite = -1;
  std::atomic<bool> FCut{false};
  std::thread FThread;
};
