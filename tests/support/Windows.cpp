/*
 * Drives windows from tests much as a user would, by clicks, keys and answers to dialogs, and
 * reads back what they show. Controls are looked up by object name through FindObject, and clicks
 * and typing pass through Usable, so a step on a hidden or disabled control throws instead of
 * doing nothing. A modal dialog blocks the call that opens it, so TDialogScript takes its answers
 * beforehand: Expect queues them, its event filter on the application notices a dialog being
 * shown, and Answer plays the next one from inside the dialog's own event loop. The script must
 * therefore exist, with its answers queued, before the step that opens a dialog.
 */
#include "tests/support/Windows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "platform/widgets/Theme.h"

namespace {

// Stepping past the place of each removed ampersand keeps the second one of a doubled pair, which
// stands for a real ampersand: "Save && &Quit" becomes "Save & Quit".
QString WithoutMnemonic(QString caption) {
    for (qsizetype at = 0; (at = caption.indexOf('&', at)) >= 0; ++at)
        caption.remove(at, 1);
    return caption;
}

// Pending events run first, so that a change of visibility or state still in the queue counts.
QWidget& Usable(QWidget& control) {
    QApplication::processEvents();
    if (!control.isVisible() || !control.isEnabled())
        throw Exception(control.objectName() + (control.isVisible() ? " is disabled" : " is hidden"));
    return control;
}

// The click lands in the middle of the smaller of the real and the preferred width: a check box
// 400 wide that needs 120 is clicked at x = 60. The floor of 2 keeps the point inside a control
// without a size hint, whose hint is -1.
void ClickControl(QWidget& control) {
    // A check box or radio button ends with its text, however wide the layout makes it.
    const QSize size = Usable(control).size().boundedTo(control.sizeHint().expandedTo({2, 2}));
    QTest::mouseClick(&control, Qt::LeftButton, {}, {size.width() / 2, control.height() / 2});
}

// The result is in the viewport's coordinates and holds only for the present scroll position, so
// the scrolling comes before the measuring.
QPoint PointOfRow(QAbstractItemView& view, const QString& text) {
    Usable(view);
    const QModelIndex row = FindRow(view, text);
    view.scrollTo(row);
    return view.visualRect(row).center();
}

// Goes depth first, each level two spaces further in: a row "a|1" with a child "b|2" gives "a|1",
// then "  b|2". Children are looked for under column 0 only.
void AddRows(const QAbstractItemModel& model, const QModelIndex& parent, const QString& indent, QStringList& rows) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(parent); ++column)
            cells << model.index(row, column, parent).data().toString();
        rows << indent + cells.join('|');
        AddRows(model, model.index(row, 0, parent), indent + "  ", rows);
    }
}

}  // namespace

// A name may be a path, resolved from the left: "page/box/edit" finds page, then box below it,
// then edit below that. This tells apart controls that share a name.
QObject& FindObject(const QObject& root, const QString& name) {
    if (name.contains('/'))
        return FindObject(FindObject(root, name.section('/', 0, 0)), name.section('/', 1));
    const QList<QObject*> found = root.findChildren<QObject*>(name);
    if (found.isEmpty())
        throw Exception("There is no " + name);
    // Of several objects with the name a visible widget wins. Otherwise the first is returned,
    // which may be hidden or no widget at all, such as an action.
    for (QObject* object : found) {
        if (object->isWidgetType() && static_cast<QWidget*>(object)->isVisible())
            return *object;
    }
    return *found.first();
}

void ShowWindow(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        throw Exception("The window did not become active");
}

void Click(const QObject& root, const QString& name) {
    auto* action = qobject_cast<QAction*>(&FindObject(root, name));
    if (!action)
        return ClickControl(Find(root, name));
    // Triggering a disabled action does nothing in Qt, so without this check the test would go on
    // as if it had worked.
    if (!action->isEnabled())
        throw Exception(name + " is disabled");
    action->trigger();
}

void ClickButton(const QWidget& root, const QString& caption) {
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && WithoutMnemonic(button->text()) == caption)
            return ClickControl(*button);
    }
    throw Exception("There is no button " + caption);
}

void SetChecked(const QObject& root, const QString& name, bool checked) {
    if (Find<QAbstractButton>(root, name).isChecked() != checked)
        Click(root, name);
}

// Replaces the whole content, so an empty text just clears the control. Characters are sent by
// their text and not by a key code, which lets any letter through; a line end goes as Return.
void Type(const QObject& root, const QString& name, const QString& text) {
    QWidget& control = Usable(Find(root, name));
    if (const auto* box = qobject_cast<QComboBox*>(&control); box && !box->isEditable())
        throw Exception(name + " is a fixed list");
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&control, Qt::Key_Delete);
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, &control, letter == '\n' ? Qt::Key_Return : Qt::Key_unknown, letter, {});
}

