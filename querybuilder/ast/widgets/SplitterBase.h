#pragma once

#include <QSplitter>

// Side panels that keep their size around one panel that takes the rest.
class TvqSplitterBase : public QSplitter {
public:
    TvqSplitterBase(Qt::Orientation orientation, const QList<QWidget*>& panels, QWidget& mainPanel);

    int PanelSize(QWidget& panel) const { return sizes().at(indexOf(&panel)); }
    // A size of 0 collapses the panel. It holds from when the splitter is shown.
    void SetPanelSize(QWidget& panel, int size);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyWantedSizes();

    int mainIndex_;
    QHash<QWidget*, int> wantedSizes_;
};
