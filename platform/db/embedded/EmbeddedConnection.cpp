#include "platform/db/embedded/EmbeddedConnection.h"

#include <QFileInfo>

#include <sqlite3.h>

#include "platform/db/embedded/DeclaredType.h"
#include "platform/db/embedded/EmbeddedDataSet.h"
#include "platform/system/StringFunx.h"

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kStepsBetweenChecks = 10000;

// The columns of each foreign key, spelt as their tables spell them, which stand for %KEYS% in the views of keys
// below. A key to the primary key names no columns of its own; a key whose table or column is missing is left out.
constexpr char kKeys[] = R"(
        select c.name CHILD, c.rootpage CHILD_PAGE, k.id ID, k.seq SEQ, fc.name FROM_COLUMN, p.name PARENT,
               p.rootpage PARENT_PAGE, pc.name TO_COLUMN
        from main.sqlite_master c
          cross join pragma_foreign_key_list(c.name, 'main') k
          join pragma_table_info(c.name, 'main') fc on fc.name = k."from" collate nocase
          join main.sqlite_master p on p.type = 'table' and p.name = k."table" collate nocase
          left join pragma_table_info(p.name, 'main') pc on pc.name = k."to" collate nocase
        where c.type = 'table' and (k."to" is null or pc.name is not null))";

// Temporary views leave the file untouched. Hidden columns of kind 1 are those that "select *" leaves out.
constexpr char kCatalog[] = R"(
    create temp view DUAL as select 'X' DUMMY;
    create temp view ALL_TABLES as
        select catalog_owner() OWNER, name TABLE_NAME, 'NO' NESTED, 'N' SECONDARY, null IOT_TYPE
        from main.sqlite_master where type = 'table' and name not like 'sqlite\_%' escape '\';
    create temp view ALL_VIEWS as
        select catalog_owner() OWNER, name VIEW_NAME from main.sqlite_master where type = 'view';
    create temp view ALL_TAB_COLUMNS as
        select catalog_owner() OWNER, o.name TABLE_NAME, c.name COLUMN_NAME, c.cid + 1 COLUMN_ID,
               catalog_type(c.type) DATA_TYPE
        from main.sqlite_master o cross join pragma_table_xinfo(o.name, 'main') c
        where o.type in ('table', 'view') and c.hidden <> 1;
    create temp view ALL_CONSTRAINTS as
        with KEYS as (%KEYS%)
        select catalog_owner() OWNER, 'SYS_P' || t.rootpage CONSTRAINT_NAME, 'P' CONSTRAINT_TYPE, t.name TABLE_NAME,
               null R_OWNER, null R_CONSTRAINT_NAME
        from main.sqlite_master t
        where t.type = 'table' and exists (select 1 from pragma_table_info(t.name, 'main') where pk > 0)
        union all
        select catalog_owner(), 'SYS_U' || k.CHILD_PAGE || '_' || k.ID, 'U', k.PARENT, null, null
        from KEYS k where k.SEQ = 0 and k.TO_COLUMN is not null
        union all
        select catalog_owner(), 'SYS_R' || k.CHILD_PAGE || '_' || k.ID, 'R', k.CHILD, catalog_owner(),
               iif(k.TO_COLUMN is null, 'SYS_P' || k.PARENT_PAGE, 'SYS_U' || k.CHILD_PAGE || '_' || k.ID)
        from KEYS k where k.SEQ = 0;
    create temp view ALL_CONS_COLUMNS as
        with KEYS as (%KEYS%)
        select catalog_owner() OWNER, 'SYS_P' || t.rootpage CONSTRAINT_NAME, t.name TABLE_NAME, c.name COLUMN_NAME,
               c.pk POSITION
        from main.sqlite_master t cross join pragma_table_info(t.name, 'main') c
        where t.type = 'table' and c.pk > 0
        union all
        select catalog_owner(), 'SYS_U' || k.CHILD_PAGE || '_' || k.ID, k.PARENT, k.TO_COLUMN, k.SEQ + 1
        from KEYS k where k.TO_COLUMN is not null
        union all
        select catalog_owner(), 'SYS_R' || k.CHILD_PAGE || '_' || k.ID, k.CHILD, k.FROM_COLUMN, k.SEQ + 1
        from KEYS k;
)";

