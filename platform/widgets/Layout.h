#pragma once

#include <initializer_list>

#include <QString>

class QGroupBox;
class QLabel;
class QLayout;
class QScrollArea;
class QTabWidget;
class QWidget;

// Layouts written as nested values, so that a form reads like its picture:
//
//     Column{Group{"Options", Form{{"&Delimiter", cbDelimiter}}, cbCaptions}, Stretch}.AttachTo(this);
//
// The tab order is the order of writing. A value builds its Qt layout at once, so place each value exactly once.

// Room that takes what is left over, and a gap of fixed size.
inline constexpr struct TStretch {
} Stretch;

struct Space {
    int Pixels = 0;
};

// One place in a layout: a control, a text (shown as a label), empty room or another layout.
class TLayoutItem {
public:
    TLayoutItem() = default;
    TLayoutItem(QWidget* widget);
    TLayoutItem(QLayout* layout) : layout_(layout) {}
    TLayoutItem(const QString& text);
    TLayoutItem(const char* text) : TLayoutItem(QString(text)) {}
    TLayoutItem(TStretch) : stretch_(1) {}
    TLayoutItem(Space space) : space_(space.Pixels) {}

    // A layout attached to a widget has the style's margins, a nested one has none.
    TLayoutItem Margins(int all) const { return Margins(all, all, all, all); }
    TLayoutItem Margins(int left, int top, int right, int bottom) const;
    TLayoutItem Spacing(int pixels) const;

    void AttachTo(QWidget* host) const;
    // Fills the panel, without margins unless some were given, and stands for it.
    TLayoutItem In(QWidget* panel) const;

private:
    friend struct TLayoutBuilder;
    friend TLayoutItem Grow(TLayoutItem item, int share);
    friend TLayoutItem Span(TLayoutItem item, int columns);

    QLayout* AsLayout() const;

    QWidget* widget_ = nullptr;
    QLayout* layout_ = nullptr;
    int stretch_ = 0;
    int space_ = 0;
    int span_ = 1;
    bool hasMargins_ = false;
};

// The item takes that share of the spare room of its column, row, splitter or grid column.
TLayoutItem Grow(TLayoutItem item, int share = 1);
// The item covers several columns of a grid.
TLayoutItem Span(TLayoutItem item, int columns);
// The item, set in to the text of a check box above it.
TLayoutItem Indent(const TLayoutItem& item);
// A label for the control: its mnemonic leads there, and it is disabled and hidden together with the control.
QLabel* LabelFor(const QString& text, QWidget* control);
// A quiet explanation that wraps.
QLabel* Note(const QString& text);
// A thin line.
QWidget* Rule(Qt::Orientation orientation = Qt::Horizontal);

struct Column : TLayoutItem {
    Column(std::initializer_list<TLayoutItem> items);
};

struct Row : TLayoutItem {
    Row(std::initializer_list<TLayoutItem> items);
};

// A line of a form: a label (made by LabelFor when it is a text) with its field, or one item across both columns.
struct TFormRow {
    TFormRow(const QString& label, const TLayoutItem& field);
    TFormRow(QLabel* label, const TLayoutItem& field);
    TFormRow(const TLayoutItem& whole) : Field(whole) {}

    QLabel* Label = nullptr;
    TLayoutItem Field;
};

struct Form : TLayoutItem {
    Form(std::initializer_list<TFormRow> rows);
};

// Rows of cells; {} is an empty cell.
struct Grid : TLayoutItem {
    Grid(std::initializer_list<std::initializer_list<TLayoutItem>> rows);
};

// A group box, new or given, around a column of items.
struct Group : TLayoutItem {
    template <typename... Items>
    Group(const QString& title, const Items&... items) : Group(NewBox(title), items...) {}
    template <typename... Items>
    Group(QGroupBox* box, const Items&... items) : TLayoutItem(Fill(box, Column{items...})) {}

private:
    static QGroupBox* NewBox(const QString& title);
    static QWidget* Fill(QGroupBox* box, const TLayoutItem& content);
};

// A page of Tabs: a new or given sheet with its content, or a given sheet as it is.
struct Tab {
    Tab(const QString& caption, const TLayoutItem& content);
    Tab(QWidget* sheet, const QString& caption, const TLayoutItem& content);
    Tab(QWidget* sheet, const QString& caption) : Sheet(sheet), Caption(caption) {}

    QWidget* Sheet;
    QString Caption;
};

struct Tabs : TLayoutItem {
    template <typename... Pages>
    Tabs(QTabWidget* control, const Pages&... pages) : TLayoutItem(Fill(control, {pages...})) {}

private:
    static QWidget* Fill(QTabWidget* control, std::initializer_list<Tab> pages);
};

// Items side by side, or one above the other, with handles between them.
struct SplitRow : TLayoutItem {
    SplitRow(std::initializer_list<TLayoutItem> items);
};

struct SplitColumn : TLayoutItem {
    SplitColumn(std::initializer_list<TLayoutItem> items);
};

// The item in a frameless area that scrolls when the window is too small for it.
TLayoutItem Scrolling(const TLayoutItem& item);
QScrollArea* NewScrollArea(QWidget* content);
