#pragma once
// Where a form opens: called once its size is known (in its showEvent, or
// after an explicit resize).

class QWidget;

// The middle of the primary screen's free area.
void CenterOnScreen(QWidget* AForm);
// The middle of AAnchor's window; the screen's without an anchor.
void CenterOnWindow(QWidget* AForm, const QWidget* AAnchor);
// The window that opens AForm now: its parent's window when that is shown,
// else the modal window on top, else the active window (never AForm
// itself); null when there is none.
const QWidget* OpenerOf(const QWidget* AForm);
// From now on AForm opens over the window that opens it (OpenerOf; the
// middle of the screen when there is none), each time it is shown.
void PlaceOverOpener(QWidget* AForm);
