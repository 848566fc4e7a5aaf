/*
 * Fills a grid from a data set that a separate thread reads. Read turns rows into cells and posts
 * them in batches to Receive, which alone adds them to the model. The grid steers the reader
 * through fetchMore, which raises cellsWanted_; the reader sleeps once it has read that many
 * cells. The mutex guards that number and the two flags by which Stop and the reader know of each
 * other, while the cells already received are left to the window's thread.
 */
#include "ui/query/DataSetModel.h"

#include <chrono>

#include "platform/system/StringFunx.h"
#include "platform/widgets/Guard.h"

namespace {

constexpr int kBatchRows = 1000;
constexpr int64_t kCellsReadAhead = 2'000'000;
// A slow query shows each row as it comes; a fast one a batch at a time, or what a tenth of a second brought.
constexpr std::chrono::milliseconds kSlowRow{20};
constexpr std::chrono::milliseconds kLongestWait{100};
constexpr size_t kShownBytes = 500;

// Of a long text only the beginning is read.
QString TextStart(const TValue& value) {
    // Thrown out of the callback to end the walk through the pieces early, so that the rest of a
    // huge text is not fetched.
    struct TEnough {};
    std::string start;
    try {
        value.ForEachPiece([&](std::string_view piece) {
            // Takes at most one byte over the limit, and that byte tells that the text goes on:
            // 500 bytes are shown whole, 501 get the ellipsis.
            start += piece.substr(0, kShownBytes + 1 - start.size());
            if (start.size() > kShownBytes)
                throw TEnough();
        });
    } catch (const TEnough&) {
        // The cut may fall inside a character of several bytes, which then decodes to a
        // replacement character and is removed.
        return FromUtf8(start).remove(QChar::ReplacementCharacter) + "…";
    }
    return FromUtf8(start);
}

QString CellText(const TValue& value, TColumnType type) {
    if (value.Kind == TValueKind::Text)
        return TextStart(value);
    // Bytes are written out only for a binary column and only up to the shown limit.
    if (value.Kind == TValueKind::Bytes && (type != TColumnType::Binary || value.Data.size() > kShownBytes))
        return "(BLOB)";
    const QString text = AsString(value);
    // The comparison serves as the index of the part, 0 for the date and 1 for the time:
    // 2024-02-29 10:30:00 gives 2024-02-29 in a date column and 10:30:00 in a time column.
    if (value.Kind == TValueKind::DateTime && (type == TColumnType::Date || type == TColumnType::Time))
        return text.section(u' ', type == TColumnType::Time, type == TColumnType::Time);
    return text;
}

}  // namespace

// The thread starts in the last initializer, and reader_ is also the last member declared, so
// everything that Read uses exists by then. The first goal is at least one batch: 3000 columns
// make it 3,000,000 cells instead of 2,000,000.
TDataSetModel::TDataSetModel(std::unique_ptr<TDataSet> dataSet, std::function<void()> interrupt)
    : dataSet_(std::move(dataSet)),
      columns_(dataSet_->Columns()),
      interrupt_(std::move(interrupt)),
      cellsWanted_(std::max<int64_t>(kCellsReadAhead, kBatchRows * std::ssize(columns_))),
      reader_([this] { Read(); }) {}

TDataSetModel::~TDataSetModel() {
    Stop();
}

