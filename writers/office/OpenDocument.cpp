/*
 * Builds the XML that OpenDocument text and spreadsheet packages have in common. BeginContent adds
 * the leading entries and leaves content.xml open, so that a writer can stream its table into it;
 * EndContent closes that entry and adds styles.xml. The other functions return markup as strings,
 * which callers join and hand to these two. Styles and the elements that use them are linked by
 * name alone.
 */
#include "writers/office/OpenDocument.h"

#include "framework/TextEscaper.h"
#include "platform/system/StringFunx.h"
#include "writers/office/OfficeDataWriter.h"

namespace odf {
namespace {

QString RootStart(const char* name) {
    // Pairs a prefix with the word in its namespace name. The two differ for "number" and "fo":
    // the former gives xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0".
    constexpr std::pair<const char*, const char*> kNamespaces[] = {
        {"office", "office"}, {"style", "style"},      {"text", "text"},
        {"table", "table"},   {"number", "datastyle"}, {"fo", "xsl-fo-compatible"}};
    QString start = Format("%s<office:%s", kXmlDeclaration, name);
    for (const auto& [prefix, vocabulary] : kNamespaces)
        start += Format(R"( xmlns:%s="urn:oasis:names:tc:opendocument:xmlns:%s:1.0")", prefix, vocabulary);
    return start + R"( office:version="1.2">)";
}

QString Manifest(const QString& mediaType) {
    return kXmlDeclaration +
           Format(R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" )"
                  R"(manifest:version="1.2">)"
                  R"(<manifest:file-entry manifest:full-path="/" manifest:version="1.2" manifest:media-type="%s"/>)"
                  R"(<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>)"
                  R"(<manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>)"
                  "</manifest:manifest>",
                  mediaType);
}

// Asian and complex scripts have properties of their own.
QString ForEveryScript(const QString& property, const QString& value) {
    // The specifier %0:s goes back to the property, and the %s after it takes the value again. So
    // "font-size" and "12pt" give fo:font-size, style:font-size-asian and style:font-size-complex,
    // each with 12pt.
    return Format(R"( fo:%s="%s" style:%0:s-asian="%s" style:%0:s-complex="%s")", property, value);
}

}  // namespace

void BeginContent(TZipArchive& zip, const QString& kind, const QString& automaticStyles) {
    const QString mediaType = "application/vnd.oasis.opendocument." + kind;
    // The format wants this entry first and uncompressed, so that programs can tell the type from
    // the first bytes of the file.
    zip.AddStoredEntry("mimetype", mediaType);
    zip.AddEntry("META-INF/manifest.xml", Manifest(mediaType));
    zip.BeginEntry("content.xml");
    zip.Write(Format("%s<office:automatic-styles>%s</office:automatic-styles><office:body><office:%s>",
                     RootStart("document-content"), automaticStyles, kind)
                  .toStdString());
}

void EndContent(TZipArchive& zip, const QString& kind, const QString& stylesContent) {
    zip.Write(Format("</office:%s></office:body></office:document-content>", kind).toStdString());
    // The content entry has been open since BeginContent() and has to end before the next one is
    // added.
    zip.EndEntry();
    zip.AddEntry("styles.xml", RootStart("document-styles") + stylesContent + "</office:document-styles>");
}

QString Length(double points) {
    // Gives a point as the decimal separator in any locale, and two decimals: 42.5 becomes
    // "42.50pt".
    return QString::number(points, 'f', 2) + "pt";
}

QString Style(const QString& name, const QString& family, const QString& properties, const QString& attributes) {
    // The attributes follow the family without a separator, so they have to begin with a blank
    // unless they are empty.
    return Format(R"(<style:style style:name="%s" style:family="%s"%s>%s</style:style>)", name, family, attributes,
                  properties);
}

QString TextProperties(const TFont& font) {
    // The name is put in single quotes within the attribute, so quotes of its own are removed
    // first, and the rest is escaped for XML.
    const QString family = u'\'' + XmlEscaped(QString(font.Name).remove(u'\'')) + u'\'';
    // The first two texts are empty because bold and italic are written below as attributes for
    // every script.
    const QString lines = StyleMarkup(
        font, {"", "", R"( style:text-line-through-style="solid")", R"( style:text-underline-style="solid")"});
    return "<style:text-properties" + ForEveryScript("font-family", family) +
           ForEveryScript("font-size", Format("%dpt", font.Size)) +
           ForEveryScript("font-weight", font.Style & fsBold ? "bold" : "normal") +
           ForEveryScript("font-style", font.Style & fsItalic ? "italic" : "normal") +
           Format(R"( fo:color="#%s"%s/>)", HexRgb(font.Color), lines);
}

QString ColumnStyles(const std::vector<double>& widths) {
    QString styles;
    for (size_t column = 0; column < widths.size(); ++column) {
        // Columns() has to produce the same names, counted from zero: Column0, Column1 and so on.
        styles += Style(Format("Column%d", column), "table-column",
                        Format(R"(<style:table-column-properties style:column-width="%s"/>)", Length(widths[column])));
    }
    return styles;
}

QString Columns(size_t count) {
    QString columns;
    for (size_t column = 0; column < count; ++column)
        columns += Format(R"(<table:table-column table:style-name="Column%d"/>)", column);
    return columns;
}

}  // namespace odf
