#pragma once

#include <optional>

#include <QString>

enum class TSQLDialect {
    sqlStandard,
    sqlInterbase6,
    sqlInterbase65,
    sqlInterbase7,
    sqlInterbase71,
    sqlInterbase75,
    sqlFirebird1,
    sqlFirebird15,
    sqlFirebird2,
    sqlMSSQL7,
    sqlMySQL,
    sqlMySQL5,
    sqlOracle,
    sqlSybase,
    sqlIngres,
    sqlMSSQL2K,
    sqlPostgreSQL,
    sqlDB2,
    sqlDBISAM,
};

enum class TIdentifierCaseMode { NotSensitive = 0, SensitiveUpperCase = 1, SensitiveLowerCase = 2 };

struct TQuotePair {
    QChar Open;
    QChar Close;
};

struct TNormalizedName {
    QString Text;
    bool Quoted = false;
};

// In these dialects a name and its schema count as one name.
bool IsQualifiedNameDialect(TSQLDialect dialect);

// The quotes that the name would have; nothing in a dialect whose names are taken as written.
std::optional<TQuotePair> QuotesFor(QStringView name, TSQLDialect dialect, int langDialect);

// The name without quotes and in the case that the server keeps it in.
TNormalizedName NormalizeIdentifier(const QString& name, TSQLDialect dialect, int langDialect,
                                    TIdentifierCaseMode caseMode, bool noSplit = false);
