#pragma once
// The application's one setting of its own: whether the "Start a task"
// launcher opens at start. Kept inverted in the registry as "NotShowLaunch"
// ("-1" or "0") under the product's key.

class TAppSettings {
 public:
  TAppSettings() = delete;

  // Reads the setting; a missing or unreadable value shows the launcher.
  // Called once at start-up.
  static void Load();
  static void Save();

  static inline bool ShowLaunch = true;
};
