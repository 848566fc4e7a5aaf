#pragma once

#include <QComboBox>

// A fixed list. The first item is chosen at first.
class TComboList : public QComboBox {
public:
    explicit TComboList(const QStringList& items, QWidget* parent = nullptr);
    explicit TComboList(QWidget* parent = nullptr) : TComboList({}, parent) {}

    QString Text() const { return currentText(); }
    // A text that is not listed is appended, so that a stored value survives being shown.
    void SetText(const QString& text);
};

// An edit with a list of proposals, the first of which it starts with. What is typed is never completed or listed.
class TComboEdit : public QComboBox {
public:
    explicit TComboEdit(const QStringList& items, QWidget* parent = nullptr);
    explicit TComboEdit(QWidget* parent = nullptr) : TComboEdit({}, parent) {}

    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    // Proposals and texts set by code may be longer.
    void LimitTypingTo(int characters);
};
