/*
 * Extends the code editor with coloured lines and with object names that act as links. Edits by
 * the user pass through UserEdit, which drops the error line, while every change of the document
 * passes through FollowLines, which keeps line numbers on their text. Mouse and key events update
 * the current link through TrackLink, and DoLink reports a chosen one to OnLink.
 */
#include "ui/sqleditor/SQLMemo.h"

#include <QTextBlock>

#include "platform/widgets/Guard.h"
#include "ui/sqleditor/SQLSyn.h"

namespace {

constexpr int kMaxNameLength = 255;

QPoint PointOf(const QTextCursor& cursor) {
    return {cursor.positionInBlock() + 1, cursor.blockNumber() + 1};
}

bool IsPostgreSQLOperator(QChar c) {
    return QStringView(u"!#$%&*+-/<=>?^|~@`").contains(c);
}

}  // namespace

TSQLMemo::TSQLMemo(QWidget* parent) : TCodeEdit(parent) {
    // Without tracking, Qt reports moves only while a button is down, and links would not show
    // under a hovering mouse.
    viewport()->setMouseTracking(true);
    Connect(document(), &QTextDocument::contentsChange, this, [this](int position) { FollowLines(position); });
    Connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { ShowSpecialLines(); });
}

void TSQLMemo::SetHighlighter(TSynSQLSyn* highlighter) {
    // The old highlighter is not owned, so it is only detached; otherwise both would format the
    // same document.
    if (highlighter_)
        highlighter_->setDocument(nullptr);
    highlighter_ = highlighter;
    if (highlighter_)
        highlighter_->setDocument(document());
}

// Special lines

void TSQLMemo::SetErrorLine(int line) {
    errorLine_ = line;
    ShowSpecialLines();
}

void TSQLMemo::SetDebugLine(int line) {
    debugLine_ = line;
    ShowSpecialLines();
}

void TSQLMemo::SetDebugLineColor(const TSynSelectedColor& colors) {
    debugLineColor_ = colors;
    ShowSpecialLines();
}

void TSQLMemo::SetMarkedLines(std::set<int> lines) {
    markedLines_ = std::move(lines);
    ShowSpecialLines();
}

void TSQLMemo::SetExclude(const QStringList& exclude) {
    exclude_ = exclude;
    viewport()->update();
}

void TSQLMemo::UserEdit(const std::function<void()>& edit) {
    // The revision tells real edits from keys that merely move the caret, which leave the error
    // line alone. Calls may nest, as when a key press pastes: the inner one clears the line and
    // the outer one finds nothing left to do.
    const int revision = document()->revision();
    edit();
    if (errorLine_ != -1 && document()->revision() != revision)
        SetErrorLine(-1);
}

void TSQLMemo::FollowLines(int position) {
    const int added = blockCount() - std::exchange(lineCount_, blockCount());
    const QTextBlock block = document()->findBlock(position);
    const int first = block.blockNumber() + (position == block.position() ? 1 : 2);
    for (int* line : {&errorLine_, &debugLine_}) {
        if (*line >= first)
            *line = *line + added < first ? -1 : *line + added;
    }
}

void TSQLMemo::ShowSpecialLines() {
    QList<QTextEdit::ExtraSelection> lines;
    const auto show = [&](int line, const TSynSelectedColor& colors) {
        // Covers -1 as well as lines past the end. The latter stay stored and appear once the text
        // has grown enough.
        if (line < 1 || line > blockCount())
            return;
        QTextEdit::ExtraSelection selection{QTextCursor(document()->findBlockByNumber(line - 1)), {}};
        selection.format.setBackground(colors.Background);
        selection.format.setForeground(colors.Foreground);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        lines << selection;
    };
    show(errorLine_, {Qt::darkRed});
    show(debugLine_, debugLineColor_);
    for (const int line : markedLines_)
        show(line, {Qt::red});
    SetLineMarks(lines);
}

// Links

