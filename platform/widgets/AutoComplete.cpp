#include "platform/widgets/AutoComplete.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

void TAutoComplete::SetEditor(QPlainTextEdit* editor) {
    if (editor_)
        editor_->removeEventFilter(this);
    editor_ = editor;
    if (editor_)
        editor_->installEventFilter(this);
}

void TAutoComplete::Execute() {
    if (!editor_ || editor_->isReadOnly())
        return;
    QTextCursor word = editor_->textCursor();
    word.clearSelection();
    const QString line = word.block().text();
    int start = word.positionInBlock();
    while (start > 0 && !line[start - 1].isSpace() && !EndOfTokenChr.contains(line[start - 1]))
        --start;
    const auto found = Templates.constFind(line.sliced(start, word.positionInBlock() - start));
    if (start == word.positionInBlock() || found == Templates.cend())
        return;
    word.setPosition(word.block().position() + start, QTextCursor::KeepAnchor);
    word.insertText(*found);
    editor_->setTextCursor(word);
}

bool TAutoComplete::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress &&
        QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()) == ShortCut) {
        Execute();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
