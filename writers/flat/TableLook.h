#pragma once

#include "framework/DataWriterProperties.h"
#include "framework/Graphics.h"

// The fonts and colours of a table in a document.
struct TTableLook {
    TCaptionWritableImplClass CaptionProp;
    TFont Font;
    TFont CaptionFont{.Style = fsBold};
    TColor BgColor = kWhite;
    TColor BgCaptionColor = kGray;

    void PublishLook(TPropertyList& list);
};
