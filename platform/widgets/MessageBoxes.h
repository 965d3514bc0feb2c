#pragma once
// The program's plain message boxes, titled with the application's name,
// over the active window, the text shown as it is (a path may hold "<").

#include <QString>

// An information box with OK.
void ShowMessageBox(const QString& AText);
// A question with Yes and No; true for Yes.
bool AskYesNo(const QString& AText);
// A confirmation with OK and Cancel; true for OK.
bool AskOkCancel(const QString& AText);
