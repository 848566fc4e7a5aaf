#pragma once

#include <QKeySequence>
#include <QMap>
#include <QObject>

class QPlainTextEdit;

// Replaces the word before the caret by the template of that name when the shortcut is pressed. The shortcut is the
// completion's, whether a template is found or not: it never reaches the editor as typing.
class TAutoComplete : public QObject {
public:
    explicit TAutoComplete(QObject* owner) : QObject(owner) {}

    QKeySequence ShortCut{Qt::SHIFT | Qt::Key_Space};
    // Besides white space, what ends the word before the caret.
    QString EndOfTokenChr = "()[]. ";
    QMap<QString, QString> Templates;

    void SetEditor(QPlainTextEdit* editor);
    void Execute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* editor_ = nullptr;
};
