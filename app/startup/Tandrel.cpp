#include "app/startup/Tandrel.h"

TApp* TTandrel::Instance() {
  if (!AppInstance) {
    auto app = std::make_unique<TTandrel>();
    TTandrel* built = app.get();
    // A failed step frees the half-built object, and with it what it
    // published, on the way out.
    built->AfterConstruction();
    AdoptInstance(std::move(app));
  }
  return AppInstance;
}
