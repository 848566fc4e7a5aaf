#pragma once

#include <functional>
#include <set>

#include "platform/widgets/CodeEdit.h"
#include "ui/sqleditor/SQLDialect.h"

class TSynSQLSyn;

struct TSynSelectedColor {
    QColor Background;
    QColor Foreground = Qt::white;
};

// The SQL editor. It paints an error line, a debug line and marked lines; with a TSQLSyn as its highlighter, the names
// of objects are links while Ctrl is held. Lines and columns count from 1, and -1 is no line.
class TSQLMemo : public TCodeEdit {
public:
    explicit TSQLMemo(QWidget* parent = nullptr);

    TSQLDialect SQLDialect = TSQLDialect::sqlPostgreSQL;
    int SQLLangDialect = 0;
    std::function<void(const QString& name)> OnLink;

    // Not owned; null for none.
    void SetHighlighter(TSynSQLSyn* highlighter);

    // Both follow their line when lines come or go. The user's next edit clears the error line.
    int ErrorLine() const { return errorLine_; }
    void SetErrorLine(int line);
    int DebugLine() const { return debugLine_; }
    void SetDebugLine(int line);
    void SetDebugLineColor(const TSynSelectedColor& colors);
    void SetMarkedLines(std::set<int> lines);

    // Kept for the owner; a change repaints the editor.
    const QStringList& Exclude() const { return exclude_; }
    void SetExclude(const QStringList& exclude);

    // The point is a column and a line.
    QString GetNameAt(QPoint point, bool withQualifier) const;
    QString GetNameAtCaret(bool withQualifier) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void UserEdit(const std::function<void()>& edit);
    void FollowLines(int position);
    void ShowSpecialLines();
    QString ExtendOperatorName(const QString& name, const QString& line, int start, int end) const;
    // Empty when there is none.
    QString LinkAt(QPoint point) const;
    void TrackLink(QPoint mouse, bool isCtrlHeld);
    void DoLink(const QString& name) const;

    TSynSQLSyn* highlighter_ = nullptr;
    int errorLine_ = -1;
    int debugLine_ = -1;
    TSynSelectedColor debugLineColor_{palette().highlight().color()};
    std::set<int> markedLines_;
    QStringList exclude_;
    int lineCount_ = 1;
    QString currentLink_;
};
