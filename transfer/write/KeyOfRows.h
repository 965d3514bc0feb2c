#pragma once
// What the destination's indexes say of the update key of Update and
// Upsert rows, as the server compares keys: whether a row's key finds one
// row at most, and whether one INSERT ... ON DUPLICATE KEY UPDATE does
// exactly what an UPDATE by the key and, where that matched no row, an
// INSERT do. A unique index that holds the key by a prefix (UNIQUE (k(3)))
// still finds one row by the whole key, but the server takes two keys of
// one prefix for one: an INSERT of the one refused as a duplicate of the
// other would update the other's row.

class TSqlCreator;
class TUniConnection;

struct TKeyOfRows {
  // A unique index of the key column alone, whole or by a prefix.
  bool Unique = false;
  // The key is the table's one unique key, its index holds it whole, no
  // trigger runs and an insert tried for a row of a key there does no more
  // than update it (TDBDictionary::InsertsOfAKeyThereOnlyUpdate).
  bool InOne = false;
};

// Raises the server's error.
TKeyOfRows ReadKeyOfRows(TUniConnection& AConnection, const TSqlCreator& ACreator);
