#pragma once

#include <array>

#include <QPlainTextEdit>

// An editor for program text: fixed pitch, line numbers, ten bookmarks and the usual keys of such editors.
class TCodeEdit : public QPlainTextEdit {
public:
    explicit TCodeEdit(QWidget* parent = nullptr);

    // A text that was not edited comes back exactly as it was given, with its own line ends.
    QString Text() const;
    void SetText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    QString givenText_;
    QString givenContent_;  // what the document made of it
};
