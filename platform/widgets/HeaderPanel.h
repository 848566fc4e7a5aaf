#pragma once

#include <QWidget>

class QLabel;

// The band at the top of a wizard: a caption (laCaption) with a line of comment (laComment).
class THeaderPanel : public QWidget {
public:
    explicit THeaderPanel(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    void SetComment(const QString& comment);

private:
    QLabel* const laCaption;
    QLabel* const laComment;
};

// Makes the label's text bold and that many times its size.
void MakeHeading(QLabel* label, double scale = 1);
