#pragma once

#include <QIcon>

// The drawing of a set operator as written, letter case ignored; a null icon for any other text.
QIcon GetSetOperatorBitmap(const QString& text);
