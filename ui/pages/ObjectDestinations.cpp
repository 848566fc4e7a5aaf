/*
 * Fills in the folders, file names and table names that the exported objects still lack for the
 * chosen export type. Apply makes one pass per setting that the type uses, and each pass has its
 * own set of used names. Objects that already have a name come first in a pass, so that generated
 * names can avoid theirs.
 */
#include "ui/pages/ObjectDestinations.h"

#include "framework/UniqueNames.h"
#include "framework/source/CoreItems.h"
#include "platform/system/SystemFunx.h"
#include "writers/flat/mdb/AccessWriterProperties.h"
#include "xbase/DBFWriterProperties.h"

namespace {

// The used names are compared without extension, which is added once the base is settled.
QString MakeObjectFileName(const TDestinationRules& rules, const QString& name, const TUsedNames& usedBases) {
    const QString base = rules.Type == TExportType::DBF
                             ? MakeDbfFileName(rules.HasSchemas ? ExtractObjectName(name) : name, usedBases)
                             : usedBases.MakeUnique(MakePathComponent(name));
    return base + GetExportTypeFileExt(rules.Type);
}

QString MakeDestTableName(const TDestinationRules& rules, const QString& name, const TUsedNames& used) {
    return rules.Type == TExportType::Access ? MakeAccessIdentifier(name, used, "table") : name;
}

QString MakeBlobDirectory(const TDestinationRules& rules, const QString& name, const TUsedNames& used) {
    // Without separate folders all objects share the export folder, and no unique name is needed.
    if (!rules.SeparateBlobDirs)
        return rules.ExportDir;
    const QString base = JoinPath(rules.ExportDir, MakePathComponent(name));
    QString folder = base;
    // If EMP is taken the next tries are EMP1 and EMP2; the number is always put after the
    // original name, not after the last try.
    for (int number = 1; used.Contains(folder); ++number)
        folder = base + QString::number(number);
    return folder;
}

// Visits the objects that have the setting before those that have not, so that new names avoid all kept ones.
template <typename Visit>
void KeptFirst(TExportObjectList& objects, QString TExportedObjectInfo::*setting, Visit visit) {
    // Pointers are sorted instead of the objects, so the list keeps its order.
    std::vector<TExportedObjectInfo*> order;
    for (TExportedObjectInfo& object : objects)
        order.push_back(&object);
    std::ranges::stable_partition(order, [&](const auto* object) { return !(object->*setting).isEmpty(); });
    TUsedNames used;
    for (TExportedObjectInfo* object : order)
        visit(object->*setting, object->TableName, used);
}

}  // namespace

void TDestinationRules::Apply(TExportObjectList& objects) const {
    if (IsBlobExport(Type)) {
        KeptFirst(objects, &TExportedObjectInfo::ExportDir, [&](QString& folder, const QString& name, auto& used) {
            if (folder.isEmpty())
                folder = MakeBlobDirectory(*this, name, used);
            used.Add(folder);
        });
    }
    if (!IsSingleFileExport(Type)) {
        KeptFirst(objects, &TExportedObjectInfo::FileName, [&](QString& file, const QString& name, auto& used) {
            // A kept name follows a change of type: emp.csv becomes emp.xml when the extension of
            // the type is .xml.
            file = file.isEmpty() ? MakeObjectFileName(*this, name, used)
                                  : ChangeFileExt(file, GetExportTypeFileExt(Type));
            // Stored without folder and extension, the form in which MakeObjectFileName looks
            // names up.
            used.Add(ChangeFileExt(ExtractFileName(file), {}));
        });
    }
    if (UsesDestTableName(Type)) {
        KeptFirst(objects, &TExportedObjectInfo::DestTableName, [&](QString& table, const QString& name, auto& used) {
            // A name that is already there passes through as well, so for Access it also becomes
            // an identifier.
            table = MakeDestTableName(*this, table.isEmpty() ? name : table, used);
            used.Add(table);
        });
    }
}
