/*
 * Writes the parts that tell a reader what an Office Open XML package contains: the content types,
 * the relationship from the package to its main part, and those from the main part to the others.
 * The markup of the main part has to use the identifiers that RelationshipId() gives for the order
 * of the others.
 */
#include "writers/office/OpenXmlPackage.h"

#include "platform/system/StringFunx.h"
#include "writers/office/OfficeDataWriter.h"

namespace openxml {
namespace {

QString Relationships(const std::vector<TPart>& targets) {
    QString xml = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    for (size_t i = 0; i < targets.size(); ++i) {
        xml += Format(R"(<Relationship Id="%s" Type="%s/%s" Target="%s"/>)", RelationshipId(i), kRelationships,
                      targets[i].Kind, targets[i].Name);
    }
    return kXmlDeclaration + xml + "</Relationships>";
}

QString ContentTypes(const QString& folder, const QString& vocabulary, const std::vector<TPart>& parts) {
    QString xml =
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)";
    for (const TPart& part : parts) {
        xml += Format(R"(<Override PartName="/%s/%s" )"
                      R"(ContentType="application/vnd.openxmlformats-officedocument.%s.%s+xml"/>)",
                      folder, part.Name, vocabulary, part.Kind);
    }
    return kXmlDeclaration + xml + "</Types>";
}

}  // namespace

QString RelationshipId(size_t index) {
    // Counts from one, so the part with index 0 is "rId1".
    return "rId" + QString::number(index + 1);
}

void AddPackageParts(TZipArchive& zip, const QString& folder, const QString& vocabulary, const TPart& main,
                     const std::vector<TPart>& others) {
    // The main part needs a content type like the others, but is no target of its own
    // relationships.
    std::vector<TPart> all = others;
    all.insert(all.begin(), main);
    zip.AddEntry("[Content_Types].xml", ContentTypes(folder, vocabulary, all));
    // This target starts from the root of the package, hence the folder. Those of the main part
    // are relative to its folder and need just their names.
    zip.AddEntry("_rels/.rels", Relationships({{folder + u'/' + main.Name, "officeDocument"}}));
    zip.AddEntry(Format("%s/_rels/%s.rels", folder, main.Name), Relationships(others));
}

}  // namespace openxml
