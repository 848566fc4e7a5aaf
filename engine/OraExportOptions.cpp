#include "engine/OraExportOptions.h"

#include <algorithm>

#include <QRegularExpression>

#include "engine/ExportEngineError.h"
#include "framework/source/CoreItems.h"
#include "platform/system/StringFunx.h"

namespace {

const QStringList kDimensionSuffixes{"", "B", "KB", "MB", "GB"};

QString ConnectString(const TOraExportOptions& options, const QString& password) {
    const QString database = options.DatabaseName.isEmpty() ? QString() : u'@' + options.DatabaseName;
    return options.UserName + u'/' + password + database + (options.AsSysDba ? " AS SYSDBA" : "");
}

QStringList Parameters(const TOraExportOptions& options, QStringList tables) {
    if (!options.Tables.isEmpty())
        tables.prepend(options.Tables);
    QStringList parameters{Format("TABLES=(%s)", tables.join(", "))};
    const auto addIf = [&](bool condition, const QString& parameter) {
        if (condition)
            parameters << parameter;
    };
    const bool hasFile = !options.FileName.isEmpty();
    addIf(hasFile, Format("FILE=\"%s\"", options.FileName));
    addIf(hasFile && options.UseFileSize && options.FileSize > 0,
          Format("FILESIZE=%d%s", options.FileSize, FileDimensionToStr(options.FileSizeDim)));
    addIf(options.EnableLogFile && !options.LogFileName.isEmpty(), Format("LOG=\"%s\"", options.LogFileName));
    addIf(!options.Comapress, "COMPRESS=N");
    addIf(!options.Rows, "ROWS=N");
    addIf(options.Rows && options.UseFeedback && options.Feedback > 0, Format("FEEDBACK=%d", options.Feedback));
    addIf(!options.Indexes, "INDEXES=N");
    addIf(!options.Constraints, "CONSTRAINTS=N");
    addIf(!options.Grants, "GRANTS=N");
    addIf(!options.Triggers, "TRIGGERS=N");
    return parameters;
}

// The parameter file has no escapes, so a value with one of its quotes or a line end would change other parameters.
void CheckValue(const QString& value, QStringView quotes, const QString& what) {
    if (std::ranges::any_of(value, [&](QChar c) { return c.unicode() < 32 || quotes.contains(c); }))
        throw EExportEngineError(Format("The export utility cannot take %s: it holds a quote or a line end.", what));
}

// The utility reads a bare name in capitals, and a "#" outside quotes as the start of a comment.
QString TableParameter(const QString& name) {
    static const QRegularExpression kPlain(R"(\A[A-Z][A-Z0-9_$]*(\.[A-Z][A-Z0-9_$]*)?\z)");
    if (kPlain.match(name).hasMatch())
        return name;
    CheckValue(name, u"'\"", Format("the table name '%s'", name));
    const QString schema = ExtractSchemaName(name);
    return Format("'%s\"%s\"'", schema.isEmpty() ? schema : u'"' + schema + "\".", ExtractObjectName(name));
}

}  // namespace

TEnumNames EnumNames(TOraExportFileDimension) {
    static constexpr const char* kNames[] = {"dimDefault", "dimB", "dimKB", "dimMB", "dimGB"};
    return kNames;
}

QString FileDimensionToStr(TOraExportFileDimension dimension) {
    return kDimensionSuffixes.value(static_cast<int>(dimension));
}

TOraExportFileDimension StrToFileDimension(const QString& text) {
    return static_cast<TOraExportFileDimension>(std::max<qsizetype>(kDimensionSuffixes.indexOf(text), 0));
}

void TOraExportOptions::Publish(TPropertyList& list) {
    TDataWriterProperties::Publish(list);
    list("UtilityLocation", UtilityLocation);
    list("Constraints", Constraints);
    list("Grants", Grants);
    list("Indexes", Indexes);
    list("Rows", Rows);
    list("Tables", Tables);
    list("Triggers", Triggers);
    list("Comapress", Comapress);
    list("UseFeedback", UseFeedback);
    list("Feedback", Feedback);
    list("FileName", FileName);
    list("UseFileSize", UseFileSize);
    list("FileSize", FileSize);
    list("FileSizeDim", FileSizeDim);
    list("EnableLogFile", EnableLogFile);
    list("LogFileName", LogFileName);
}

QString TOraExportOptions::BuildCommandLine() const {
    const QString connect = ConnectString(*this, UserPassword);
    return Format(AsSysDba ? "%s '%s' %s" : "%s %s %s", UtilityLocation, connect,
                  Parameters(*this, TableNames).join(u' '));
}

TUtilityCall TOraExportOptions::BuildCall() const {
    CheckValue(UserName + DatabaseName, u"'\"", "the user or database name");
    CheckValue(UserPassword, u"'\"", "the password");
    CheckValue(FileName, u"\"", "the name of the dump file");
    CheckValue(EnableLogFile ? LogFileName : QString(), u"\"", "the name of the log file");
    CheckValue(Tables, u"", "the list of tables");

    QStringList tables;
    for (const QString& name : TableNames)
        tables << TableParameter(name);
    // In double quotes a password may hold "@" and "/".
    const QString password = UserPassword.isEmpty() ? UserPassword : u'"' + UserPassword + u'"';
    const QString userId = Format("USERID='%s'\n", ConnectString(*this, password));
    return {UtilityLocation, "PARFILE=", userId + Parameters(*this, tables).join(u'\n') + u'\n'};
}
