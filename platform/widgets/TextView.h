#pragma once

#include <QPlainTextEdit>

enum class TLineStyle { Normal, Bold, Error };

// Read-only lines that do not wrap.
class TTextView : public QPlainTextEdit {
public:
    explicit TTextView(QWidget* parent = nullptr);

    void AddLine(const QString& text, TLineStyle style = TLineStyle::Normal);
    // Replaces the lines by those that the function adds, and shows the first.
    void Refill(const std::function<void()>& addLines);
};