QString TSQLMemo::GetNameAt(QPoint point, bool withQualifier) const {
    const QString line = document()->findBlockByNumber(point.y() - 1).text();
    QString name;
    int start = 0;
    bool afterDot = false;
    for (const TToken& token : SplitIntoTokens(line, SQLDialect)) {
        // A dot is skipped and joins the next token to the name before it. In s.emp, column 4
        // gives s.emp with the qualifier and emp without, while column 1 gives s either way.
        const bool continues = std::exchange(afterDot, withQualifier && token.Text == u'.');
        if (afterDot)
            continue;
        if (!continues)
            start = token.Position - 1;
        name = continues ? name + u'.' + token.Text : token.Text;
        if (const int end = start + static_cast<int>(name.size()); start <= point.x() && point.x() <= end)
            return ExtendOperatorName(name, line, start, end).left(kMaxNameLength);
    }
    return {};
}

QString TSQLMemo::GetNameAtCaret(bool withQualifier) const {
    return GetNameAt(PointOf(textCursor()), withQualifier);
}

QString TSQLMemo::ExtendOperatorName(const QString& name, const QString& line, int start, int end) const {
    if (SQLDialect != TSQLDialect::sqlPostgreSQL || name.size() != 1 || !IsPostgreSQLOperator(name[0]))
        return name;
    // Widens a single character to the whole operator: in a->>b, either > gives ->>.
    while (start > 0 && IsPostgreSQLOperator(line[start - 1]))
        --start;
    while (end < line.size() && IsPostgreSQLOperator(line[end]))
        ++end;
    return line.sliced(start, end - start);
}

QString TSQLMemo::LinkAt(QPoint point) const {
    const auto* links = dynamic_cast<const TSQLSyn*>(highlighter_);
    if (!links)
        return {};
    // The qualified name goes first, as it is the more exact one; the bare name is the fallback.
    for (const bool withQualifier : {IsQualifiedNameDialect(SQLDialect), false}) {
        const QString written = GetNameAt(point, withQualifier);
        const QString name = NormalizeIdentifier(written, SQLDialect, SQLLangDialect, links->CaseMode()).Text;
        if (links->IsLink(name))
            return name;
    }
    return {};
}

void TSQLMemo::TrackLink(QPoint mouse, bool isCtrlHeld) {
    // The place is ignored when Ctrl is up, so the key release can pass an empty point.
    currentLink_ = isCtrlHeld ? LinkAt(PointOf(cursorForPosition(mouse))) : QString();
    viewport()->setCursor(currentLink_.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

void TSQLMemo::DoLink(const QString& name) const {
    if (OnLink && !name.isEmpty())
        Guarded([&] { OnLink(name); });
}

// Events

void TSQLMemo::keyPressEvent(QKeyEvent* event) {
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries a modifier of its own, which is masked out. Returning here keeps
    // the key from the base class, so no line break is inserted.
    if (isEnter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier)
        return DoLink(LinkAt(PointOf(textCursor())));
    UserEdit([&] { TCodeEdit::keyPressEvent(event); });
    if (event->key() == Qt::Key_Control)
        TrackLink(viewport()->mapFromGlobal(QCursor::pos()), true);
}

void TSQLMemo::keyReleaseEvent(QKeyEvent* event) {
    TCodeEdit::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Control)
        TrackLink({}, false);
}

void TSQLMemo::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text arrives here and not as key presses, so it needs its own wrapping.
    UserEdit([&] { TCodeEdit::inputMethodEvent(event); });
}

void TSQLMemo::insertFromMimeData(const QMimeData* source) {
    UserEdit([&] { TCodeEdit::insertFromMimeData(source); });
}

void TSQLMemo::mouseMoveEvent(QMouseEvent* event) {
    TCodeEdit::mouseMoveEvent(event);
    TrackLink(event->pos(), event->modifiers() & Qt::ControlModifier);
}

void TSQLMemo::mousePressEvent(QMouseEvent* event) {
    TCodeEdit::mousePressEvent(event);
    // Looks the link up again for this click, since the stored one dates from the last move or
    // key.
    TrackLink(event->pos(), event->modifiers() & Qt::ControlModifier);
    DoLink(currentLink_);
}
