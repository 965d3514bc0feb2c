#pragma once
// The background colours the program's forms are given.

#include <QColor>

class QWidget;

// The light yellowish white of the program's dialogs.
inline const QColor CreamColor(255, 251, 240);

// The form's own background (not its edits and lists).
void SetFormColor(QWidget* AForm, const QColor& AColor);

// Black or white, whichever contrasts more with ABackground by relative
// luminance (pure blue takes white; a lightness value would say black).
QColor ReadableTextColor(const QColor& ABackground);