int IsInterrupted(void* flag) {
    return *static_cast<std::atomic<bool>*>(flag);
}

void CatalogOwner(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_text(context, static_cast<const char*>(sqlite3_user_data(context)), -1, SQLITE_STATIC);
}

void CatalogType(sqlite3_context* context, int, sqlite3_value** arguments) {
    const QString declaration = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    sqlite3_result_text(context, CatalogTypeName(ColumnOfDeclaredType(declaration)), -1, SQLITE_STATIC);
}

// Only for the one format in which this source keeps its dates, where the text is the date.
void ToDate(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (QString(reinterpret_cast<const char*>(sqlite3_value_text(arguments[1]))) == "YYYY-MM-DD HH24:MI:SS")
        sqlite3_result_value(context, arguments[0]);
    else
        sqlite3_result_error(context, "TO_DATE takes only the format 'YYYY-MM-DD HH24:MI:SS' here", -1);
}

std::atomic<bool> started = false;

}  // namespace

void StartEmbeddedSource() {
    // SQLite counts the memory of all its threads under one mutex, for which sessions that read side by side would
    // take turns. It can be told so only before it starts.
    static const int status = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    if (status != SQLITE_OK)
        throw Exception(Format("Cannot set SQLite up for many threads: %s", sqlite3_errstr(status)));
    started = true;
}

TEmbeddedConnection::TEmbeddedConnection(const QString& fileName) {
    if (!started)
        throw Exception("The embedded source has not been started: main calls StartEmbeddedSource first.");
    const QFileInfo file(fileName);
    if (file.isDir())
        throw EDatabaseError(Format("The database file '%s' is a folder.", fileName));
    if (!file.isFile())
        throw EDatabaseError(Format("The database file '%s' does not exist.", fileName));
    const auto check = [&](int status) {
        if (status != SQLITE_OK) {
            throw EDatabaseError(
                Format("Unable to open the database file '%s': %s", fileName, sqlite3_errmsg(database_.get())));
        }
    };

    // An absolute name is never taken for a URI, which could ask for another mode.
    sqlite3* handle = nullptr;
    const int status = sqlite3_open_v2(file.absoluteFilePath().toUtf8().constData(), &handle,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite only points to the schema's name and the flag, so the deleter keeps them for as long as the handle lives.
    const auto schema = std::make_shared<std::string>(file.completeBaseName().toUpper().toStdString());
    database_.reset(handle, [schema, flag = interrupted_](sqlite3* database) { sqlite3_close(database); });
    check(status);

    // Left on, this reads an unknown quoted column as a text literal.
    check(sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr));
    check(sqlite3_busy_timeout(handle, kBusyTimeoutMs));
    sqlite3_progress_handler(handle, kStepsBetweenChecks, IsInterrupted, interrupted_.get());
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(sqlite3_create_function(handle, "catalog_owner", 0, kFlags, schema->data(), CatalogOwner, nullptr, nullptr));
    check(sqlite3_create_function(handle, "catalog_type", 1, kFlags, nullptr, CatalogType, nullptr, nullptr));
    check(sqlite3_create_function(handle, "to_date", 2, kFlags, nullptr, ToDate, nullptr, nullptr));
    check(sqlite3_exec(handle, QString(kCatalog).replace("%KEYS%", kKeys).toUtf8().constData(), nullptr, nullptr,
                       nullptr));
    // Last, or a schema named TEMP would be asked to take the views.
    check(sqlite3_db_config(handle, SQLITE_DBCONFIG_MAINDBNAME, schema->c_str()));
}

std::unique_ptr<TDataSet> TEmbeddedConnection::CreateDataSet(const QString& sql) {
    return std::make_unique<TEmbeddedDataSet>(database_, sql);
}
