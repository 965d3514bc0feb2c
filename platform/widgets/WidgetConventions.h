#pragma once
// What the program's windows do alike beyond Qt's own defaults, installed
// once for the application (the GUI road and the tests of its windows):
// - A screen reader hears a combo box by its label (its accessible name or
//   its buddy label), its value as the value; Qt's interface on Linux
//   names it by its value. An editable combo's text inside carries the
//   same name.
// - Return or Enter on a focused tool button presses it, as they press a
//   focused push button, instead of the dialog's default button.

void InstallWidgetConventions();
