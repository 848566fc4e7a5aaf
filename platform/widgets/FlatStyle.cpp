/*
 * Paints controls as flat rounded boxes on top of Fusion. The overrides of TFlatStyle pick the
 * elements they draw or measure themselves and hand the rest to QProxyStyle; the free functions
 * above them do the painting from the option's rectangle, state and palette. Fusion calls back
 * through the proxy for the parts of a control, so these primitives and metrics also show up
 * inside controls it draws. Painting and measuring depend on each other: fonts, insets and sizes
 * chosen in one have to match the other.
 */
#include "platform/widgets/FlatStyle.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>

namespace {

// A box drawn inside another subtracts its inset from this radius, which keeps the two outlines
// parallel.
constexpr double kRadius = 4;
constexpr int kControlPadding = 13;  // a one-line control is that much higher than its text

// Without a widget the cast gives null and the answer is false.
bool IsUntitledGroup(const QWidget* widget) {
    const auto* const group = qobject_cast<const QGroupBox*>(widget);
    return group && group->title().isEmpty();
}

// With several flags joined, they must all be set: IsHot is false for a disabled control under the
// pointer.
bool Has(const QStyleOption& option, QStyle::State state) {
    return (option.state & state) == state;
}

bool IsHot(const QStyleOption& option) {
    return Has(option, QStyle::State_Enabled | QStyle::State_MouseOver);
}

// A share of 0 gives the first colour and 1 the second; a channel going from 0.9 to 0.1 with share
// 0.07 becomes 0.844. The result is opaque, as the alpha of both colours is ignored.
QColor Mix(const QColor& from, const QColor& to, float share) {
    const auto mix = [share](float a, float b) { return a + (b - a) * share; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}

// An enabled control takes the Active colours even in a window that is not active, so it looks the
// same when the window loses the focus.
QColor ColorOf(const QStyleOption& option, QPalette::ColorRole role) {
    return option.palette.color(Has(option, QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled, role);
}

// The colour as it looks under the pointer or pressed.
QColor Touched(const QColor& color, const QStyleOption& option) {
    // Pressed wins over hovered. Mixing towards the text colour darkens a light palette and
    // lightens a dark one, so both need no colours of their own.
    const bool isDown = Has(option, QStyle::State_Sunken);
    return Mix(color, ColorOf(option, QPalette::Text), isDown ? 0.16f : IsHot(option) ? 0.07f : 0);
}

void DrawBox(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& border, double radius = kRadius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border);
    painter.setBrush(fill);
    // The pen is one pixel wide and centred on the path, so half a pixel inwards puts the border
    // on whole pixels: a box from 0 to 20 has its path from 0.5 to 19.5 and is painted from 0 to
    // 20.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

// The points are offsets from the centre, which lets callers describe a mark once for any
// position.
void DrawStroke(QPainter& painter, const QPointF& center, const QPolygonF& points, const QColor& color, double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points.translated(center));
    painter.restore();
}

// The angle turns clockwise from a chevron pointing down: 90 points left, 180 up and -90 right.
void DrawChevron(QPainter& painter, const QRectF& rect, int degrees, const QColor& color) {
    const QPolygonF down({{-3.5, -1.75}, {0, 1.75}, {3.5, -1.75}});
    DrawStroke(painter, rect.center(), QTransform().rotate(degrees).map(down), color, 1.3);
}

void DrawField(QPainter& painter, const QStyleOption& option, const QColor& fill) {
    const bool hasFocus = Has(option, QStyle::State_HasFocus);
    DrawBox(painter, option.rect, fill, ColorOf(option, hasFocus ? QPalette::Highlight : QPalette::Dark));
    // The focus ring is two pixels thick: the border in the highlight colour, and inside it a
    // softer line mixed from the fill.
    if (hasFocus)
        DrawBox(painter, option.rect.adjusted(1, 1, -1, -1), Qt::transparent,
                Mix(fill, ColorOf(option, QPalette::Highlight), 0.45f), kRadius - 1);
}

// True also proves that the option is a QStyleOptionButton, which drawControl relies on for its
// cast. A disabled default button counts as an ordinary one.
bool IsDefaultButton(const QStyleOption& option) {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    return button && button->features & QStyleOptionButton::DefaultButton && Has(option, QStyle::State_Enabled);
}

void DrawButton(QPainter& painter, const QStyleOption& option) {
    if (!IsDefaultButton(option))
        return DrawField(
            painter, option,
            Touched(ColorOf(option, Has(option, QStyle::State_On) ? QPalette::Mid : QPalette::Button), option));
    const QColor fill = Touched(ColorOf(option, QPalette::Highlight), option);
    DrawBox(painter, option.rect, fill, fill);
    // On a highlight fill the usual focus border would not be seen, so an inner line in the text
    // colour marks the focus, and only while the keyboard is being used to move it.
    if (Has(option, QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange))
        DrawBox(painter, option.rect.adjusted(2, 2, -2, -2), Qt::transparent,
                ColorOf(option, QPalette::HighlightedText), kRadius - 2);
}

void DrawToolButton(QPainter& painter, const QStyleOption& option) {
    const QColor accent = ColorOf(option, QPalette::Highlight);
    // The checked state is tested first, so a checked button keeps its accent even when it is
    // auto-raised.
    if (Has(option, QStyle::State_On)) {
        DrawBox(painter, option.rect, Touched(Mix(ColorOf(option, QPalette::Button), accent, 0.22f), option), accent);
    } else if (Has(option, QStyle::State_AutoRaise)) {
        // In the window's own colour the button blends into its background until it is hovered or
        // pressed.
        const QColor fill = Touched(ColorOf(option, QPalette::Window), option);
        DrawBox(painter, option.rect, fill, fill);
    } else {
        DrawBox(painter, option.rect, Touched(ColorOf(option, QPalette::Button), option),
                ColorOf(option, QPalette::Dark));
    }
}

void DrawIndicator(QPainter& painter, const QStyleOption& option, bool isRadio) {
    // The mark stays square and centred in whatever it is given: 20 by 16 gives a side of 16 with
    // 2 pixels free left and right. Half the side as radius turns the box into a circle.
    const int side = std::min(option.rect.width(), option.rect.height());
    const QRectF box = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, option.rect);
    const double radius = isRadio ? side / 2.0 : 3;
    const QColor mark = ColorOf(option, QPalette::HighlightedText);
    if (!Has(option, QStyle::State_On)) {
        const QColor border = Mix(ColorOf(option, QPalette::Dark), ColorOf(option, QPalette::Text), 0.2f);
        DrawBox(painter, box, Touched(ColorOf(option, QPalette::Base), option), border, radius);
        // A partly checked box has State_NoChange without State_On, so it is drawn as an empty box
        // with a dash.
        if (Has(option, QStyle::State_NoChange))
            DrawStroke(painter, box.center(), QPolygonF{QPointF(-3.5, 0), QPointF(3.5, 0)},
                       ColorOf(option, QPalette::PlaceholderText), 1.8);
        return;
    }
    const QColor fill = Touched(ColorOf(option, QPalette::Highlight), option);
    // In a selected item the background may be the highlight colour too; the border in the mark's
    // colour keeps the box visible there.
    DrawBox(painter, box, fill, Has(option, QStyle::State_Selected) ? mark : fill, radius);
    if (isRadio)
        DrawBox(painter, box.adjusted(5, 5, -5, -5), mark, mark, radius);
    else
        DrawStroke(painter, box.center(), QPolygonF({{-3.8, 0.2}, {-1.2, 2.8}, {3.8, -2.6}}), mark, 1.7);
}

void DrawTab(QPainter& painter, const QStyleOption& option) {
    const QRect rect = option.rect;
    if (IsHot(option)) {
        const QColor fill = Touched(ColorOf(option, QPalette::Window), option);
        DrawBox(painter, rect.adjusted(1, 2, -1, -4), fill, fill);
    }
    if (Has(option, QStyle::State_Selected)) {
        const QColor accent = ColorOf(option, QPalette::Highlight);
        // QRect's bottom is the last row inside it, so the bar covers the lowest three rows: with
        // top 0 and height 30 it starts at 27 and ends at 29.
        DrawBox(painter, QRect(rect.left() + 4, rect.bottom() - 2, rect.width() - 8, 3), accent, accent, 1);
    }
}

// The base style marks the focus inside the label, past this style's own way of drawing focus.
void DrawTabLabel(const QStyle& base, QPainter& painter, const QStyleOptionTab& option, const QWidget* widget) {
    // Works on a copy without the focus flag, so that the base draws just the label. The ring
    // drawn afterwards has the same rectangle as the hover fill in DrawTab.
    QStyleOptionTab label = option;
    label.state &= ~QStyle::State_HasFocus;
    base.drawControl(QStyle::CE_TabBarTabLabel, &label, &painter, widget);
    if (Has(option, QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange))
        DrawBox(painter, option.rect.adjusted(1, 2, -1, -4), Qt::transparent, ColorOf(option, QPalette::Highlight),
                kRadius - 1);
}

void DrawHeaderSection(QPainter& painter, const QStyleOption& option) {
    const QRect rect = option.rect;
    painter.fillRect(rect, ColorOf(option, QPalette::AlternateBase));
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, ColorOf(option, QPalette::Mid));
    // The empty area behind the sections may come with a plain option; the cast is then null and
    // no separator is drawn. The last section has none either.
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(&option);
    if (header && header->position != QStyleOptionHeader::End && header->position != QStyleOptionHeader::OnlyOneSection)
        painter.fillRect(rect.right(), rect.top(), 1, rect.height(), ColorOf(option, QPalette::Mid));
}

