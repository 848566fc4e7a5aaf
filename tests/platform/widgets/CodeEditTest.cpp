/*
 * Presses keys in a shown editor and checks the selected, copied and remaining text, template
 * completion and the keyboard focus. A selection is set as a plain range of the document, and the
 * mode last chosen by shortcut decides what that range covers. The mode outlives SetText(), so the
 * order of the key presses matters.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTextBlock>

#include "platform/widgets/AutoComplete.h"
#include "platform/widgets/CodeEdit.h"
#include "tests/support/Windows.h"

namespace {

class CodeEdit : public TWindowTest {};

void Select(TCodeEdit& edit, QPoint from, QPoint to) {
    const auto position = [&](QPoint point) {
        return edit.document()->findBlockByNumber(point.y()).position() + point.x();
    };
    QTextCursor cursor(edit.document());
    cursor.setPosition(position(from));
    cursor.setPosition(position(to), QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

TEST_F(CodeEdit, TakesTheSelectionAsTheModeSays) {
    struct TCase {
        const char* Keys;
        const char* Copied;
        const char* AfterDelete;
        const char* AfterTyping;
    };
    const TCase cases[] = {
        {"Ctrl+Shift+N", "b\nabcd", "abcdef\naefgh\nxyz", "abcdef\naxefgh\nxyz"},
        {"Ctrl+Shift+C", "b\nbcd", "abcdef\na\naefgh\nxyz", "abcdef\nax\naefgh\nxyz"},
        {"Ctrl+Shift+L", "ab\nabcdefgh\n", "abcdef\nxyz", "abcdef\nxxyz"},
    };
    TCodeEdit edit;
    ShowWindow(edit);
    for (const auto& [keys, copied, afterDelete, afterTyping] : cases) {
        SCOPED_TRACE(keys);
        Press(QKeySequence(keys));
        for (const char* action : {"Delete", "X"}) {
            edit.SetText("abcdef\nab\nabcdefgh\nxyz");
            Select(edit, {1, 1}, {4, 2});
            Screenshot(edit, QString("selection-") + QString(keys).back());
            Press(QKeySequence("Ctrl+C"));
            EXPECT_EQ(QApplication::clipboard()->text(), copied);
            Press(QKeySequence(action));
            EXPECT_EQ(edit.Text(), action == QString("X") ? afterTyping : afterDelete);
            // One undo has to bring everything back, so typing over a selection must be a single
            // step.
            edit.undo();
            EXPECT_EQ(edit.Text(), "abcdef\nab\nabcdefgh\nxyz");
        }
    }

    // The last line takes the line break before it along, and a rectangle may lie beyond a short line.
    edit.SetText("abcdef\nab\nabcdefgh\nxyz");
    // The loop left the editor in line mode, so one selected column stands for all of "xyz".
    Select(edit, {1, 3}, {2, 3});
    edit.DeleteSelection();
    EXPECT_EQ(edit.Text(), "abcdef\nab\nabcdefgh");
    Press(QKeySequence("Ctrl+Shift+C"));
    Select(edit, {3, 0}, {5, 2});
    EXPECT_EQ(edit.SelectedText(), "de\n\nde");
    Select(edit, {2, 1}, {2, 1});
    EXPECT_FALSE(edit.HasSelection());
}

TEST_F(CodeEdit, ShortcutCompletesOnlyATemplateAndNeverTypes) {
    TCodeEdit edit;
    TAutoComplete complete(&edit);
    complete.SetEditor(&edit);
    complete.Templates["sel"] = "select";
    ShowWindow(edit);
    // Completion wants the whole word before the cursor to be a template: the bracket ends the
    // word in "x(sel", while "xsel" and "x(se" name none.
    for (const char* typed : {"x(sel", "xsel", "x(se"}) {
        edit.SetText(typed);
        edit.moveCursor(QTextCursor::End);
        Press(QKeySequence("Shift+Space"));
        EXPECT_EQ(edit.Text(), typed == QString("x(sel") ? "x(select" : typed);
    }
}

}  // namespace

namespace {

// The editor takes Tab, and Ctrl+Tab is the way out, so that the keyboard is never caught in it.
TEST_F(CodeEdit, TabTypesATabAndCtrlTabGoesOn) {
    QWidget window;
    auto* edit = new TCodeEdit(&window);
    auto* next = new QLineEdit(&window);
    ShowWindow(window);
    edit->setFocus();
    Press(QKeySequence(Qt::Key_Tab));
    EXPECT_EQ(edit->Text(), "\t");
    Press(QKeySequence(Qt::CTRL | Qt::Key_Tab));
    EXPECT_EQ(QApplication::focusWidget(), next);
    next->setFocus();
    edit->setFocus();
    // Going back from the first of two controls wraps round to the last, so next is expected
    // again.
    Press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(edit->Text(), "\t");
}

}  // namespace
