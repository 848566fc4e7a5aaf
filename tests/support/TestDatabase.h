#pragma once

#include <QStringList>

#include "framework/source/OraSqlDatabase.h"
#include "tests/support/TestSupport.h"

// Runs SQL statements on an SQLite file, creating it when it is missing. An error raises.
void RunSqlScript(const QString& fileName, const QString& script);

// The script of the sample database, whose schema is SHOP.
QString SampleScript();

// A connected embedded database with its lists loaded, made from a script in a temporary folder of its own.
class TTestDatabase : public TOraSqlDatabase {
public:
    explicit TTestDatabase(const QString& script, const QString& schema = "SHOP");
    ~TTestDatabase() override { Disconnect(); }

private:
    TTempFolder folder_;
};

// The rows of a SELECT, each as its values joined by "|", with NULL spelled out.
QStringList SelectRows(TCoreDatabase& database, const QString& sql);
