#include "platform/widgets/Layout.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>

namespace {

class TControlLabel : public QLabel {
public:
    TControlLabel(const QString& text, QWidget* control) : QLabel(text) {
        setBuddy(control);
        setEnabled(!control->testAttribute(Qt::WA_ForceDisabled));
        if (control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            hide();
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* control, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            setEnabled(static_cast<QWidget*>(control)->isEnabled());
        else if (parentWidget() && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            setVisible(event->type() == QEvent::ShowToParent);
        return false;
    }
};

}  // namespace

// Puts items into Qt's layouts.
struct TLayoutBuilder {
    static QLayout* Box(QBoxLayout::Direction direction, std::initializer_list<TLayoutItem> items) {
        auto* box = new QBoxLayout(direction);
        for (const TLayoutItem& item : items) {
            if (item.widget_)
                box->addWidget(item.widget_, item.stretch_);
            else if (item.layout_)
                box->addLayout(item.layout_, item.stretch_);
            else if (item.stretch_ > 0)
                box->addStretch(item.stretch_);
            else
                box->addSpacing(item.space_);
        }
        return box;
    }

    static QLayout* Form(std::initializer_list<TFormRow> rows) {
        auto* form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        for (const auto& [label, field] : rows) {
            // Qt centres a label only beside a field that is not much higher.
            const QWidget* control = FirstControl(field);
            if (label && control && control->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
                label->setMinimumHeight(control->sizeHint().height());
            if (label && field.widget_)
                form->addRow(label, field.widget_);
            else if (label)
                form->addRow(label, field.AsLayout());
            else if (field.widget_)
                form->addRow(field.widget_);
            else
                form->addRow(field.AsLayout());
        }
        return form;
    }

    static QLayout* Grid(std::initializer_list<std::initializer_list<TLayoutItem>> rows) {
        auto* grid = new QGridLayout;
        for (int row = 0; const auto& cells : rows) {
            for (int column = 0; const TLayoutItem& cell : cells) {
                if (cell.widget_)
                    grid->addWidget(cell.widget_, row, column, 1, cell.span_);
                else if (cell.layout_)
                    grid->addLayout(cell.layout_, row, column, 1, cell.span_);
                else if (cell.space_ > 0)
                    grid->setColumnMinimumWidth(column, cell.space_);
                if (cell.stretch_ > 0)
                    grid->setColumnStretch(column, cell.stretch_);
                column += cell.span_;
            }
            ++row;
        }
        return grid;
    }

    static QWidget* Splitter(Qt::Orientation orientation, std::initializer_list<TLayoutItem> items) {
        auto* splitter = new QSplitter(orientation);
        splitter->setChildrenCollapsible(false);
        for (const TLayoutItem& item : items) {
            splitter->addWidget(AsWidget(item));
            splitter->setStretchFactor(splitter->count() - 1, item.stretch_);
        }
        return splitter;
    }

    static QWidget* AsWidget(const TLayoutItem& item) {
        return item.widget_ ? item.widget_ : item.In(new QWidget).widget_;
    }

    static QWidget* FirstControl(const TLayoutItem& item) {
        if (item.widget_)
            return item.widget_;
        return item.layout_ && item.layout_->count() > 0 ? item.layout_->itemAt(0)->widget() : nullptr;
    }
};

TLayoutItem::TLayoutItem(QWidget* widget) : widget_(widget) {
    // Qt appends a widget to the tab order when it enters a window, so it has to enter anew.
    widget->setParent(nullptr);
}

TLayoutItem::TLayoutItem(const QString& text) : widget_(new QLabel(text)) {}

TLayoutItem TLayoutItem::Margins(int left, int top, int right, int bottom) const {
    TLayoutItem result = *this;
    result.layout_ = AsLayout();
    result.widget_ = nullptr;
    result.hasMargins_ = true;
    result.layout_->setContentsMargins(left, top, right, bottom);
    return result;
}

TLayoutItem TLayoutItem::Spacing(int pixels) const {
    if (layout_)
        layout_->setSpacing(pixels);
    return *this;
}

void TLayoutItem::AttachTo(QWidget* host) const {
    host->setLayout(AsLayout());
}

TLayoutItem TLayoutItem::In(QWidget* panel) const {
    (hasMargins_ ? *this : Margins(0)).AttachTo(panel);
    return panel;
}

QLayout* TLayoutItem::AsLayout() const {
    return layout_ ? layout_ : TLayoutBuilder::Box(QBoxLayout::TopToBottom, {*this});
}

TLayoutItem Grow(TLayoutItem item, int share) {
    item.stretch_ = share;
    return item;
}

TLayoutItem Span(TLayoutItem item, int columns) {
    item.span_ = columns;
    return item;
}

TLayoutItem Indent(const TLayoutItem& item) {
    const QStyle* style = QApplication::style();
    const int width =
        style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    return item.Margins(width, 0, 0, 0);
}

QLabel* LabelFor(const QString& text, QWidget* control) {
    return control ? new TControlLabel(text, control) : new QLabel(text);
}

QLabel* Note(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget* Rule(Qt::Orientation orientation) {
    auto* line = new QWidget;
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    line->setBackgroundRole(QPalette::Mid);
    line->setAutoFillBackground(true);
    return line;
}

Column::Column(std::initializer_list<TLayoutItem> items)
    : TLayoutItem(TLayoutBuilder::Box(QBoxLayout::TopToBottom, items)) {}

Row::Row(std::initializer_list<TLayoutItem> items) : TLayoutItem(TLayoutBuilder::Box(QBoxLayout::LeftToRight, items)) {}

TFormRow::TFormRow(const QString& label, const TLayoutItem& field)
    : Label(LabelFor(label, TLayoutBuilder::FirstControl(field))), Field(field) {}

TFormRow::TFormRow(QLabel* label, const TLayoutItem& field) : Label(label), Field(field) {
    label->setBuddy(TLayoutBuilder::FirstControl(field));
}

Form::Form(std::initializer_list<TFormRow> rows) : TLayoutItem(TLayoutBuilder::Form(rows)) {}

Grid::Grid(std::initializer_list<std::initializer_list<TLayoutItem>> rows) : TLayoutItem(TLayoutBuilder::Grid(rows)) {}

QGroupBox* Group::NewBox(const QString& title) {
    return new QGroupBox(title.trimmed());
}

QWidget* Group::Fill(QGroupBox* box, const TLayoutItem& content) {
    content.AttachTo(box);
    return box;
}

Tab::Tab(const QString& caption, const TLayoutItem& content) : Tab(new QWidget, caption, content) {}

Tab::Tab(QWidget* sheet, const QString& caption, const TLayoutItem& content) : Tab(sheet, caption) {
    content.AttachTo(sheet);
}

QWidget* Tabs::Fill(QTabWidget* control, std::initializer_list<Tab> pages) {
    for (const Tab& page : pages) {
        page.Sheet->setParent(nullptr);
        control->addTab(page.Sheet, page.Caption);
    }
    return control;
}

SplitRow::SplitRow(std::initializer_list<TLayoutItem> items)
    : TLayoutItem(TLayoutBuilder::Splitter(Qt::Horizontal, items)) {}

SplitColumn::SplitColumn(std::initializer_list<TLayoutItem> items)
    : TLayoutItem(TLayoutBuilder::Splitter(Qt::Vertical, items)) {}

TLayoutItem Scrolling(const TLayoutItem& item) {
    return NewScrollArea(TLayoutBuilder::AsWidget(item));
}

QScrollArea* NewScrollArea(QWidget* content) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(content);
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}
