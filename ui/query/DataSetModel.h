#pragma once

#include <deque>
#include <memory>

#include <QAbstractTableModel>

#include "platform/db/DataSet.h"

// The rows of an open data set as texts for a grid. It reads them a batch at a time.
class TDataSetModel : public QAbstractTableModel {
public:
    explicit TDataSetModel(std::unique_ptr<TDataSet> dataSet);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rowCount_; }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && !dataSet_->Eof(); }
    // An error is shown, and ends the reading.
    void fetchMore(const QModelIndex& parent) override;

private:
    struct TCell {
        QString Text;
        TValueKind Kind;
    };

    void ReadBatch();

    std::unique_ptr<TDataSet> dataSet_;
    const std::vector<TColumn> columns_;
    std::deque<TCell> cells_;  // row by row
    int rowCount_ = 0;
};
