#pragma once
// The reader of session, option and configuration files. Field maps, table
// maps and table lists are stored as single values of any length; the INI
// file class reads every value whole, so the reader adds no rule of its own.

#include "platform/runtime/IniFile.h"

class TMyIniFile : public TIniFile {
 public:
  using TIniFile::TIniFile;
};