// Accepts the option of a tab or of a tab widget's frame, and is false for null or another type.
// Tabs at the other sides are thereby left to Fusion.
bool IsTopTab(const QStyleOption* option) {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    const auto* frame = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option);
    return (tab && tab->shape == QTabBar::RoundedNorth) || (frame && frame->shape == QTabBar::RoundedNorth);
}

// Recognises the line edit that a combo box or spin box contains. The outer control draws the
// frame, so the inner one must not add its own frame or padding.
bool IsInsideField(const QWidget* widget) {
    return widget && (qobject_cast<QComboBox*>(widget->parent()) || qobject_cast<QAbstractSpinBox*>(widget->parent()));
}

// Used both to measure and to draw group titles; if the two fonts differed, the title could be cut
// off.
QFont BoldFontOf(const QWidget* widget) {
    QFont font = widget ? widget->font() : QFont();
    font.setBold(true);
    return font;
}

}  // namespace

void TFlatStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const QRect rect = option->rect;
    // In this switch a return means the element is finished, even if nothing was drawn, while a
    // break passes it on to Fusion.
    switch (element) {
    case PE_PanelButtonCommand: return DrawButton(*painter, *option);
    case PE_PanelButtonTool: return DrawToolButton(*painter, *option);
    case PE_IndicatorCheckBox: return DrawIndicator(*painter, *option, false);
    case PE_IndicatorRadioButton: return DrawIndicator(*painter, *option, true);
    case PE_PanelLineEdit:
        if (IsInsideField(widget))
            return;
        // A line width of 0 means an edit without a frame, which is left to the base style.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0)
            return DrawField(*painter, *option, ColorOf(*option, QPalette::Base));
        break;
    case PE_Frame:
        return DrawBox(*painter, rect, Qt::transparent,
                       ColorOf(*option, Has(*option, State_HasFocus) ? QPalette::Highlight : QPalette::Dark), 0);
    // The frame starts below the title: with a font height of 16 it moves down by 21. Without a
    // title it uses the whole rectangle.
    case PE_FrameGroupBox:
        return DrawBox(
            *painter, rect.adjusted(0, IsUntitledGroup(widget) ? 0 : option->fontMetrics.height() + 5, 0, 0),
            Mix(option->palette.window().color(), option->palette.color(QPalette::Active, QPalette::Button), 0.45f),
            option->palette.mid().color(), kRadius + 2);
    case PE_FrameTabWidget:
        if (!IsTopTab(option))
            break;
        // The tab widget gets a single line under its tabs instead of a frame, and nothing when
        // there is no tab bar.
        if (!static_cast<const QStyleOptionTabWidgetFrame*>(option)->tabBarSize.isEmpty())
            painter->fillRect(rect.left(), rect.top() + 1, rect.width(), 1, option->palette.mid());
        return;
    case PE_FrameFocusRect:
        // DrawButton has already shown the focus as part of the panel.
        if (widget && widget->inherits("QPushButton"))
            return;
        if (Has(*option, State_KeyboardFocusChange))
            DrawBox(*painter, rect, Qt::transparent, ColorOf(*option, QPalette::Highlight), kRadius - 1);
        return;
    case PE_IndicatorBranch:
        // Rows without children get no mark, and the return below also suppresses the base style's
        // branch lines.
        if (Has(*option, State_Children)) {
            const auto role = Has(*option, State_Selected) ? QPalette::HighlightedText : QPalette::PlaceholderText;
            DrawChevron(*painter, rect, Has(*option, State_Open) ? 0 : -90, option->palette.color(role));
        }
        return;
    default: break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TFlatStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    switch (element) {
    case CE_PushButtonLabel:
        if (IsDefaultButton(*option)) {
            QStyleOptionButton label = *static_cast<const QStyleOptionButton*>(option);
            // The label lies on the highlight fill of DrawButton, so its text needs the matching
            // colour. The option is const, hence the copy.
            label.palette.setBrush(QPalette::ButtonText, label.palette.highlightedText());
            return QProxyStyle::drawControl(element, &label, painter, widget);
        }
        break;
    case CE_TabBarTabShape:
        if (IsTopTab(option))
            return DrawTab(*painter, *option);
        break;
    case CE_TabBarTabLabel:
        if (IsTopTab(option))
            return DrawTabLabel(*baseStyle(), *painter, *static_cast<const QStyleOptionTab*>(option), widget);
        break;
    case CE_HeaderSection:
    case CE_HeaderEmptyArea: return DrawHeaderSection(*painter, *option);
    case CE_Splitter:
    // Returning without drawing leaves the background visible in splitters and toolbars.
    case CE_ToolBar: return;
    case CE_ProgressBarGroove:
        return DrawBox(*painter, option->rect, ColorOf(*option, QPalette::Midlight), ColorOf(*option, QPalette::Mid));
    case CE_ProgressBarContents:
        // Equal limits mean a busy bar without a known end, which the base style draws; this also
        // keeps the division below from being by zero.
        if (const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
            bar && bar->maximum > bar->minimum) {
            QRectF done = bar->rect;
            // Multiplying by 1.0 first makes the subtraction run in double, where a wide int range
            // cannot overflow. From 0 to 200, a progress of 50 fills 30 of 120 pixels.
            done.setWidth(done.width() * (1.0 * bar->progress - bar->minimum) / (1.0 * bar->maximum - bar->minimum));
            // Also skips a progress below the minimum, as after a reset, where the width is
            // negative.
            if (done.width() >= 1)
                DrawBox(*painter, done, bar->palette.highlight().color(), bar->palette.highlight().color());
            return;
        }
        break;
    default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TFlatStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    switch (control) {
    case CC_ComboBox: return DrawComboBox(*static_cast<const QStyleOptionComboBox*>(option), *painter, widget);
    case CC_SpinBox: return DrawSpinBox(*static_cast<const QStyleOptionSpinBox*>(option), *painter, widget);
    case CC_ScrollBar: return DrawScrollBar(*static_cast<const QStyleOptionSlider*>(option), *painter, widget);
    case CC_GroupBox:
        painter->save();
        // The title is drawn with the painter's font, which has to be the one subControlRect
        // measures with.
        painter->setFont(BoldFontOf(widget));
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return painter->restore();
    default: QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

QRect TFlatStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                 const QWidget* widget) const {
    if (control == CC_GroupBox && part == SC_GroupBoxLabel) {
        QStyleOptionGroupBox bold = *static_cast<const QStyleOptionGroupBox*>(option);
        // Gives the title the room its bold text needs; the copy leaves the caller's option as it
        // was.
        bold.fontMetrics = QFontMetrics(BoldFontOf(widget));
        return QProxyStyle::subControlRect(control, &bold, part, widget);
    }
    const QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
    const bool isEditField = (control == CC_ComboBox && part == SC_ComboBoxEditField) ||
                             (control == CC_SpinBox && part == SC_SpinBoxEditField);
    return isEditField ? rect.adjusted(2, 0, 0, 0) : rect;
}

QRect TFlatStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const {
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    // The 3 pixels taken from each side are the 6 that sizeFromContents adds to a line edit's
    // width.
    return element == SE_LineEditContents && !IsInsideField(widget) ? rect.adjusted(3, 0, -3, 0) : rect;
}

QSize TFlatStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                                   const QWidget* widget) const {
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // Without an option there is no font to measure, and the line height counts as 0.
    const int lineHeight = option ? option->fontMetrics.height() : 0;
    switch (type) {
    case CT_PushButton:
        // With a line height of 16 and contents 40 wide, the button is at least 64 by 31.
        return size.expandedTo({contents.width() + lineHeight * 3 / 2, lineHeight + kControlPadding + 2});
    case CT_LineEdit:
    case CT_ComboBox:
    // The height does not come from the base style, so these three controls line up in a row: 29
    // for a line of 16, unless the contents are higher.
    case CT_SpinBox: return {size.width() + 6, std::max(contents.height(), lineHeight + kControlPadding)};
    case CT_ItemViewItem: return size.expandedTo({0, lineHeight + 8});
    case CT_HeaderSection: return size.expandedTo({0, lineHeight + 11});
    case CT_TabBarTab: return IsTopTab(option) ? size + QSize(4, 5) : size;
    // An item no higher than a line of text, such as a separator, gets no extra height.
    case CT_MenuItem: return size + QSize(8, size.height() > lineHeight ? 4 : 0);
    default: return size;
    }
}

int TFlatStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_ToolBarIconSize: return 16;
    case PM_LayoutHorizontalSpacing:
    case PM_SplitterWidth: return 8;
    case PM_LayoutVerticalSpacing: return 7;
    case PM_HeaderMargin: return 5;
    case PM_ScrollBarExtent: return 12;
    // Keeps selected and unselected tabs at the same level, so that the bar drawn by DrawTab is
    // what sets the selected one apart.
    case PM_TabBarTabShiftVertical: return 0;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int TFlatStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* result) const {
    switch (hint) {
    // Makes the list of a combo box drop down below it instead of opening over it.
    case SH_ComboBox_Popup:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText: return false;
    // A style hint is an int, so the colour is passed as its 32-bit ARGB value.
    case SH_Table_GridLineColor: return option ? static_cast<int>(option->palette.mid().color().rgba()) : -1;
    default: return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

void TFlatStyle::DrawComboBox(const QStyleOptionComboBox& option, QPainter& painter, const QWidget* widget) const {
    // An editable box looks like an input field and does not react to the pointer; the other kind
    // looks and reacts like a button.
    const QColor fill =
        option.editable ? ColorOf(option, QPalette::Base) : Touched(ColorOf(option, QPalette::Button), option);
    if (option.frame)
        DrawField(painter, option, fill);
    else
        painter.fillRect(option.rect, fill);
    DrawChevron(painter, subControlRect(CC_ComboBox, &option, SC_ComboBoxArrow, widget).adjusted(0, 0, -2, 0), 0,
                ColorOf(option, QPalette::Text));
}

void TFlatStyle::DrawSpinBox(const QStyleOptionSpinBox& option, QPainter& painter, const QWidget* widget) const {
    if (option.frame)
        DrawField(painter, option, ColorOf(option, QPalette::Base));
    else
        painter.fillRect(option.rect, ColorOf(option, QPalette::Base));
    if (option.buttonSymbols == QAbstractSpinBox::NoButtons)
        return;
    // The shift moves the two arrows one pixel towards each other. At the end of the range the
    // arrow that can no longer step fades to the border colour.
    const auto drawArrow = [&](SubControl part, QAbstractSpinBox::StepEnabledFlag step, int degrees, int shift) {
        DrawChevron(painter, subControlRect(CC_SpinBox, &option, part, widget).translated(-2, shift), degrees,
                    ColorOf(option, option.stepEnabled & step ? QPalette::Text : QPalette::Dark));
    };
    drawArrow(SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, 180, 1);
    drawArrow(SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, 0, -1);
}

void TFlatStyle::DrawScrollBar(const QStyleOptionSlider& option, QPainter& painter, const QWidget* widget) const {
    const bool isHorizontal = option.orientation == Qt::Horizontal;
    const QColor thumb = Touched(ColorOf(option, QPalette::Dark), option);
    painter.fillRect(option.rect, option.palette.alternateBase());
    // A bar of 12 pixels, as set in pixelMetric, leaves a thumb 6 wide after the inset of 3 on
    // both sides.
    DrawBox(painter, subControlRect(CC_ScrollBar, &option, SC_ScrollBarSlider, widget).adjusted(3, 3, -3, -3), thumb,
            thumb, 2.5);
    DrawChevron(painter, subControlRect(CC_ScrollBar, &option, SC_ScrollBarSubLine, widget), isHorizontal ? 90 : 180,
                thumb);
    DrawChevron(painter, subControlRect(CC_ScrollBar, &option, SC_ScrollBarAddLine, widget), isHorizontal ? -90 : 0,
                thumb);
}
