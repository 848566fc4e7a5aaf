#include "platform/widgets/WindowPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Until the window manager has framed a window its frame is not known; that of another window is the best guess, and
// without one a title bar of two lines of text.
QMargins FrameOf(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->windowHandle() &&
            !other->windowHandle()->frameMargins().isNull())
            return other->windowHandle()->frameMargins();
    }
    const int side = 4;
    return {side, 2 * window.fontMetrics().height() + side, side, side};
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
    const QMargins frame = FrameOf(window);
    const QSize most = room.size().shrunkBy(frame);
    const QSize size = (wanted.isValid() ? wanted : window.size()).boundedTo(most).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);

    const QRect client = window.geometry();
    const QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()), size.grownBy(frame));
    const QPoint corner(Within(outer.left(), outer.width(), room.left(), room.width()),
                        Within(outer.top(), outer.height(), room.top(), room.height()));
    if (corner != outer.topLeft())
        window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size));
}
