#pragma once

#include <functional>
#include <optional>

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMouseEvent;

// A widget on which another control of the query builder can be dropped. The points are those of the screen.
class IvqDropTarget {
public:
    virtual ~IvqDropTarget() = default;

    virtual bool DragOver(QWidget& source, QPoint point) = 0;
    virtual void DragLeave() {}
    virtual void DragDrop(QWidget& source, QPoint point) = 0;
};

// Lets the user drag from a control to a drop target of the same window. Nothing here means anything to another
// program, so the desktop's drag protocol is left out.
class TvqDragSource : public QObject {
public:
    // The surface is the part of the control that gets the mouse events.
    TvqDragSource(QWidget& control, QWidget& surface);
    ~TvqDragSource() override;

    // Is given the pressed point of the surface. Answers with the text that goes with the pointer, or refuses.
    std::function<std::optional<QString>(QPoint)> OnStart;
    // Is given the pointer's place on the screen, and nothing when the drag ends.
    std::function<void(std::optional<QPoint>)> OnTrack;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool MouseMoved(const QMouseEvent& event);
    void Start(QPoint pressed);
    // Whether the target there accepts.
    bool Track(QPoint point);
    void Drop(QPoint point);
    void SetTarget(QWidget* target);
    void End();

    QWidget& control_;
    QWidget& surface_;
    std::optional<QPoint> pressed_;
    QPointer<QLabel> label_;  // exists while the drag lasts
    QPointer<QWidget> target_;
};
