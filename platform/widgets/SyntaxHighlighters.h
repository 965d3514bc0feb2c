#pragma once
// Highlighting for the text editors: SQL, XML, JavaScript (and JSON), INI
// and shell/batch scripts, each a QSyntaxHighlighter that colours keywords,
// literals and comments. A highlighter made with a QTextDocument as parent
// works on it at once; one made with another parent waits for setDocument.
// Also the fixed-width font that every code editor uses.

#include <QFont>

class QObject;
class QSyntaxHighlighter;

// Courier New where the system has it, else the system's fixed font.
QFont FixedPitchFont();

QSyntaxHighlighter* NewSqlHighlighter(QObject* AParent);
QSyntaxHighlighter* NewXmlHighlighter(QObject* AParent);
QSyntaxHighlighter* NewJavaScriptHighlighter(QObject* AParent);
QSyntaxHighlighter* NewIniHighlighter(QObject* AParent);
QSyntaxHighlighter* NewBatchHighlighter(QObject* AParent);
