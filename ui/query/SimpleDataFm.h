#pragma once

#include <memory>

#include <QTableView>

#include "framework/widgets/BaseFm.h"
#include "platform/widgets/Control.h"

class TCoreDatabase;
class TDataSetModel;
struct TQueryParameters;

// The data view: the rows of a query in a grid.
class TSimpleDataFrame : public TBaseFrame {
public:
    explicit TSimpleDataFrame(QWidget* parent = nullptr);
    ~TSimpleDataFrame() override;

    void SetDatabase(TCoreDatabase& database) { database_ = &database; }
    // False when the user cancelled the parameters or stopped the query; the server's errors raise.
    bool Open(const QString& sql, TQueryParameters& parameters);
    void Close();
    QWidget* Grid() const { return grMain; }

private:
    void FitColumns();
    void ShowColumnMenu(QPoint place);

    TCoreDatabase* database_ = nullptr;
    std::unique_ptr<TCoreDatabase> session_;  // its own, since stopping a query ends the session
    std::unique_ptr<TDataSetModel> rows_;
    CONTROL(QTableView, grMain);
};