void Choose(const QObject& root, const QString& name, const QString& text) {
    QWidget& control = Usable(Find(root, name));
    if (auto* tabs = qobject_cast<QTabWidget*>(&control)) {
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tabs->isTabVisible(tab) && WithoutMnemonic(tabs->tabText(tab)) == text)
                return QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
        }
    } else if (auto& box = Find<QComboBox>(root, name); box.findText(text) >= 0) {
        // Setting the index does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is emitted by hand for code that listens to it.
        box.setCurrentIndex(box.findText(text));
        return Q_EMIT box.activated(box.currentIndex());
    }
    throw Exception(name + " does not offer " + text);
}

void Press(const QKeySequence& keys) {
    QApplication::processEvents();
    if (!QApplication::focusWidget())
        throw Exception("No control has the keyboard");
    QTest::keySequence(QApplication::focusWidget(), keys);
}

namespace {

// The control and the few pixels round it, where lies a frame that its parent draws for it.
QImage LookOf(QWidget& control) {
    QWidget& window = *control.window();
    constexpr int kReach = 3;
    return window
        .grab(QRect(control.mapTo(&window, QPoint()), control.size()).adjusted(-kReach, -kReach, kReach, kReach))
        .toImage();
}

}  // namespace

// The control must have the keyboard when this is called, as the first picture is taken to be the
// focused one. It gets the keyboard back at the end.
bool ShowsFocus(QWidget& control) {
    const QImage focused = LookOf(control);
    control.clearFocus();
    const QImage unfocused = LookOf(control);
    control.setFocus();
    return focused != unfocused;
}

QStringList TabChain() {
    // Names starting with "qt_" belong to Qt's inner widgets and count as none. A control without
    // a name or caption is called after its nearest named ancestor and its class, as in
    // "page/QLineEdit".
    const auto nameOf = [](const QWidget* control) {
        if (!control->objectName().isEmpty() && !control->objectName().startsWith("qt_"))
            return control->objectName();
        if (const auto* button = qobject_cast<const QAbstractButton*>(control); button && !button->text().isEmpty())
            return WithoutMnemonic(button->text());
        const QWidget* named = control->parentWidget();
        while (named && (named->objectName().isEmpty() || named->objectName().startsWith("qt_")))
            named = named->parentWidget();
        return (named ? named->objectName() : QString()) + "/" + control->metaObject()->className();
    };
    QApplication::processEvents();
    QWidget* const first = QApplication::focusWidget();
    if (!first)
        throw Exception("No control has the keyboard");
    QStringList names{nameOf(first)};
    // A stop that looks the same with and without the keyboard is marked, as the user cannot see it. The first
    // control is seen without it once Tab has left it, by when the window shows focus as the keyboard moves it.
    QPointer<QWidget> previous = first;
    QImage previousFocused;
    QImage firstUnfocused;
    const auto markUnseen = [&](int index, const QImage& focused, const QImage& unfocused) {
        if (focused == unfocused)
            names[index] += " (focus unseen)";
    };
    // Ends a chain that never returns to its start, such as A, B, C, B, C and so on.
    constexpr int kMostControls = 100;
    while (names.size() < kMostControls) {
        // An editor that takes Tab is left with Ctrl+Tab.
        const auto* editor = qobject_cast<const QPlainTextEdit*>(QApplication::focusWidget());
        QTest::keyClick(
            QApplication::focusWidget(), Qt::Key_Tab,
            editor && !editor->tabChangesFocus() && !editor->isReadOnly() ? Qt::ControlModifier : Qt::NoModifier);
        QWidget* const control = QApplication::focusWidget();
        // With the stops A and B, the first Tab takes A's unfocused picture and then B's focused
        // one. The second compares B with its unfocused look, and being back at A, compares A with
        // the picture kept from the first. A control deleted when it lost the keyboard is skipped.
        if (previous == first && firstUnfocused.isNull())
            firstUnfocused = LookOf(*first);
        else if (previous)
            markUnseen(names.size() - 1, previousFocused, LookOf(*previous));
        if (control == first) {
            // A lone control never lost the keyboard, so there is no unfocused picture to compare.
            if (names.size() > 1)
                markUnseen(0, LookOf(*first), firstUnfocused);
            return names;
        }
        names << nameOf(control);
        previous = control;
        previousFocused = LookOf(*control);
    }
    throw Exception("Tab does not come back to " + names.first() + ": " + names.join(", "));
}

QModelIndex FindRow(const QAbstractItemView& view, const QString& text) {
    const QAbstractItemModel& model = *view.model();
    const QModelIndexList rows =
        model.match(model.index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    if (rows.isEmpty())
        throw Exception(view.objectName() + " has no row " + text);
    return rows.first();
}

void ClickRow(QAbstractItemView& view, const QString& text, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, PointOfRow(view, text));
}

