#pragma once
// The few facts the main window needs about one database side.

#include <QString>

#include "platform/runtime/Object.h"

class TDBObjectFactory;

class TDBFacade : public TObject {
 public:
  // Not owned.
  void SetDBObjectFactory(TDBObjectFactory* AFactory) { FFactory = AFactory; }

  bool IsConnected() const;
  // Disconnects the side (the connection, then the tunnel); true when it is
  // no longer connected.
  bool Logoff();
  // The side's connection key.
  QString Description() const;

 private:
  TDBObjectFactory* FFactory = nullptr;
};
