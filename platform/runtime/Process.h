#pragma once
// Texts quoted for /bin/sh.

#include <QString>

namespace Process {

// The inside of a double-quoted /bin/sh word: "$", "`", "\" and '"' get a
// backslash, so the shell reads the text back unchanged and expands nothing.
QString EscapeInDoubleQuotes(const QString& text);
// The text as one single-quoted /bin/sh word; a quote inside becomes '"'"',
// so the word holds no backslash at all.
QString SingleQuoted(const QString& text);

}  // namespace Process