void DoubleClickRow(QAbstractItemView& view, const QString& text) {
    ClickRow(view, text);
    // The point is worked out anew, since the first click may have scrolled the view or moved the
    // row.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, PointOfRow(view, text));
}

// Reads the model and not the screen, so rows that are collapsed or scrolled away are included.
QStringList RowsOf(const QAbstractItemView& view) {
    QStringList rows;
    AddRows(*view.model(), {}, {}, rows);
    return rows;
}

// Takes the first of these properties that the object has. One that exists but is empty is still
// valid and gives an empty text, not the exception.
QString TextOf(const QObject& root, const QString& name) {
    const QObject& control = FindObject(root, name);
    for (const char* property : {"currentText", "plainText", "text"}) {
        if (const QVariant text = control.property(property); text.isValid())
            return text.toString();
    }
    throw Exception(name + " has no text");
}

QString AllTextOf(const QWidget& window) {
    QStringList texts{window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts << label->text();
    }
    for (const QTextEdit* text : window.findChildren<QTextEdit*>()) {
        // With the line ends that the program's messages have, which the text keeps as paragraphs.
        if (text->isVisible() && text->isReadOnly())
            texts << text->toPlainText().replace(u'\n', "\r\n");
    }
    return texts.join('\n');
}

// The region is in the widget's own coordinates and leaves out its children, as the filter sits on
// the widget alone. For an item view, pass the viewport.
QRegion Repainted(QWidget& widget, const std::function<void()>& action) {
    struct TRecorder : QObject {
        QRegion Region;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                Region += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    // What was pending before is not the action's.
    QTest::qWait(50);
    widget.installEventFilter(&recorder);
    action();
    QTest::qWait(50);
    widget.removeEventFilter(&recorder);
    return recorder.Region;
}

bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
    return QTest::qWaitFor(condition, milliseconds);
}

void Screenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TRALLEX_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(50);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png")) << name;
}

TDialogScript::TDialogScript() {
    // Native dialogs have no Qt widgets inside that an answer could find and fill in.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->installEventFilter(this);
}

TDialogScript::~TDialogScript() {
    EXPECT_TRUE(Done()) << answers_.size() << " expected dialog(s) never came";
}

void TDialogScript::Expect(std::function<void(QDialog&)> answer) {
    answers_.push_back(std::move(answer));
}

void TDialogScript::ExpectMessage(const QString& text, const QString& button) {
    // Captures by copy, as the answer runs after this function has returned.
    Expect([=](QDialog& dialog) {
        EXPECT_THAT(AllTextOf(dialog), HasText(text));
        ClickButton(dialog, button);
    });
}

void TDialogScript::ExpectFileDialog(const QString& path) {
    Expect([=](QDialog& dialog) {
        if (!qobject_cast<QFileDialog*>(&dialog))
            throw Exception("Not a file dialog: " + AllTextOf(dialog));
        // A marked file would go before the typed name.
        Find<QAbstractItemView>(dialog, "listView").clearSelection();
        Find<QLineEdit>(dialog, "fileNameEdit").setText(path);
        dialog.accept();
    });
}

bool TDialogScript::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || event->spontaneous())
        return false;
    // Whether the wait dialog comes depends on the machine's speed.
    if (auto* dialog = qobject_cast<QDialog*>(watched);
        dialog && dialog->isModal() && dialog->objectName() != "fmWaitThread") {
        // The dialog is still being shown at this moment, so the answer waits for the next turn of
        // the event loop, by when the dialog may already be gone.
        QTimer::singleShot(0, this, [this, dialog = QPointer(dialog)] {
            if (dialog && dialog->isVisible())
                Answer(*dialog);
        });
    }
    return false;
}

void TDialogScript::Answer(QDialog& dialog) {
    const QPointer alive(&dialog);
    // This runs from a timer, and an exception must not pass through Qt's event loop, so it is
    // turned into a test failure here.
    const QString failure = ErrorOf([&] {
        if (answers_.empty())
            throw Exception("Unexpected dialog: " + AllTextOf(dialog));
        const auto answer = std::move(answers_.front());
        // The entry leaves the queue before it is played, because an answer may open a further
        // dialog, which comes back into this function and needs the next entry in front.
        answers_.pop_front();
        ShowWindow(dialog);
        answer(dialog);
        if (!WaitUntil([&] { return !alive || !alive->isVisible(); }, 5000))
            throw Exception("The dialog stayed open: " + AllTextOf(dialog));
    });
    if (failure.isEmpty())
        return;
    ADD_FAILURE() << failure;
    // Calls the base version directly, so that a dialog whose own done refuses to close cannot
    // keep the test hanging.
    if (alive)
        alive->QDialog::done(QDialog::Rejected);
}

TWindowTest::TWindowTest() {
    ApplyTheme(qEnvironmentVariable("TRALLEX_TEST_THEME") == "dark" ? TTheme::Dark : TTheme::Light);
}
