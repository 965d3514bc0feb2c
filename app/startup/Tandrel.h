#pragma once
// This product: the class the program entry asks for the singleton.

#include "app/startup/Quenlat.h"

class TTandrel : public TQuenlat {
 public:
  // Builds the singleton on first use (a failed build ends with EAbort);
  // later calls return the same object.
  static TApp* Instance();
};
