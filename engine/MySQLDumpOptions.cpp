#include "engine/MySQLDumpOptions.h"

#include <algorithm>

#include "engine/ExportEngineError.h"
#include "platform/system/StringFunx.h"

namespace {

// All that follows the credentials. The names are given in the form that the caller needs.
QStringList DumpArguments(const TMySQLDumpOptions& options, const QStringList& tables, const QString& resultFile) {
    QStringList arguments;
    const auto addIf = [&](bool condition, const QStringList& more) {
        if (condition)
            arguments << more;
    };
    const bool structure = options.DumpType != TDumpType::dumpData;
    const bool data = options.DumpType != TDumpType::dumpStructure;
    addIf(!options.DatabaseName.isEmpty(), {"--database", options.DatabaseName});
    addIf(!tables.isEmpty(), QStringList{"--tables"} + tables);
    addIf(!options.CharacterSet.isEmpty(), {"--set-charset=" + options.CharacterSet});
    addIf(options.DontQuoteName, {"--skip-quote-names"});
    addIf(options.ExtractAsXML, {"-X"});
    addIf(!data, {"--no-data"});
    addIf(!structure, {"--no-create-info"});
    addIf(structure && options.ExtractStoredProc && MySQLVersionHasRoutines(options.ServerVersion), {"-R"});
    addIf(structure && options.SkipTriggers && MySQLVersionHasSkipTriggers(options.ServerVersion), {"--skip-triggers"});
    addIf(data && options.DisableKeys, {"--disable-keys"});
    addIf(data && options.OrderByPK, {"--order-by-primary"});
    addIf(data && options.HexBLOB, {"--hex-blob"});
    addIf(!options.ResultFile.isEmpty(), {"--result-file=" + resultFile});
    return arguments;
}

QString QuotedIfNeeded(QString name) {
    if (std::ranges::none_of(name, [](QChar c) { return c.unicode() <= 32 || c == u'"'; }))
        return name;
    return u'"' + name.replace(u'"', "\"\"") + u'"';
}

QString OptionFileValue(QString value) {
    return u'"' + value.replace(u'\\', "\\\\").replace(u'"', "\\\"").replace(u'\n', "\\n").replace(u'\r', "\\r") + u'"';
}

}  // namespace

TEnumNames EnumNames(TDumpType) {
    static constexpr const char* kNames[] = {"dumpStructureAndData", "dumpStructure", "dumpData"};
    return kNames;
}

void TMySQLDumpOptions::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("UtilityLocation", UtilityLocation);
    list("DontQuoteName", DontQuoteName);
    list("ExtractAsXML", ExtractAsXML);
    list("ExtractStoredProc", ExtractStoredProc);
    list("SkipTriggers", SkipTriggers);
    list("DisableKeys", DisableKeys);
    list("OrderByPK", OrderByPK);
    list("HexBLOB", HexBLOB);
    list("CharacterSet", CharacterSet);
    list("DumpType", DumpType);
}

QString TMySQLDumpOptions::BuildCommandLine() const {
    QStringList tables;
    for (const QString& name : TableNames)
        tables << QuotedIfNeeded(name);
    const QString start =
        Format("%s --host=%s --port=%s --user=%s --password=%s", UtilityLocation, Host, Port, UserName, UserPassword);
    return (QStringList{start} + DumpArguments(*this, tables, u'"' + ResultFile + u'"')).join(u' ');
}

TUtilityCall TMySQLDumpOptions::BuildCall() const {
    for (const QString& name : TableNames + QStringList{DatabaseName}) {
        if (name.startsWith(u'-'))
            throw EExportEngineError(Format("The dump utility would take the name '%s' for an option.", name));
    }
    return {UtilityLocation, "--defaults-extra-file=",
            Format("[client]\nuser=%s\npassword=%s\n", OptionFileValue(UserName), OptionFileValue(UserPassword)),
            QStringList{"--host=" + Host, "--port=" + Port} + DumpArguments(*this, TableNames, ResultFile)};
}
