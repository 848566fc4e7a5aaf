#pragma once

#include <deque>
#include <functional>

#include <QWidget>

#include "platform/system/Exception.h"
#include "tests/support/TestSupport.h"

class QAbstractItemView;
class QDialog;

// Drives windows as a user does. What a user could not do, such as clicking a hidden or disabled control, raises.

// The object of that name below the root; of several, a visible one. "frame/control" looks inside the frame.
QObject& FindObject(const QObject& root, const QString& name);

template <typename T = QWidget>
T& Find(const QObject& root, const QString& name) {
    if (auto* found = dynamic_cast<T*>(&FindObject(root, name)))
        return *found;
    throw Exception(name + " is of another class");
}

// Shows the window and waits until it has the keyboard.
void ShowWindow(QWidget& window);

// Clicks a control or triggers an action.
void Click(const QObject& root, const QString& name);
// Clicks the visible button with that caption, which is given without its mnemonic sign.
void ClickButton(const QWidget& root, const QString& caption);
void SetChecked(const QObject& root, const QString& name, bool checked = true);
// Replaces the text of an edit, an editable combo box, a spin box or a memo.
void Type(const QObject& root, const QString& name, const QString& text);
// Chooses the item of a combo box, or the tab of a page control, with that text.
void Choose(const QObject& root, const QString& name, const QString& text);
// Sends a key to the control that has the keyboard.
void Press(const QKeySequence& keys);
// The controls that Tab reaches, from the one that has the keyboard until it comes back there. Each is named by its
// object name, else by its caption, else as "NAME/CLASS" by its nearest named parent.
QStringList TabChain();
// True when the control that has the keyboard looks other than it does without it.
bool ShowsFocus(QWidget& control);

// The row of a list or tree whose first cell has that text, at any depth.
QModelIndex FindRow(const QAbstractItemView& view, const QString& text);
void ClickRow(QAbstractItemView& view, const QString& text, Qt::KeyboardModifiers modifiers = {});
void DoubleClickRow(QAbstractItemView& view, const QString& text);
// One line a row: two blanks for each level, then the cells with "|" between them.
QStringList RowsOf(const QAbstractItemView& view);

// The text of a label, button, edit, combo box, spin box or memo.
QString TextOf(const QObject& root, const QString& name);
// The window's title and the texts of its visible labels and read-only texts, one a line.
QString AllTextOf(const QWidget& window);

// The part of the widget that was painted anew while the action ran, and the event loop after it.
QRegion Repainted(QWidget& widget, const std::function<void()>& action);

// Runs the event loop until the condition holds; false when the time ran out.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 30000);

// Saves a picture of the window as NAME.png when TRALLEX_SCREENSHOTS names a folder.
// TRALLEX_TEST_THEME=dark and QT_SCALE_FACTOR=2 give the other looks.
void Screenshot(QWidget& window, const QString& name);

// Answers modal dialogs, in the order of the calls, which come before the action that opens them. A dialog that nobody
// expects, one that its answer leaves open and one that never comes all fail the test.
class TDialogScript : public QObject {
public:
    TDialogScript();
    ~TDialogScript() override;

    void Expect(std::function<void(QDialog&)> answer);
    // A dialog that shows the text; the button with that caption is clicked.
    void ExpectMessage(const QString& text, const QString& button = "OK");
    // A file or folder dialog, in which the path is chosen.
    void ExpectFileDialog(const QString& path);
    bool Done() const { return answers_.empty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Answer(QDialog& dialog);

    std::deque<std::function<void(QDialog&)>> answers_;
};

// The fixture of window tests: the program's look, and scripted dialogs.
class TWindowTest : public testing::Test {
protected:
    TWindowTest();

    TDialogScript Dialogs;
};
