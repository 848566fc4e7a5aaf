/*
 * Carries out a drag inside one window by filtering the mouse events of the source's surface. A
 * left press stores its point, a move beyond the threshold asks OnStart and creates the label, and
 * further moves look for a target under the pointer. The label's existence is what marks a drag as
 * running, and End() takes every path back to the idle state.
 */
#include "querybuilder/component/widgets/Dragging.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "platform/widgets/Guard.h"

namespace {

// Pixels along either axis.
constexpr int kDragThreshold = 4;

// A move by (4, -4) is still a click; (5, 0) starts a drag.
bool LeavesThreshold(QPoint move) {
    return std::max(std::abs(move.x()), std::abs(move.y())) > kDragThreshold;
}

IvqDropTarget* AsTarget(QWidget* widget) {
    return dynamic_cast<IvqDropTarget*>(widget);
}

}  // namespace

TvqDragSource::TvqDragSource(QWidget& control, QWidget& surface)
    : QObject(&control), control_(control), surface_(surface) {
    surface.installEventFilter(this);
}

TvqDragSource::~TvqDragSource() {
    if (label_) {
        label_->deleteLater();
        QApplication::restoreOverrideCursor();
    }
}

// While a drag lasts this also sees the events of the whole application, for the sake of Escape.
bool TvqDragSource::eventFilter(QObject* watched, QEvent* event) {
    if (label_ && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            End();
        // Every key press is swallowed during a drag, not just Escape.
        return true;
    }
    if (watched != &surface_)
        return false;
    const auto mouse = [&]() -> const QMouseEvent& { return *static_cast<QMouseEvent*>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        End();
        if (mouse().button() == Qt::LeftButton)
            pressed_ = mouse().pos();
        break;
    case QEvent::MouseMove: return MouseMoved(mouse());
    case QEvent::MouseButtonRelease:
        if (label_)
            Guarded([&] { Drop(surface_.mapToGlobal(mouse().pos())); });
        // Drop() has normally ended the drag already, but may have failed before doing so; a
        // second End() does nothing more.
        End();
        break;
    case QEvent::Hide: End(); break;
    default: break;
    }
    return false;
}

// With the button down the control sees no moves, so that its selection stays on what is dragged.
bool TvqDragSource::MouseMoved(const QMouseEvent& event) {
    // A move without the left button means that its release never arrived here, so the drag is
    // given up.
    if (!event.buttons().testFlag(Qt::LeftButton)) {
        End();
        return false;
    }
    const bool done = Guarded([&] {
        // Taking the point out makes OnStart run once per press: after a refusal, further moves do
        // not ask again.
        if (pressed_ && LeavesThreshold(event.pos() - *pressed_))
            Start(*std::exchange(pressed_, {}));
        if (label_)
            Track(surface_.mapToGlobal(event.pos()));
    });
    if (!done)
        End();
    return true;
}

void TvqDragSource::Start(QPoint pressed) {
    const std::optional<QString> text = OnStart(pressed);
    if (!text)
        return;
    label_ = new QLabel(*text, control_.window());
    label_->setTextFormat(Qt::PlainText);
    // Besides passing the mouse through, this makes childAt() in Track() skip the label.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setAutoFillBackground(true);
    label_->setBackgroundRole(QPalette::ToolTipBase);
    label_->setFrameShape(QFrame::StyledPanel);
    label_->setContentsMargins(6, 3, 6, 3);
    label_->adjustSize();
    label_->setVisible(!text->isEmpty());
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    qApp->installEventFilter(this);
}

bool TvqDragSource::Track(QPoint point) {
    QWidget& window = *control_.window();
    label_->move(window.mapFromGlobal(point) + QPoint(14, 12));
    QWidget* target = window.childAt(window.mapFromGlobal(point));
    // Climbs from the innermost widget to the first that accepts, so a target may refuse and leave
    // the drop to one around it.
    while (target && !(AsTarget(target) && AsTarget(target)->DragOver(control_, point)))
        target = target->parentWidget();
    SetTarget(target);
    QApplication::changeOverrideCursor(target ? Qt::DragMoveCursor : Qt::ClosedHandCursor);
    if (OnTrack)
        OnTrack(point);
    return target != nullptr;
}

void TvqDragSource::Drop(QPoint point) {
    IvqDropTarget* const target = Track(point) ? AsTarget(target_) : nullptr;
    // The target is fetched first because End() clears target_. Ending before DragDrop() means
    // that the cursor and filter are already restored whatever the drop does.
    End();
    if (target)
        target->DragDrop(control_, point);
}

void TvqDragSource::SetTarget(QWidget* target) {
    if (target_ && target_ != target)
        AsTarget(target_)->DragLeave();
    target_ = target;
}

void TvqDragSource::End() {
    pressed_.reset();
    if (!label_)
        return;
    label_->hide();
    std::exchange(label_, nullptr)->deleteLater();
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    SetTarget(nullptr);
    if (OnTrack)
        OnTrack({});
}