bool TDataSetModel::Stop() {
    // A second call finds nothing to join and returns false, so the destructor may follow an
    // explicit Stop.
    if (!reader_.joinable())
        return false;
    bool isBrokenOff = false;
    {
        // The reader changes isReading_ only under this lock. Holding it during the interrupt
        // keeps the reader from moving on to the next row meanwhile.
        const std::scoped_lock lock(mutex_);
        isStopping_ = true;
        if (isReading_) {
            interrupt_();
            isBrokenOff = true;
        }
    }
    wake_.notify_one();
    reader_.join();
    // Receive never clears this flag, so a batch that is still queued cannot make the grid ask for
    // more.
    atEnd_ = true;
    return isBrokenOff;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    // Cells lie row by row in one sequence: with 4 columns, row 2 and column 1 are at 2 * 4 + 1 =
    // 9.
    const TCell& cell = cells_[index.row() * columns_.size() + index.column()];
    const bool isNumber = TValue{.Kind = cell.Kind}.IsNumber();
    // A boolean is shown as a check box alone, hence no text for it. A cell of a kind that is no
    // number goes on to be shown as text.
    if (isNumber && columns_[index.column()].Type == TColumnType::Boolean)
        return role == Qt::CheckStateRole ? QVariant(cell.Text == "0" ? Qt::Unchecked : Qt::Checked) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return ((isNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter).toInt();
    return role == Qt::DisplayRole ? QString(cell.Text).remove(u'\r').replace(u'\n', u' ') : QVariant();
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_[section].Name;
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TDataSetModel::fetchMore(const QModelIndex& /*parent*/) {
    {
        // The grid asks again and again while the rows are on their way.
        const std::scoped_lock lock(mutex_);
        // Counted from the cells received and not added to the old goal, so that repeated calls do
        // not pile up. With 5 columns and 2,000,000 cells received the goal becomes 2,005,000.
        cellsWanted_ = std::max<int64_t>(cellsWanted_, std::ssize(cells_) + kBatchRows * std::ssize(columns_));
    }
    wake_.notify_one();
}

void TDataSetModel::Read() {
    using std::chrono::steady_clock;
    std::vector<TCell> cells;
    int64_t cellsRead = 0;
    steady_clock::time_point sent;  // long ago, so that the first row goes at once
    steady_clock::duration lastStep{};
    // The exchange moves the batch into the queued call and leaves an empty vector for the next
    // one.
    const auto send = [&](bool atEnd, const std::exception_ptr& error = {}) {
        Post(this, [this, cells = std::exchange(cells, {}), atEnd, error]() mutable {
            Receive(std::move(cells), atEnd, error);
        });
        sent = steady_clock::now();
    };
    try {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                isReading_ = false;
                // Rows short of a full batch must go out before the reader sleeps, or they would
                // stay unseen until the grid asked again.
                if (!cells.empty() && cellsRead >= cellsWanted_)
                    send(false);
                wake_.wait(lock, [&] { return isStopping_ || cellsRead < cellsWanted_; });
                if (isStopping_)
                    return;
                // Set before the lock is released, so that Stop knows it has to interrupt. The
                // data set is then used without the lock, and the window never waits for the
                // database here.
                isReading_ = true;
            }
            if (dataSet_->Eof())
                break;
            for (size_t column = 0; const TValue& value : dataSet_->Row())
                cells.push_back({CellText(value, columns_[column++].Type), value.Kind});
            cellsRead += std::ssize(columns_);
            const steady_clock::time_point now = steady_clock::now();
            // lastStep is the time that fetching this very row took, so a row that was slow to
            // come is shown without waiting for others.
            if (std::ssize(cells) >= kBatchRows * std::ssize(columns_) || lastStep >= kSlowRow ||
                now - sent >= kLongestWait)
                send(false);
            dataSet_->Next();
            lastStep = steady_clock::now() - now;
        }
        const std::scoped_lock lock(mutex_);
        isReading_ = false;
        send(true);
    } catch (...) {
        // The flag is cleared and the stop is looked up under one lock, so Stop either interrupts
        // before this or finds no read under way. Rows not yet sent go along with the error.
        const std::scoped_lock lock(mutex_);
        isReading_ = false;
        // What a stop broke off is no error.
        if (!isStopping_)
            send(true, std::current_exception());
    }
}

void TDataSetModel::Receive(std::vector<TCell> cells, bool atEnd, const std::exception_ptr& error) {
    if (!cells.empty()) {
        const int count = rowCount_ + static_cast<int>(cells.size() / columns_.size());
        // The last index is inclusive: 1000 rows added to 2000 are announced as 2000 to 2999. An
        // empty batch has no such range and is passed over.
        beginInsertRows({}, rowCount_, count - 1);
        std::ranges::move(cells, std::back_inserter(cells_));
        rowCount_ = count;
        endInsertRows();
    }
    atEnd_ = atEnd_ || atEnd;
    // Comes last, so that the rows are in the grid and atEnd_ is set before the error leaves.
    if (error)
        std::rethrow_exception(error);
}
