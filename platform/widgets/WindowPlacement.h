#pragma once

#include <QSize>

class QWidget;

// Keeps a window, frame and all, within the part of its screen that the desktop leaves to windows: a window larger
// than that shrinks, down to its minimum size, and one that lies outside moves in, its title bar first, so that it can
// always be moved. Called when a window is shown, and again, with the size it wanted then, once the window manager has
// framed it.
void KeepInsideScreen(QWidget& window, QSize wanted = {});
// The largest size of the window, without its frame, that KeepInsideScreen leaves it; invalid without a screen.
QSize RoomOnScreen(const QWidget& window);
