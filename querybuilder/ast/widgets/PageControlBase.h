#pragma once

#include <QTabWidget>

enum class TTabStyle { tsTabs, tsButtons, tsFlatButtons };

// Frameless pages under a row of tabs.
class TvqPageControlBase : public QTabWidget {
public:
    // The room between the pages and what stands beside them.
    static constexpr int kClientMargin = 4;

    TvqPageControlBase();

    // An invalid colour leaves the row of tabs clear.
    void SetTabLook(TTabStyle style, bool hotTrack, const QColor& tabColor);

private:
    class TTabRow;

    TTabRow* const tabRow_;
};
