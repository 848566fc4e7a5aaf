/*
 * Runs a query and shows its rows in a grid, on a session that is cloned from the database and
 * kept for later runs. Open closes the old result, creates the data set, asks for its parameters,
 * opens it and hands it to the model that the grid reads. SetDatabase has to be called before the
 * first Open.
 */
#include "ui/query/SimpleDataFm.h"

#include <QHeaderView>
#include <QMenu>

#include "framework/source/CoreDatabase.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "ui/query/DataSetModel.h"
#include "ui/query/InputParamsF.h"
#include "ui/query/StoppableQuery.h"

namespace {

constexpr int kRowsToMeasure = 100;
constexpr int kWidestColumnAtFirst = 320;

}  // namespace

TSimpleDataFrame::TSimpleDataFrame(QWidget* parent) : TBaseFrame(parent) {
    Column{grMain}.Margins(0).AttachTo(this);
    setFocusProxy(grMain);
    grMain->setWordWrap(false);
    // Tab leaves the grid instead of moving from cell to cell.
    grMain->setTabKeyNavigation(false);
    grMain->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grMain->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grMain->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    QHeaderView* header = grMain->horizontalHeader();
    header->setHighlightSections(false);
    header->setResizeContentsPrecision(kRowsToMeasure);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    Connect(header, &QWidget::customContextMenuRequested, this, [this](QPoint place) { ShowColumnMenu(place); });
}

TSimpleDataFrame::~TSimpleDataFrame() {
    Close();
}

bool TSimpleDataFrame::Open(const QString& sql, TQueryParameters& parameters) {
    Close();
    if (!session_)
        session_ = database_->Clone();
    std::unique_ptr<TDataSet> dataSet;
    if (!RunStoppableQuery(*this, *session_, [&] { dataSet = session_->CreateQuery(sql); }) ||
        !AskDataSetParams(*dataSet, parameters) || !RunStoppableQuery(*this, *session_, [&] { dataSet->Open(); })) {
        // A cancel or a stop gives up the session too, so the next Open clones a new one.
        dataSet.reset();
        session_.reset();
        return false;
    }

    rows_ = std::make_unique<TDataSetModel>(std::move(dataSet), [session = session_.get()] { session->Interrupt(); });
    grMain->setModel(rows_.get());
    FitColumns();
    // Then again to what the first rows hold, as they come in.
    const auto fitting = std::make_shared<QMetaObject::Connection>();
    *fitting = Connect(rows_.get(), &QAbstractItemModel::rowsInserted, this, [this, fitting] {
        FitColumns();
        // With rows coming in 40 at a time, the columns are fitted at 40, 80 and 120 and then no
        // more, so widths that the user sets later stay.
        if (rows_->rowCount() >= kRowsToMeasure)
            QObject::disconnect(*fitting);
    });
    return true;
}

// A measured width of 100 becomes 108, one of 400 is cut to 320.
void TSimpleDataFrame::FitColumns() {
    grMain->resizeColumnsToContents();
    for (int column = 0; column < rows_->columnCount(); ++column)
        grMain->setColumnWidth(column, std::min(grMain->columnWidth(column) + 8, kWidestColumnAtFirst));
}

void TSimpleDataFrame::Close() {
    // The grid does not own its model, so it lets go of it before rows_ deletes it.
    grMain->setModel(nullptr);
    // A read that had to be broken off leaves the session good only for disconnecting.
    if (rows_ && rows_->Stop())
        session_.reset();
    rows_.reset();
}

void TSimpleDataFrame::ShowColumnMenu(QPoint place) {
    QHeaderView* header = grMain->horizontalHeader();
    // With 5 columns of which 4 are hidden this is true, and the item of the remaining column is
    // disabled so that one column stays in view.
    const bool isLastShown = header->count() - header->hiddenSectionCount() == 1;
    QMenu menu(this);
    for (int column = 0; column < header->count(); ++column) {
        const QString name = rows_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // A single ampersand would be taken for a mnemonic.
        QAction* item = menu.addAction(QString(name).replace(u'&', "&&"));
        item->setCheckable(true);
        item->setChecked(!header->isSectionHidden(column));
        item->setEnabled(!(isLastShown && item->isChecked()));
        // A checkable item has already switched when it triggers, so an unticked one hides its
        // column.
        WhenTriggered(item, [=] { header->setSectionHidden(column, !item->isChecked()); });
    }
    menu.exec(header->mapToGlobal(place));
}
