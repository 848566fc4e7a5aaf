#include "platform/widgets/CodeEdit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QShortcut>
#include <QTextBlock>

#include "platform/widgets/Guard.h"

namespace {

constexpr int kTabColumns = 4;
constexpr int kGutterMargin = 6;

}  // namespace

TCodeEdit::TCodeEdit(QWidget* parent) : QPlainTextEdit(parent), gutter_(new QWidget(this)) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF());
    setFont(fixed);
    setLineWrapMode(NoWrap);
    setTabStopDistance(kTabColumns * QFontMetricsF(fixed).horizontalAdvance(u' '));
    gutter_->installEventFilter(this);
    Connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutter(); });
    Connect(this, &QPlainTextEdit::updateRequest, this, [this] { gutter_->update(); });
    for (int number = 0; number < std::ssize(bookmarks_); ++number)
        AddBookmarkKeys(number);
}

QString TCodeEdit::Text() const {
    // The plain text would turn a no-break space, which may stand in a literal, into a blank.
    QString content = document()->toRawText();
    return content == givenContent_ ? givenText_ : content.replace(QChar::ParagraphSeparator, u'\n');
}

void TCodeEdit::SetText(const QString& text) {
    bookmarks_ = {};
    givenText_ = text;
    givenContent_.clear();
    setPlainText(text);
    givenContent_ = document()->toRawText();
}

void TCodeEdit::keyPressEvent(QKeyEvent* event) {
    const QKeyCombination keys(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    if (isReadOnly() || !RunCommand(keys))
        QPlainTextEdit::keyPressEvent(event);
}

bool TCodeEdit::RunCommand(QKeyCombination keys) {
    const auto is = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return keys == QKeyCombination(modifiers, key);
    };
    constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
    if (is(Qt::Key_Insert))
        setOverwriteMode(!overwriteMode());
    else if (is(Qt::Key_Backspace, Qt::AltModifier))
        undo();
    else if (is(Qt::Key_Backspace, kShift | Qt::AltModifier) || is(Qt::Key_Z, kCtrl | kShift))
        redo();
    else if (is(Qt::Key_T, kCtrl))
        DeleteTo(QTextCursor::NextWord);
    else if (is(Qt::Key_Y, kCtrl))
        DeleteLine();
    else if (is(Qt::Key_Y, kCtrl | kShift))
        DeleteTo(QTextCursor::EndOfBlock);
    else if (is(Qt::Key_M, kCtrl) || is(Qt::Key_Return, kShift) || is(Qt::Key_Enter, kShift))
        BreakLine(true);
    else if (is(Qt::Key_N, kCtrl))
        BreakLine(false);
    else if (is(Qt::Key_I, kCtrl | kShift))
        ShiftLines(true);
    else if (is(Qt::Key_U, kCtrl | kShift) || keys.key() == Qt::Key_Backtab)
        ShiftLines(false);
    else if (is(Qt::Key_B, kCtrl | kShift))
        GoToMatchingBracket();
    else
        return is(Qt::Key_Delete, kCtrl);
    return true;
}

void TCodeEdit::DeleteTo(QTextCursor::MoveOperation place) {
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.movePosition(place, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TCodeEdit::DeleteLine() {
    QTextCursor cursor(textCursor().block());
    if (!cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor))
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TCodeEdit::BreakLine(bool moveCaret) {
    insertPlainText("\n");
    if (!moveCaret)
        moveCursor(QTextCursor::PreviousCharacter);
    ensureCursorVisible();
}

void TCodeEdit::ShiftLines(bool indent) {
    QTextCursor selection = textCursor();
    // A selection that ends at the start of a line does not include that line.
    const int last = document()->findBlock(selection.selectionEnd() - (selection.hasSelection() ? 1 : 0)).blockNumber();
    selection.beginEditBlock();
    for (int line = document()->findBlock(selection.selectionStart()).blockNumber(); line <= last; ++line) {
        QTextCursor start(document()->findBlockByNumber(line));
        const auto next = [&] { return document()->characterAt(start.position()); };
        if (indent) {
            start.insertText("\t");
        } else if (next() == u'\t') {
            start.deleteChar();
        } else {
            for (int column = 0; column < kTabColumns && next() == u' '; ++column)
                start.deleteChar();
        }
    }
    selection.endEditBlock();
}

void TCodeEdit::GoToMatchingBracket() {
    const QString text = document()->toRawText();
    const QStringView brackets = u"()[]{}";
    QTextCursor cursor = textCursor();
    const qsizetype own = cursor.atEnd() ? -1 : brackets.indexOf(text[cursor.position()]);
    if (own < 0)
        return;
    int depth = 0;
    for (int at = cursor.position(); at >= 0 && at < text.size(); at += own % 2 == 0 ? 1 : -1) {
        depth += (text[at] == brackets[own]) - (text[at] == brackets[own ^ 1]);
        if (depth == 0) {
            cursor.setPosition(at);
            return setTextCursor(cursor);
        }
    }
}

// As shortcuts, because with Shift the key event tells of the sign above the digit.
void TCodeEdit::AddBookmarkKeys(int number) {
    const auto on = [&](Qt::KeyboardModifiers modifiers, auto slot) {
        const QKeyCombination keys(modifiers, Qt::Key(Qt::Key_0 + number));
        Connect(new QShortcut(keys, this, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this, slot);
    };
    QTextCursor* const bookmark = &bookmarks_[number];
    on(Qt::ControlModifier, [=, this] {
        if (!bookmark->isNull())
            setTextCursor(*bookmark);
    });
    on(Qt::ControlModifier | Qt::ShiftModifier, [=, this] {
        *bookmark = bookmark->block() == textCursor().block() ? QTextCursor() : textCursor();
        bookmark->clearSelection();
        gutter_->update();
    });
}

void TCodeEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    UpdateGutter();
}

bool TCodeEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != gutter_ || event->type() != QEvent::Paint)
        return QPlainTextEdit::eventFilter(watched, event);
    PaintGutter();
    return true;
}

void TCodeEdit::UpdateGutter() {
    // One more column holds a bookmark's digit.
    const qsizetype columns = std::max<qsizetype>(QString::number(blockCount()).size(), 2) + 1;
    const int width = fontMetrics().horizontalAdvance(QString(columns, u'9')) + 2 * kGutterMargin;
    setViewportMargins(width, 0, 0, 0);
    gutter_->setGeometry(QRect(contentsRect().topLeft(), QSize(width, viewport()->height())));
}

void TCodeEdit::PaintGutter() {
    QPainter painter(gutter_);
    painter.fillRect(gutter_->rect(), palette().alternateBase());
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
        if (top > gutter_->height())
            break;
        const QRect cell(2, top, gutter_->width() - kGutterMargin - 2, fontMetrics().height());
        painter.setPen(palette().placeholderText().color());
        painter.drawText(cell, Qt::AlignRight, QString::number(block.blockNumber() + 1));
        if (const auto mark = std::ranges::find(bookmarks_, block, &QTextCursor::block); mark != bookmarks_.end()) {
            painter.setPen(palette().link().color());
            painter.drawText(cell, Qt::AlignLeft, QString::number(mark - bookmarks_.begin()));
        }
    }
}
