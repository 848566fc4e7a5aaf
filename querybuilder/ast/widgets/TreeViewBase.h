/*
 * Sets up a frameless tree with no header and a small minimum size, so layouts can shrink it.
 */
#pragma once

#include <QTreeWidget>

// A read-only tree of captions.
class TvqTreeViewBase : public QTreeWidget {
public:
    TvqTreeViewBase() {
        setHeaderHidden(true);
        setFrameShape(NoFrame);
        setUniformRowHeights(true);
        setIndentation(14);
    }

    QSize minimumSizeHint() const override { return {30, 30}; }
};
