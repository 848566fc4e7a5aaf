#pragma once

#include <vector>

#include <QString>

class TZipArchive;

// The packaging that XLSX and DOCX share.
namespace openxml {

constexpr const char* kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct TPart {
    QString Name;  // within the folder of the main part
    QString Kind;  // as content types and relationships call it
};

// The identifier by which the main part refers to another, by its index.
QString RelationshipId(size_t index);

// Adds the content types and the relationships. The vocabulary is "spreadsheetml" or "wordprocessingml".
void AddPackageParts(TZipArchive& zip, const QString& folder, const QString& vocabulary, const TPart& main,
                     const std::vector<TPart>& others);

}  // namespace openxml
