/*
 * Overrides the three sides of a Qt style together: painting, the rectangles of a control's parts,
 * and sizes with metrics and hints. They have to change together, since the painting asks for the
 * rectangles and relies on the sizes given here. The class holds no data of its own, so one object
 * can serve many widgets.
 */
#pragma once

#include <QProxyStyle>
#include <QStyleOption>

// The program's look: Qt's Fusion style with flat, rounded controls and more room. All colours come from the palette.
class TFlatStyle : public QProxyStyle {
public:
    TFlatStyle() : QProxyStyle("Fusion") {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    // Also used by the private drawing methods to place arrows and thumb, so a change here moves
    // both what is seen and what is clicked.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override;

private:
    // These three are called from drawComplexControl, which has already cast the option to the
    // type the control requires.
    void DrawComboBox(const QStyleOptionComboBox& option, QPainter& painter, const QWidget* widget) const;
    void DrawSpinBox(const QStyleOptionSpinBox& option, QPainter& painter, const QWidget* widget) const;
    void DrawScrollBar(const QStyleOptionSlider& option, QPainter& painter, const QWidget* widget) const;
};
