#pragma once

#include <optional>

#include <QWidget>

// A small window inside another widget, which is moved by its caption and sized by its edges.
class TvqDataSourceControlBase : public QWidget {
public:
    static constexpr int kCornerRadius = 6;

    explicit TvqDataSourceControlBase(QWidget* parent);

    QRect GetCaptionRect() const;

protected:
    static constexpr int kFrameWidth = 3;

    // What lies inside the frame, below the caption.
    QRect ClientRect() const;
    // The caption and the bottom edge.
    int NonClientHeight() const { return GetCaptionRect().height() + 2 * kFrameWidth; }
    void PaintFrame(QPainter& painter, const QColor& clientColor, bool active) const;
    // Where the top left corner goes when the user takes it to the given place.
    virtual QPoint AdjustPosition(QPoint position) const = 0;
    virtual void TrackingEnded() = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct TTracking {
        Qt::Edges Edges;  // none while the window is moved
        QPoint Start;
        QRect Bounds;
    };

    Qt::Edges EdgesAt(QPoint point) const;
    QRect TrackedBounds(QPoint offset) const;

    std::optional<TTracking> tracking_;
};
