#pragma once
// CREATE TABLE and CREATE INDEX per dialect: the base of the per-database
// table creators ("U<Type>TableCreator").

#include "platform/Object.h"

class TTableCreator : public TObject {
 public:
  ~TTableCreator() override = default;
};
