#include "platform/widgets/CodeEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/widgets/Guard.h"

namespace {

constexpr int kTabColumns = 4;
constexpr int kGutterMargin = 6;

// Lines do not wrap, so that a line is a block's only line.
QTextLine LineOf(const QTextBlock& block) {
    block.document()->documentLayout()->blockBoundingRect(block);  // lays it out when it is not yet
    return block.layout()->lineAt(0);
}

qreal XOf(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    return LineOf(block).cursorToX(position - block.position());
}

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
    Connect(this, &QPlainTextEdit::selectionChanged, this, [this] {
        if (selectionMode_ != TSelectionMode::Normal)
            ShowSelection();
    });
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

void TCodeEdit::SetSelectionMode(TSelectionMode mode) {
    if (mode == selectionMode_)
        return;
    selectionMode_ = mode;
    // The toolkit paints only a running selection. A rectangle or whole lines are painted as marks, over its own
    // selection, which then stays the way from the anchor to the caret but is not shown.
    if (mode == TSelectionMode::Normal) {
        setPalette(*std::exchange(ownPalette_, std::nullopt));
    } else if (!ownPalette_) {
        ownPalette_ = palette();
        QPalette hidden = palette();
        hidden.setBrush(QPalette::Highlight, QBrush());
        hidden.setBrush(QPalette::HighlightedText, QBrush());
        setPalette(hidden);
    }
    ShowSelection();
}

std::vector<TCodeEdit::TSpan> TCodeEdit::SelectedSpans() const {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    if (selectionMode_ == TSelectionMode::Normal)
        return {{cursor.selectionStart(), cursor.selectionEnd()}};
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    if (selectionMode_ == TSelectionMode::Line)
        return {{first.position(), std::min(last.position() + last.length(), document()->characterCount() - 1)}};
    // The columns are those of the screen, so that a tab counts for its width.
    const auto [left, right] = std::minmax({XOf(*document(), cursor.anchor()), XOf(*document(), cursor.position())});
    std::vector<TSpan> spans;
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= last.blockNumber(); block = block.next()) {
        const QTextLine line = LineOf(block);
        spans.push_back({block.position() + line.xToCursor(left), block.position() + line.xToCursor(right)});
    }
    return spans;
}

bool TCodeEdit::HasSelection() const {
    return std::ranges::any_of(SelectedSpans(), [](const TSpan& span) { return span.From < span.To; });
}

QString TCodeEdit::SelectedText() const {
    QStringList parts;
    for (const TSpan& span : SelectedSpans()) {
        QTextCursor part(document());
        part.setPosition(span.From);
        part.setPosition(span.To, QTextCursor::KeepAnchor);
        parts << part.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    QString text = parts.join(u'\n');
    if (selectionMode_ == TSelectionMode::Line && !text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    return text;
}

void TCodeEdit::Copy() {
    if (selectionMode_ == TSelectionMode::Normal)
        copy();
    else if (HasSelection())
        QGuiApplication::clipboard()->setText(SelectedText());
}

void TCodeEdit::Cut() {
    if (selectionMode_ == TSelectionMode::Normal) {
        cut();
    } else if (!isReadOnly()) {
        Copy();
        DeleteSelection();
    }
}

void TCodeEdit::Paste() {
    if (selectionMode_ == TSelectionMode::Normal || !textCursor().hasSelection())
        paste();
    else if (!isReadOnly())
        ReplaceSelection(QGuiApplication::clipboard()->text());
}

void TCodeEdit::DeleteSelection() {
    ReplaceSelection({});
}

void TCodeEdit::ReplaceSelection(const QString& text) {
    std::vector<TSpan> spans = SelectedSpans();
    if (spans.empty())
        return;
    // The last line of the text takes the line break before it along.
    if (selectionMode_ == TSelectionMode::Line && spans.front().To == document()->characterCount() - 1 &&
        spans.front().From > 0)
        --spans.front().From;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
        cursor.setPosition(span->From);
        cursor.setPosition(span->To, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void TCodeEdit::SetLineMarks(QList<QTextEdit::ExtraSelection> marks) {
    lineMarks_ = std::move(marks);
    ShowSelection();
}

void TCodeEdit::ShowSelection() {
    QList<QTextEdit::ExtraSelection> shown = lineMarks_;
    if (selectionMode_ != TSelectionMode::Normal) {
        for (const TSpan& span : SelectedSpans()) {
            QTextEdit::ExtraSelection part{QTextCursor(document()), {}};
            part.cursor.setPosition(span.From);
            part.cursor.setPosition(span.To, QTextCursor::KeepAnchor);
            part.format.setBackground(ownPalette_->highlight());
            part.format.setForeground(ownPalette_->highlightedText());
            part.format.setProperty(QTextFormat::FullWidthSelection, selectionMode_ == TSelectionMode::Line);
            shown << part;
        }
    }
    setExtraSelections(shown);
}

void TCodeEdit::keyPressEvent(QKeyEvent* event) {
    if (TakeSelectionKey(event))
        return;
    const QKeyCombination keys(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    if (isReadOnly() || !RunCommand(keys))
        QPlainTextEdit::keyPressEvent(event);
}

// In the column and line modes, what would act on the toolkit's selection acts on the selection as shown.
bool TCodeEdit::TakeSelectionKey(QKeyEvent* event) {
    if (selectionMode_ == TSelectionMode::Normal || !textCursor().hasSelection())
        return false;
    if (event->matches(QKeySequence::Copy)) {
        Copy();
        return true;
    }
    if (isReadOnly())
        return false;
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Backspace && !(modifiers & Qt::AltModifier)) ||
        (key == Qt::Key_Delete && modifiers == Qt::NoModifier)) {
        DeleteSelection();
        return true;
    }
    // What is typed or pasted takes the place of the selection.
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return true;
    }
    const QString text = event->text();
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) || key == Qt::Key_Backtab || text.isEmpty() ||
        !(text[0].isPrint() || text[0] == u'\t' || text[0] == u'\r'))
        return false;
    ReplaceSelection(QString(text).replace(u'\r', u'\n'));
    return true;
}

void TCodeEdit::mousePressEvent(QMouseEvent* event) {
    // A press in the toolkit's selection would drag it, and in these modes it is not what is shown.
    if (selectionMode_ != TSelectionMode::Normal && event->button() == Qt::LeftButton &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        setTextCursor(cursor);
    }
    QPlainTextEdit::mousePressEvent(event);
}

bool TCodeEdit::RunCommand(QKeyCombination keys) {
    const auto is = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        return keys == QKeyCombination(modifiers, key);
    };
    constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
    if (is(Qt::Key_Insert))
        setOverwriteMode(!overwriteMode());
    else if (is(Qt::Key_Tab, kCtrl))
        QWidget::focusNextPrevChild(true);
    else if (is(Qt::Key_Backtab, kCtrl | kShift) || is(Qt::Key_Tab, kCtrl | kShift))
        QWidget::focusNextPrevChild(false);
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
    else if (is(Qt::Key_N, kCtrl | kShift))
        SetSelectionMode(TSelectionMode::Normal);
    else if (is(Qt::Key_C, kCtrl | kShift))
        SetSelectionMode(TSelectionMode::Column);
    else if (is(Qt::Key_L, kCtrl | kShift))
        SetSelectionMode(TSelectionMode::Line);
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
    DeleteSelection();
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
