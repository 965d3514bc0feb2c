/*
 * Goes through the destination table's unique indexes to see whether one covers the update key
 * alone, and from that, with the triggers and written columns, whether an insert that updates on a
 * duplicate can do the work.
 */
#include "transfer/write/KeyOfRows.h"

#include <memory>

#include "dbaccess/schema/TableInfo.h"
#include "dbaccess/side/DBDictionary.h"
#include "dbaccess/side/DBObjectFactory.h"
#include "platform/runtime/SysUtils.h"
#include "transfer/write/SqlCreator.h"

TKeyOfRows ReadKeyOfRows(TUniConnection& AConnection, const TSqlCreator& ACreator) {
  TKeyOfRows key;
  // The table's unique keys, written or not.
  TTableInfo indexes;
  const std::unique_ptr<TDBDictionary> dictionary = TDBObjectFactory::CreateDBDictionary(&AConnection);
  dictionary->GetIndexes(ACreator.Schema(), ACreator.Table(), indexes);
  int unique = 0;
  bool whole = false;
  for (int i = 0; i < indexes.IndexTypes.Count(); ++i) {
    if (indexes.IndexTypes.ValueFromIndex(i) != IndexTypeUnique) continue;
    // Counted before the key is compared, so a unique index on other columns counts too: the key's
    // index plus one such gives 2, and InOne stays false, since an insert could collide on the
    // other index.
    ++unique;
    const QString index = indexes.IndexTypes.Names(i);
    if (!SameText(indexes.IndexFields.Values(index), ACreator.UpdateKey())) continue;
    key.Unique = true;
    whole = whole || !ReadFlag(indexes.PrefixIndexes, index);
  }
  // The dictionary is asked about triggers and inserts only once the tests before them hold.
  key.InOne = key.Unique && whole && unique == 1 && !ACreator.GetUpdateOnDuplicateKeySql().isEmpty() &&
              !dictionary->FiresTriggers(ACreator.Schema(), ACreator.Table()) &&
              dictionary->InsertsOfAKeyThereOnlyUpdate(ACreator.Schema(), ACreator.Table(), ACreator.UpdateKey(),
                                                      ACreator.WrittenNames());
  return key;
}
