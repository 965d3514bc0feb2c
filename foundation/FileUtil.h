#pragma once
// Text files and folders.

#include <QString>

// "" when the file can be written, else the error text. An existing file is
// opened for appending and left as it was; a file that did not exist is
// created and removed again.
QString GetFileWriteError(const QString& fileName);
// The whole file with its lines joined by CR LF, the last one too.
QString ReadTextFromFile(const QString& fileName);
// The name without its extension (from the last "." of the file-name part).
QString RemoveFileExtension(const QString& name);
// The file-name part of a path without folder and extension.
QString ExtractFileBaseName(const QString& path);
// Creates each missing folder level of the path from the first level down.
// Failures are not reported here: the later file operation reports them.
void CreateNestedDirs(const QString& path);
// A file name that came from outside (a web address, a server, an item
// name) made safe to put in a folder: every "/", "\" and control character
// becomes "_", and so does every "..", so the name can neither climb out of
// the folder nor name another one. An empty name becomes "_".
QString HarmlessFileName(const QString& name);
// AFolder + "/" + the harmless form of AName.
QString JoinFileToFolder(const QString& folder, const QString& name);
