/*
 * Turns colours and font styles into the text that file formats write.
 */
#include "framework/Graphics.h"

QString HexRgb(TColor color) {
    // Pure red, 0x0000FF as a TColor, gives "FF0000".
    return QString::asprintf("%06X", SwapRedAndBlue(color));
}

QString StyleMarkup(const TFont& font, const TFontStyleMarkup& markup) {
    const auto where = [&](TFontStyle style, const char* text) { return QString(font.Style & style ? text : ""); };
    return where(fsBold, markup.Bold) + where(fsItalic, markup.Italic) + where(fsStrikeOut, markup.StrikeOut) +
           where(fsUnderline, markup.Underline);
}
