#pragma once

#include <QElapsedTimer>
#include <QTreeWidget>

#include "engine/ProgressMessages.h"

struct TExportedObjectInfo;

// The row of one exported object: what the engine has reported of it.
class TExpTableProgressData : public QTreeWidgetItem {
public:
    TExpTableProgressData(int number, const TExportedObjectInfo& object);

    void Take(const TProgressMessage& message);
    void UpdateTime();

    TExportStatus Status() const { return status_; }
    bool HasEnded() const;
    bool FailedOrStopped() const { return status_ == TExportStatus::Failed || status_ == TExportStatus::Aborted; }
    // It failed or was stopped after it had written rows or begun a file: what it wrote was taken back. A stop before
    // the count has come leaves it without the name of its file.
    bool WasTakenBack() const;
    // From 0 to 1; 0 while the total is unknown.
    double Share() const { return total_ > 0 ? std::min(1.0, static_cast<double>(done_) / total_) : 0; }
    const QStringList& Files() const { return files_; }
    QString ObjectName() const;
    // All of it, of which the list shows a few lines.
    QString Message() const;

    QVariant data(int column, int role) const override;

private:
    void SetStatus(TExportStatus status);
    void SetDone(int64_t count);
    void ShowSpeed();

    TExportStatus status_ = TExportStatus::NotRun;
    int64_t total_ = 0;
    int64_t done_ = 0;
    QStringList files_;
    QElapsedTimer sinceStart_;
    TObjectSpeed speed_;
};

// The objects of a run, each with its status drawn as a bar.
class TProgressList : public QTreeWidget {
public:
    explicit TProgressList(QWidget* parent = nullptr);

    void Fill(const std::vector<TExportedObjectInfo>& objects, bool showFiles);
    bool ShowsFiles() const;
    // Null beyond the last.
    TExpTableProgressData* Node(int index) const { return static_cast<TExpTableProgressData*>(topLevelItem(index)); }
    TExpTableProgressData* FocusedNode() const { return static_cast<TExpTableProgressData*>(currentItem()); }
    void FocusNode(TExpTableProgressData* node);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dataChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) override;

private:
    void FitColumns();

    int messageWidth_ = 0;  // at the least
};
