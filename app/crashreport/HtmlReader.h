#pragma once
// Putting an HTML text into the browser control.

#include <QString>

class QTextBrowser;

// The text, trimmed, with "<html>" put in front unless it starts with it
// (exact case), becomes the browser's document. A text that would keep the
// layout busy (IsQuickToLayOut) is shown as plain text instead, after a
// line that says so.
void LoadHtml(QTextBrowser* ABrowser, const QString& AHtml);

// False for markup whose layout takes the text document far longer than
// its size suggests: tables inside tables grow the time exponentially, deep
// nesting, many elements, large cell spans and many style rules (each
// matched against every element) quadratically, and a long run of text
// without a blank has no place to break its line. One pass over the text,
// no parsing.
bool IsQuickToLayOut(const QString& AHtml);

// The line above an answer shown as plain text.
inline const QString AnswerAsTextNote =
    QStringLiteral("The answer is shown as text: its page is too complex to lay out.");
