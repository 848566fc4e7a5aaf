/*
 * Holds two fixed word lists, one handed out whole and one searched, and keeps no other state.
 */
#include "querybuilder/ast/StandardWords.h"

QStringList StandardFunctionNames() {
    return {"Position",     "Char_Length",       "Character_Length", "Octet_Length",
            "Bit_Length",   "Extract",           "SubString",        "Upper",
            "Lower",        "Convert",           "Translate",        "Trim",
            "Current_Time", "Current_Timestamp", "NullIf",           "Coalesce"};
}

// The whole name has to equal an entry, in any letter case. "VarChar" is found; "varchar(20)" is
// not, nor is "char varying" with two blanks, so a caller passes the bare name without its length.
bool IsStandardTypeWithLength(const QString& typeName) {
    static const QStringList kTypes{"char",
                                    "character",
                                    "nchar",
                                    "national char",
                                    "national character",
                                    "varchar",
                                    "char varying",
                                    "character varying",
                                    "nvarchar",
                                    "national char varying",
                                    "national character varying",
                                    "binary",
                                    "varbinary"};
    return kTypes.contains(typeName, Qt::CaseInsensitive);
}
