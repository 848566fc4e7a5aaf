#include "writers/flat/HtmlDataWriter.h"

#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"

namespace {

// HTML forbids more than XML: also DEL, the controls from U+0080 to U+009F and every noncharacter.
void SpellForHtml(std::string& out, char32_t character) {
    constexpr char32_t kDelete = 0x7F;
    constexpr char32_t kDeletePicture = 0x2421;
    const bool isNoncharacter = (character >= 0xFDD0 && character <= 0xFDEF) || (character & 0xFFFE) == 0xFFFE;
    if (character == kDelete)
        AppendUtf8(out, kDeletePicture);
    else if ((character > kDelete && character <= 0x9F) || isNoncharacter)
        AppendUtf8(out, kReplacementCharacter);
    else
        SpellForXml(out, character);
}

// Nothing in it can end the string or the style element.
QString CssString(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        const bool harmless = c.unicode() > 127 || c.isLetterOrNumber() || c == u' ' || c == u'-';
        escaped += harmless ? QString(c) : u'\\' + QString::number(c.unicode(), 16) + u' ';
    }
    return u'"' + escaped + u'"';
}

QString CssLook(const TFont& font, TColor background) {
    QString look = Format("font-family: %s, sans-serif; font-size: %dpt; font-weight: %s; color: #%s; background: #%s;",
                          CssString(font.Name), font.Size, font.Style & fsBold ? "bold" : "normal", HexRgb(font.Color),
                          HexRgb(background));
    if (font.Style & fsItalic)
        look += " font-style: italic;";
    if (font.Style & (fsUnderline | fsStrikeOut)) {
        look += Format(" text-decoration:%s%s;", font.Style & fsUnderline ? " underline" : "",
                       font.Style & fsStrikeOut ? " line-through" : "");
    }
    return look;
}

}  // namespace

THtmlDataWriter::THtmlDataWriter() : escaper_(SpellForHtml, {.LineEnd = "<br>"}) {}

void THtmlDataWriter::BeginFile() {
    const QString head = Format(R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>%s</title>
<style>
table { border-collapse: collapse; }
th, td { border: 1px solid #A0A0A0; padding: 2px 6px; text-align: left; vertical-align: top; }
th, td { white-space: pre-wrap; overflow-wrap: break-word; max-width: 40em; }
th { %s }
td { %s }
td.n { text-align: right; white-space: nowrap; max-width: none; }
</style>
</head>
<body>
)",
                                TTextEscaper(SpellForHtml).Escaped(Title()),
                                CssLook(properties_.CaptionFont, properties_.BgCaptionColor),
                                CssLook(properties_.Font, properties_.BgColor));
    Out().Write(head.toStdString());
}

void THtmlDataWriter::BeginTable() {
    Out().Write("<table>\n");
    if (properties_.CaptionProp.WriteCaptions) {
        Out().Write("<thead>\n");
        WriteCells(TCaptionRow(Columns()).Row(), "<th>", "</th>");
        Out().Write("</thead>\n");
    }
    Out().Write("<tbody>\n");
}

void THtmlDataWriter::WriteRow(TRow row) {
    WriteCells(row, "<td>", "</td>");
}

void THtmlDataWriter::WriteCells(TRow row, std::string_view start, std::string_view end) {
    TOutputFile& out = Out();
    out.Write("<tr>");
    for (size_t column = 0; column < row.size(); ++column) {
        out.Write(IsNumber(column, row[column]) ? R"(<td class="n">)" : start);
        escaper_.Write(out, row[column], Formatter(column));
        out.Write(end);
    }
    out.Write("</tr>\n");
}

void THtmlDataWriter::EndTable() {
    Out().Write("</tbody>\n</table>\n");
}

void THtmlDataWriter::EndFile() {
    Out().Write("</body>\n</html>\n");
}
