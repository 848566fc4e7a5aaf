#pragma once

#include <QLineEdit>

class QListWidget;
class TvqDrawGridBase;

enum class TEditStyle { esSimple, esEllipsis, esPickList };

// The editor that a grid lays over its current cell: an edit with a drop-down list or an ellipsis button. It completes
// what is typed from the pick list, and writes the cell only when the edit is committed.
class TvqInplaceEditList : public QLineEdit {
public:
    explicit TvqInplaceEditList(TvqDrawGridBase& grid);

    // Shows the text as the cell's own, selected.
    void Load(const QString& text, TEditStyle style, const QStringList& pickList);
    bool HasTyping() const { return text() != loadedText_; }
    void DropTyping();

protected:
    virtual void DoEditButtonClick() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DropDown();
    void CloseUp(bool accept);
    void ListKeyPressed(QKeyEvent& event);
    void TypeAhead();
    bool IsGridKey(const QKeyEvent& event) const;

    TvqDrawGridBase& grid_;
    QListWidget* const list_;
    QAction* const button_;
    TEditStyle style_ = TEditStyle::esSimple;
    QString loadedText_;
    QStringList pickList_;
};
