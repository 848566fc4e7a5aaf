#include "platform/widgets/ColorBox.h"

#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>

namespace {

constexpr QSize kSwatchSize(22, 14);

// "lightsteelblue" reads "Light Steel Blue".
QString CaptionOf(QString name) {
    static const QRegularExpression wordEnd(
        "^(dark|deep|light|medium|pale)(?=.)|(?<=[a-z])(?<!^dark|^deep|^light|^medium|^pale)"
        "(?=(almond|blue|blush|brown|chiffon|cream|drab|gray|green|lace|pink|puff|red|rose|smoke|violet|whip|white|"
        "yellow)$)");
    QStringList words = name.replace(wordEnd, "\\1 ").split(' ');
    for (QString& word : words)
        word[0] = word[0].toUpper();
    return words.join(' ');
}

QIcon SwatchOf(const QColor& color) {
    QPixmap swatch;
    if (QPixmapCache::find("swatch" + color.name(), &swatch))
        return swatch;
    swatch = QPixmap(kSwatchSize * 2);
    swatch.setDevicePixelRatio(2);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF({}, kSwatchSize).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.end();
    QPixmapCache::insert("swatch" + color.name(), swatch);
    return swatch;
}

}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    setIconSize(kSwatchSize);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    setMaxVisibleItems(16);
    for (const QString& name : QColor::colorNames()) {
        if (name != "transparent" && !name.contains("grey"))
            AddColor(CaptionOf(name), QColor(name));
    }
    SetColor(Qt::black);
}

void TColorBox::SetColor(const QColor& color) {
    const QColor rgb(color.rgb());
    if (findData(rgb) < 0)
        AddColor(rgb.name().toUpper(), rgb);
    setCurrentIndex(findData(rgb));
}

void TColorBox::AddColor(const QString& name, const QColor& color) {
    addItem(SwatchOf(color), name, color);
}
