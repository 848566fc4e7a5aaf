#pragma once

#include <QLabel>

// Shows the effect of what the user types: as plain text, and without ever widening the window.
class TSampleLabel : public QLabel {
public:
    explicit TSampleLabel(QWidget* parent = nullptr) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
};
