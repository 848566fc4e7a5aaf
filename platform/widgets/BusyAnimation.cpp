#include "platform/widgets/BusyAnimation.h"

#include <QPainter>

TBusyAnimation::TBusyAnimation(QWidget* parent) : QWidget(parent) {
    setFixedSize(32, 32);
    angle_.setStartValue(360);
    angle_.setEndValue(0);
    angle_.setDuration(1000);
    angle_.setLoopCount(-1);
    connect(&angle_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void TBusyAnimation::paintEvent(QPaintEvent*) {
    constexpr int kStepsPerDegree = 16;
    constexpr double kThickness = 3.5;
    const QRectF ring = QRectF(rect()).adjusted(kThickness, kThickness, -kThickness, -kThickness);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().mid(), kThickness));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette().highlight(), kThickness, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, angle_.currentValue().toInt() * kStepsPerDegree, 100 * kStepsPerDegree);
}
