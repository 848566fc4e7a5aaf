#include "platform/widgets/Image.h"

#include <QPainter>

TImage::TImage(QIcon drawing, const QSize& size, QWidget* parent) : QWidget(parent), drawing_(std::move(drawing)) {
    setFixedSize(size);
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawing_.paint(&painter, rect());
}
