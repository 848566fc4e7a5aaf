#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QTreeWidget>

// A row of a property grid: a category, or a caption with a value. The value is mixed when the objects that the row
// stands for differ in it; it is then shown blank and read as nothing, until the user gives one. An empty text is a
// value like any other. Rows belong to the grid.
class TPropertyRow : public QTreeWidgetItem {
public:
    enum class TKind { Category, Text, Check, Number };

    TPropertyRow(TKind kind, const QString& caption);

    bool ReadOnly = false;
    int Minimum = 0;
    // Gives a text row a button, which Ctrl+Enter and F4 press too. What is being typed is posted before the call.
    std::function<void()> OnButtonClick;

    TKind Kind() const { return kind_; }
    QString Caption() const { return text(0); }
    void SetCaption(const QString& caption) { setText(0, caption); }
    void SetIcon(const QIcon& icon) { setIcon(0, icon); }

    TPropertyRow* AddCategory(const QString& caption) { return Add(TKind::Category, caption); }
    TPropertyRow* AddText(const QString& caption) { return Add(TKind::Text, caption); }
    TPropertyRow* AddCheck(const QString& caption) { return Add(TKind::Check, caption); }
    TPropertyRow* AddNumber(const QString& caption, int minimum);
    void DeleteChildren() { qDeleteAll(takeChildren()); }
    std::vector<TPropertyRow*> Children() const;
    TPropertyRow* Parent() const { return static_cast<TPropertyRow*>(parent()); }
    // The place among the rows of the same parent.
    int Index() const;

    void SetValue(const QVariant& value);
    // The first value given to a row is set; one that differs from it makes the row mixed.
    void MergeValue(const QVariant& value);
    std::optional<QString> Text() const { return Value<QString>(); }
    std::optional<bool> Checked() const { return Value<bool>(); }
    std::optional<int> Number() const { return Value<int>(); }

    QVariant data(int column, int role) const override;

private:
    TPropertyRow* Add(TKind kind, const QString& caption);

    template <typename T>
    std::optional<T> Value() const {
        return value_.isValid() ? std::optional(value_.value<T>()) : std::nullopt;
    }

    TKind kind_;
    QVariant value_;
    bool assigned_ = false;
};

// Captions on the left, values on the right. A click, Enter, F2 or typing edits a value; Space toggles a check box.
class TPropertyGrid : public QTreeWidget {
public:
    explicit TPropertyGrid(QWidget* parent = nullptr);
    ~TPropertyGrid() override { Clear(); }

    // After the user changed the row's value; values set by code are not reported.
    std::function<void(TPropertyRow&)> OnEdited;

    // Removes all rows; what is being typed is dropped.
    void Clear() { clear(); }
    TPropertyRow* AddCategory(const QString& caption);
    // Of the captions. The user can drag the line between the columns.
    void SetHeaderWidth(int pixels) { setColumnWidth(0, pixels); }

    TPropertyRow* FocusedRow() const { return static_cast<TPropertyRow*>(currentItem()); }
    void FocusRow(TPropertyRow* row) { setCurrentItem(row, 1); }
    // Gives a row below a category another place there; it keeps the focus if it has it.
    void MoveRow(TPropertyRow* row, int index);
    // Takes over what is being typed and closes the editor.
    void PostEditor();

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    class TDelegate;

    TPropertyRow* RowOf(const QModelIndex& index) const { return static_cast<TPropertyRow*>(itemFromIndex(index)); }
    bool IsOnDivider(const QPoint& point) const;
    void Activate(TPropertyRow& row);
    void PressButton(TPropertyRow& row);
    void SetByUser(TPropertyRow& row, const QVariant& value);

    bool draggingDivider_ = false;
};
