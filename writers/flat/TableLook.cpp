/*
 * Publishes the table look under fixed names, for settings types that include it.
 */
#include "writers/flat/TableLook.h"

void TTableLook::PublishLook(TPropertyList& list) {
    list("CaptionProp", CaptionProp);
    list("Font", Font);
    list("CaptionFont", CaptionFont);
    list("BgColor", BgColor, TColorValue());
    list("BgCaptionColor", BgCaptionColor, TColorValue());
}
