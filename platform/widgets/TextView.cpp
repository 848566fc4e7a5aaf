#include "platform/widgets/TextView.h"

#include <QScopeGuard>

#include "platform/widgets/Theme.h"

TTextView::TTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(NoWrap);
    document()->setDocumentMargin(10);
}

void TTextView::AddLine(const QString& text, TLineStyle style) {
    QTextCharFormat format;
    if (style == TLineStyle::Bold)
        format.setFontWeight(QFont::Bold);
    if (style == TLineStyle::Error)
        format.setForeground(QColor(CurrentTheme() == TTheme::Dark ? 0xFF7B72 : 0xC62828));
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if (!end.atStart())
        end.insertBlock();
    end.insertText(text, format);
}

void TTextView::Refill(const std::function<void()>& addLines) {
    clear();
    QTextCursor change(document());
    change.beginEditBlock();
    const QScopeGuard endChange([&] {
        change.endEditBlock();
        moveCursor(QTextCursor::Start);
    });
    addLines();
}
