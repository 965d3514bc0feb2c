#pragma once
// Screenshots for the crash report: the active window, kept as one JPEG file
// that each new screenshot replaces.

#include <QString>

// <application data>/Tandrel/screenshot.jpg.
QString ScreenshotFileName();
// The file of the last screenshot; empty when none was taken, or the last
// one could not be saved.
QString ScreenshotPath();
// Takes the active window's picture into ScreenshotFileName; while none is
// active, the main window's (or another shown window's); with no window at
// all (the command-line road) no screenshot is taken.
void CaptureActiveForm();
