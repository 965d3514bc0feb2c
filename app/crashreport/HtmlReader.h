#pragma once
// Putting an HTML text into the browser control.

#include <QString>

class QTextBrowser;

// The text, trimmed, with "<html>" put in front unless it starts with it
// (exact case), becomes the browser's document.
void LoadHtml(QTextBrowser* ABrowser, const QString& AHtml);
