#pragma once

#include <QColor>

enum class TTheme { Light, Dark };

// The kind of the application's palette; before ApplyTheme() that is the desktop's choice.
TTheme CurrentTheme();

// Gives the application its style and its light or dark palette.
void ApplyTheme(TTheme theme = CurrentTheme());

// Of what has failed, as the ground of a highlighted text.
QColor FailureColor();
