#pragma once
// Where a form opens: called once its size is known (in its showEvent, or
// after an explicit resize).

class QWidget;

// The middle of the primary screen's free area.
void CenterOnScreen(QWidget* AForm);
// The middle of AAnchor's window; the screen's without an anchor.
void CenterOnWindow(QWidget* AForm, const QWidget* AAnchor);
