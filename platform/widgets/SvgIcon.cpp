#include "platform/widgets/SvgIcon.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"

namespace {

constexpr double kDisabledOpacity = 0.35;

class TSvgIconEngine : public QIconEngine {
public:
    TSvgIconEngine(QString name, QByteArray drawing) : name_(std::move(name)), drawing_(std::move(drawing)) {}

    QIconEngine* clone() const override { return new TSvgIconEngine(name_, drawing_); }
    QString iconName() override { return name_; }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QPalette::ColorRole role = mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::WindowText;
        const QString color = QApplication::palette().color(QPalette::Active, role).name();
        const QString key = Format("svg %s %dx%d %d %s", name_, size.width(), size.height(), int{mode}, color);
        QPixmap result;
        if (!size.isEmpty() && !QPixmapCache::find(key, &result)) {
            result = Render(size, color, mode == QIcon::Disabled ? kDisabledOpacity : 1);
            QPixmapCache::insert(key, result);
        }
        return result;
    }

private:
    QPixmap Render(const QSize& size, const QString& color, double opacity) const {
        QSvgRenderer renderer(QByteArray(drawing_).replace("currentColor", color.toLatin1()));
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, image.rect());
        // Fading the finished picture keeps overlapping strokes from showing through each other.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(image.rect(), QColor(0, 0, 0, qRound(opacity * 255)));
        painter.end();
        return QPixmap::fromImage(image);
    }

    QString name_;
    QByteArray drawing_;
};

}  // namespace

QIcon SvgIcon(const QString& name) {
    QFile file(":/icons/" + name + ".svg");
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format("Resource %s not found", name));
    return QIcon(new TSvgIconEngine(name, file.readAll()));
}
