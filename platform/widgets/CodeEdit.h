#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QPlainTextEdit>

// How the text between the anchor and the caret is taken: as it runs, as the rectangle between their columns, or as
// the whole lines from one to the other.
enum class TSelectionMode { Normal, Column, Line };

// An editor for program text: fixed pitch, line numbers, ten bookmarks and the usual keys of such editors. Tab types a
// tab and Shift+Tab shifts the lines back, so Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous control.
class TCodeEdit : public QPlainTextEdit {
public:
    explicit TCodeEdit(QWidget* parent = nullptr);

    // A text that was not edited comes back exactly as it was given, with its own line ends.
    QString Text() const;
    void SetText(const QString& text);

    TSelectionMode SelectionMode() const { return selectionMode_; }
    // The selection stays, taken in the new way.
    void SetSelectionMode(TSelectionMode mode);
    bool HasSelection() const;
    // Lines are separated by line feeds; in the line mode each line ends with one.
    QString SelectedText() const;
    void Copy();
    void Cut();
    // What is pasted takes the place of the selection as shown.
    void Paste();
    void DeleteSelection();

    // Lines in colours of their own, below the selection.
    void SetLineMarks(QList<QTextEdit::ExtraSelection> marks);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSpan {
        int From;
        int To;
    };

    // In the order of the text; none without a selection.
    std::vector<TSpan> SelectedSpans() const;
    bool TakeSelectionKey(QKeyEvent* event);
    void ReplaceSelection(const QString& text);
    void ShowSelection();
    void UpdateGutter();
    void PaintGutter();
    bool RunCommand(QKeyCombination keys);
    void DeleteTo(QTextCursor::MoveOperation place);
    void DeleteLine();
    void BreakLine(bool moveCaret);
    void ShiftLines(bool indent);
    void GoToMatchingBracket();
    void AddBookmarkKeys(int number);

    QWidget* const gutter_;
    std::array<QTextCursor, 10> bookmarks_;
    TSelectionMode selectionMode_ = TSelectionMode::Normal;
    std::optional<QPalette> ownPalette_;  // while the editor paints the selection itself
    QList<QTextEdit::ExtraSelection> lineMarks_;
    QString givenText_;
    QString givenContent_;  // what the document made of it
};
