#pragma once
// A relay on 127.0.0.1 between the program and a MySQL server that passes
// every byte through and watches the client's commands, and strikes at the
// client's Nth write statement (an INSERT, UPDATE or REPLACE sent as text,
// or a run of one prepared) or its Nth COMMIT:
// - Cut: once the server has answered it, the relay drops that connection
//   without passing the answer on. The statement ran on the server, but the
//   program never learns how: the outcome a lost connection hides.
//   Connections made after the cut pass through untouched.
// - StallConnection: the statement goes nowhere, and from then on nothing
//   more passes on that connection either way, its sockets kept open: a
//   route that forgot the connection (a NAT time-out). New connections pass.
// - StallAll: the same for every connection, those made later included
//   (they are taken in but never reach the server): a cable pulled, a host
//   gone without closing.
// Stall strikes the same way at once, without waiting for a statement. A
// minute after a stall the stalled connections are closed: a wait that
// never ends fails its test instead of hanging it. Like a pool behind a
// balancer, the relay may send the connections made after it struck to
// another server (SendLaterConnectionsTo).
// It runs on a thread of its own, so the test may block while a run goes on.

#include <atomic>
#include <thread>

class TCuttingRelay {
 public:
  enum class TCounted { Writes, Commits };
  enum class TFault { Cut, StallConnection, StallAll };

  TCuttingRelay(int AServerPort, int ACutAfterStatement, TCounted ACounted = TCounted::Writes,
                TFault AFault = TFault::Cut);
  ~TCuttingRelay();
  TCuttingRelay(const TCuttingRelay&) = delete;
  TCuttingRelay& operator=(const TCuttingRelay&) = delete;

  // Where clients connect.
  int Port() const { return FPort; }
  // A connection was cut.
  bool Cut() const { return FCut; }
  // The relay stopped forwarding.
  bool Stalled() const { return FStalled; }
  // From now on nothing passes on the connections open now
  // (StallConnection), or on any connection (StallAll).
  void Stall(TFault AFault);
  // Once it struck, new connections go to the server at AServerPort.
  void SendLaterConnectionsTo(int AServerPort) { FLaterServerPort = AServerPort; }

 private:
  void Run();
  void Strike();

  std::atomic<int> FServerPort;
  std::atomic<int> FLaterServerPort{0};
  int FCutAfter;
  TCounted FCounted;
  TFault FFault;
  int FListener = -1;
  int FPort = 0;
  int FWakeRead = -1, FWakeWrite = -1;
  std::atomic<bool> FCut{false};
  std::atomic<bool> FStalled{false};
  std::atomic<bool> FAllStalled{false};  // new connections included
  std::atomic<int> FStalls{0};           // Stall calls: the connections open then stall
  std::thread FThread;
};
