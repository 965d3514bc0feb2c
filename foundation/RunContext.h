#pragma once
// What the application layer tells the layers below it about the run: whether
// it runs with its windows, and how the errors collected during a GUI run are
// reported at its end. The application sets both at start-up; until then a
// run counts as a command-line run and reports nothing.

#include <QString>
#include <functional>

namespace RunContext {

bool IsGUI();
void SetIsGUI(bool AValue);

using TErrorReporter = std::function<void(const QString& AMessage)>;
using TErrorForgetter = std::function<void()>;
// Reports the error lines collected so far with AMessage and clears them;
// nothing when no reporter is installed or nothing was collected.
void ReportIfErrors(const QString& AMessage);
// Clears the error lines collected so far unreported: what they say was
// shown to the user already.
void ForgetErrors();
// An empty reporter removes the one installed.
void SetErrorReporter(TErrorReporter AReporter, TErrorForgetter AForgetter = {});

}  // namespace RunContext
