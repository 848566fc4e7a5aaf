#pragma once

#include <QComboBox>

// A list of the named X11 colours with their swatches. A colour without a name is added as "#RRGGBB".
class TColorBox : public QComboBox {
public:
    explicit TColorBox(QWidget* parent = nullptr);

    QColor Color() const { return currentData().value<QColor>(); }
    void SetColor(const QColor& color);

private:
    void AddColor(const QString& name, const QColor& color);
};
