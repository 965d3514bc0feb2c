#pragma once
// Where a reader's rejected rows go by name: the folder of rejected-rows
// files and the name of a table source's file.

#include <QString>

// "<Documents>/Tandrel", created when missing.
QString BadFileFolder();
// A name that stays one file-name part: no folder can be climbed or entered
// ("/" and "\" become "_", ".." becomes "__").
QString SafeFileNamePart(const QString& AName);

// The rejected-rows file of a table source:
// "<Documents>/Tandrel/<table name in lower case>_bad.csv", the folder
// created when missing. Path separators ("/", "\") and ".." in the table
// name become "_", so the file always lies in that folder.
QString TableBadFileName(const QString& ATableName);
