#pragma once

#include "platform/widgets/TextView.h"
#include "ui/projects/BaseAppClassFactory.h"

// Shows what a project descriptor writes.
class TSummaryView : public TTextView, public IProjectSummaryOutput {
public:
    using TTextView::TTextView;

    void AddSummaryHeader(const QString& text) override {
        if (!document()->isEmpty())
            AddLine({});
        AddLine(text, TLineStyle::Bold);
    }
    void AddSummaryLine(const QString& text) override { AddLine("    " + text); }
};
