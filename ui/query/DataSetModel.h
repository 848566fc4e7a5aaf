#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QAbstractTableModel>

#include "platform/db/DataSet.h"

// The rows of an open data set as texts for a grid. A thread of its own reads them, so that a slow query never stalls
// the window, and hands them over in batches by queued calls. Beyond a number of cells it reads on only as the grid
// asks for more, so that an endless query cannot fill the memory.
class TDataSetModel : public QAbstractTableModel {
public:
    // interrupt is called from the window's thread to break off a read that is under way.
    TDataSetModel(std::unique_ptr<TDataSet> dataSet, std::function<void()> interrupt);
    ~TDataSetModel() override;

    // Ends the reading. True when a read had to be broken off, after which the session is good only for disconnecting.
    bool Stop();

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rowCount_; }
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && !atEnd_; }
    void fetchMore(const QModelIndex& parent) override;

private:
    struct TCell {
        QString Text;
        TValueKind Kind;
    };

    void Read();
    // An error is shown, and ends the reading; the rows that came before it are shown too.
    void Receive(std::vector<TCell> cells, bool atEnd, const std::exception_ptr& error);

    std::unique_ptr<TDataSet> dataSet_;
    const std::vector<TColumn> columns_;
    const std::function<void()> interrupt_;
    std::deque<TCell> cells_;  // row by row
    int rowCount_ = 0;
    bool atEnd_ = false;

    // Shared with the reader.
    std::mutex mutex_;
    std::condition_variable wake_;
    int64_t cellsWanted_;
    bool isStopping_ = false;
    bool isReading_ = false;  // inside a call of the data set

    std::thread reader_;
};
