#pragma once
// The data types of result columns and parameters. The names are the ones
// the program's classification rules and type maps use ("ftString",
// "ftLargeint", ...), in their customary order.

#include <QString>

enum TFieldType {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
  ftOraTimeStamp,
  ftOraInterval,
  ftLongWord,
  ftShortint,
  ftByte,
  ftExtended,
  ftConnection,
  ftParams,
  ftStream,
  ftTimeStampOffset,
  ftObject,
  ftSingle,
};

// The enumeration name ("ftString"); "ftUnknown" for a value out of range.
QString FieldTypeName(TFieldType type);

// Types whose values are bytes rather than text: read as text, each byte
// becomes the character of the same code (U+0000 to U+00FF), so no byte is
// lost on the way through a QString.
bool IsBinaryFieldType(TFieldType type);
