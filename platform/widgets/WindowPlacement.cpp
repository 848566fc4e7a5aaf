#include "platform/widgets/WindowPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// The frame that the window manager has given the window; none until it has framed it.
QMargins KnownFrameOf(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && window.isVisible() ? handle->frameMargins() : QMargins();
}

// Until the window manager has framed a window its frame is not known; that of another window is the best guess, and
// without one a title bar of two lines of text.
QMargins GuessedFrameOf(const QWidget& window) {
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && !KnownFrameOf(*other).isNull())
            return KnownFrameOf(*other);
    }
    const int side = 4;
    return {side, 2 * window.fontMetrics().height() + side, side, side};
}

// The frame that the window has or will have.
QMargins FrameOf(const QWidget& window) {
    const QMargins known = KnownFrameOf(window);
    return known.isNull() ? GuessedFrameOf(window) : known;
}

// The start of a span of that length within the room, or the room's start when it does not fit.
int Within(int start, int length, int roomStart, int roomLength) {
    return std::max(roomStart, std::min(start, roomStart + roomLength - length));
}

}  // namespace

void KeepInsideScreen(QWidget& window, QSize wanted) {
    if (!window.isWindow() || window.isMaximized() || window.isFullScreen())
        return;
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins known = KnownFrameOf(window);
    const QMargins frame = FrameOf(window);
    const QSize most = room.size().shrunkBy(frame);
    const QSize size = (wanted.isValid() ? wanted : window.size()).boundedTo(most).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);

    const QPoint inset(frame.left(), frame.top());
    const QRect outer(window.geometry().topLeft() - inset, size.grownBy(frame));
    const QPoint corner(Within(outer.left(), outer.width(), room.left(), room.width()),
                        Within(outer.top(), outer.height(), room.top(), room.height()));
    if (corner == outer.topLeft())
        return;
    // Where a window manager puts a window that has been given a position before it framed the window is its own
    // choice: some take it for the corner of the frame, others for that of the window.
    if (known.isNull())
        window.setGeometry(QRect(corner + inset, size));
    else
        window.windowHandle()->setFramePosition(corner);
}

QSize RoomOnScreen(const QWidget& window) {
    // A window that has just been placed may not have been moved to the screen of its place yet.
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen)
        screen = window.screen();
    return screen ? screen->availableGeometry().size().shrunkBy(FrameOf(window)) : QSize();
}
