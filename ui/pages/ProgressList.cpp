/*
 * Shows the progress of an export as a list with one row for each object. The engine's messages
 * reach a row through Take, which keeps the figures and sets the cell texts; the delegate then
 * draws the status as a bar from the row's Status and Share. TProgressList creates the rows in
 * Fill and shares out the width, so that the wrapping message gets the room the other columns
 * leave. A change in a cell comes back through dataChanged, which decides whether the row must be
 * measured again.
 */
#include "ui/pages/ProgressList.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTime>

#include "framework/ExportedObjects.h"
#include "framework/Texts.h"
#include "platform/widgets/Theme.h"

namespace {

using enum TExportStatus;

// The header labels and the starting widths in the TProgressList constructor follow this order,
// and FitColumns treats the columns before and after kError differently.
enum TProgressColumn { kNumber, kTableName, kStatus, kTotalRecs, kExportedRecs, kSpeed, kError, kTime, kFile };

constexpr TProgressColumn kFigureColumns[] = {kNumber, kTotalRecs, kExportedRecs, kSpeed, kTime};
constexpr int kMaxCellLines = 5;
constexpr int kCellPadding = 10;

QString NoSpeed() {
    return GetLocalizedText("sSpeedNA", "n/a");
}

void PaintStatus(QPainter& painter, const QStyleOptionViewItem& option, const TExpTableProgressData& node) {
    const bool isDark = CurrentTheme() == TTheme::Dark;
    const QColor green(isDark ? 0x2B6B3F : 0xB4E6BC);
    const QColor red(isDark ? 0x9A3434 : 0xF8BDB8);
    const bool isBad = node.Status() == Failed || node.Status() == Aborted;

    QRectF bar(0, 0, option.rect.width() - 8, option.fontMetrics.height() + 4);
    bar.moveCenter(QRectF(option.rect).center());
    QPainterPath shape;
    shape.addRoundedRect(bar, 4, 4);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole bar gets its ground colour first; while the object is exporting, the done part is
    // laid over it in green. With 250 of 1000 records and a bar 200 wide, the green covers the
    // left 50.
    painter.fillPath(shape, isBad ? red : node.Status() == Completed ? green : option.palette.window().color());
    painter.setPen(option.palette.text().color());
    if (node.Status() == Exporting) {
        // Clipping the full shape, instead of filling a narrower one, keeps the rounded corners at
        // the ends of the bar only.
        painter.setClipRect(QRectF(bar.topLeft(), QSizeF(bar.width() * node.Share(), bar.height())));
        painter.fillPath(shape, green);
        painter.setClipping(false);
    }
    painter.drawText(bar, Qt::AlignCenter, ExportStatusText(node.Status()));
    painter.restore();
}

class TProgressDelegate : public QStyledItemDelegate {
public:
    explicit TProgressDelegate(TProgressList& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The ordinary painting comes first and supplies the background, with the status text left
        // out by initStyleOption; the bar goes on top.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() == kStatus)
            PaintStatus(*painter, option, *list_.Node(index.row()));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics& font = option.fontMetrics;
        // The text is measured at the present width of the column, so a message that wraps into
        // more lines asks for a taller row.
        const QRect room(0, 0, list_.columnWidth(index.column()) - kCellPadding, 0);
        const QSize text =
            font.boundingRect(room, index.column() == kError ? Qt::TextWordWrap : 0, index.data().toString()).size();
        // The height stays between one line and kMaxCellLines lines: with a line spacing of 16, a
        // message of eight lines gets 5 * 16 + 10 = 90 instead of 138.
        return {text.width() + 2 * kCellPadding,
                std::clamp(text.height(), font.height(), kMaxCellLines * font.lineSpacing()) + kCellPadding};
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
        option->features.setFlag(QStyleOptionViewItem::WrapText, index.column() == kError);
        // PaintStatus writes the status itself, so the text would be drawn twice if it stayed
        // here. A total of -1 is shown as not available.
        if (index.column() == kStatus)
            option->text.clear();
        else if (index.column() == kTotalRecs && option->text == "-1")
            option->text = "n\\a ";
        else if (index.column() == kError)
            option->palette.setBrush(QPalette::Text, option->palette.placeholderText());
        else if (index.column() == kFile)
            option->textElideMode = Qt::ElideLeft;
        // Keeps a figure off the text of the next column.
        if (option->displayAlignment & Qt::AlignRight)
            option->text = option->text.trimmed() + QChar(QChar::Nbsp);
    }

private:
    const TProgressList& list_;
};

}  // namespace

// The file name known beforehand is shown until the object starts; from then on the list holds the
// files that are reported as opened.
TExpTableProgressData::TExpTableProgressData(int number, const TExportedObjectInfo& object)
    : QTreeWidgetItem({QString::number(number), object.TableName}), files_{object.FileName} {
    for (const TProgressColumn column : kFigureColumns)
        setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void TExpTableProgressData::Take(const TProgressMessage& message) {
    // The speed takes the message before ShowSpeed asks for it, so the figure shown includes the
    // latest count.
    speed_.Take(message);
    if (message.Status == RecordCount || message.Status == Progress || message.Status == Completed)
        ShowSpeed();
    // A case that breaks goes on to SetStatus with the message's status. One that returns is only
    // a report and leaves the status alone, so Progress never becomes the status of a row.
    switch (message.Status) {
    case Started:
        sinceStart_.start();
        files_.clear();
        break;
    case RecordCount:
        total_ = message.Count;
        setText(kTotalRecs, QString::number(total_));
        // One that comes once the rows have begun to come joins them.
        if (status_ != Exporting)
            setText(kExportedRecs, "0");
        return;
    case Opening: break;
    case Exporting: break;
    // The count is the number of records so far and replaces the former one; it is not added to
    // it.
    case Progress: return SetDone(message.Count);
    case Failed: setText(kError, GetLocalizedTextFmt("sError", "Error: %s", message.Text)); break;
    // A warning takes precedence over the note on an empty recordset, since both use the same
    // cell.
    case Completed:
        if (!message.Text.isEmpty())
            setText(kError, GetLocalizedTextFmt("sWarning", "Warning: %s", message.Text));
        else if (message.Count == 0)
            setText(kError, GetLocalizedText("sEmptyTable", "Recordset is empty"));
        break;
    case Aborted: setText(kError, message.Text); break;
    // The names live in files_ and not in the item's own data, so no setText announces the change
    // and the view has to be told.
    case FileOpened: files_ << message.Text; return emitDataChanged();
    default: return;
    }
    SetStatus(message.Status);
}

void TExpTableProgressData::UpdateTime() {
    // The hours are worked out apart because QTime ends at 24 hours: 3725 seconds give "01:02:05",
    // and 90000 give "25:00:00".
    const int64_t seconds = sinceStart_.elapsed() / 1000;
    setText(kTime, QString("%1:%2")
                       .arg(seconds / 3600, 2, 10, QChar(u'0'))
                       .arg(QTime(0, 0).addSecs(seconds % 3600).toString("mm:ss")));
}

QString TExpTableProgressData::ObjectName() const {
    return text(kTableName);
}

QString TExpTableProgressData::Message() const {
    return text(kError);
}

bool TExpTableProgressData::HasEnded() const {
    return status_ == Completed || status_ == Failed || status_ == Aborted;
}

bool TExpTableProgressData::WasTakenBack() const {
    // Counts on files_ being emptied at Started, so that a name in it means a file that was really
    // opened.
    return FailedOrStopped() && (done_ > 0 || !files_.isEmpty());
}

QVariant TExpTableProgressData::data(int column, int role) const {
    // What a failed or stopped object wrote was taken back: its records and files are shown as not exported.
    if (role == Qt::ForegroundRole && (column == kExportedRecs || column == kFile) && WasTakenBack())
        return treeWidget()->palette().placeholderText();
    // The edit role gives all the files, the display role only as many as the tallest row has
    // lines for.
    if (column == kFile && role == Qt::EditRole)
        return files_.join(u'\n');
    if (column == kFile && role == Qt::DisplayRole)
        return files_.mid(0, kMaxCellLines).join(u'\n');
    // Rich text makes a long tip wrap, and the conversion keeps characters such as "<" in a
    // message from being read as markup.
    if (role == Qt::ToolTipRole && (column == kTableName || column == kError || column == kFile) &&
        !text(column).isEmpty())
        return Qt::convertFromPlainText(text(column), Qt::WhiteSpaceNormal);
    return QTreeWidgetItem::data(column, role);
}

void TExpTableProgressData::SetStatus(TExportStatus status) {
    status_ = status;
    setText(kStatus, ExportStatusText(status));
    // Brings the time up to date with each change of status, so an object that ends shows its full
    // duration.
    UpdateTime();
}

void TExpTableProgressData::SetDone(int64_t count) {
    done_ = count;
    // This change of kExportedRecs is also what makes TProgressList::dataChanged repaint the
    // status bar.
    setText(kExportedRecs, QString::number(count));
}

void TExpTableProgressData::ShowSpeed() {
    const std::optional<int64_t> speed = speed_.Shown();
    setText(kSpeed, speed ? QString::number(*speed) : NoSpeed());
}

TProgressList::TProgressList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderLabels({"#", "Object", "Status", "Total recs.", "Exp. recs.", "rec/s", "Message", "Time", "File name"});
    for (const TProgressColumn column : kFigureColumns)
        headerItem()->setTextAlignment(column, Qt::AlignCenter);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setItemDelegate(new TProgressDelegate(*this));
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(24);
    // The message takes what room is left (FitColumns).
    header()->setStretchLastSection(false);
    // The widths are given in digits of the current font, so they grow with it.
    const int digit = fontMetrics().horizontalAdvance(u'0');
    for (int column = 0; const int digits : {4, 19, 13, 10, 10, 9, 20, 9, 40})
        setColumnWidth(column++, digits * digit);
    // Narrower than it starts, so that a column that would just miss the edge comes into sight whole.
    messageWidth_ = 15 * digit;
    // A message wraps, so the width of its column decides the height of its row.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
        // FitColumns sets the width of the message itself, which signals again; leaving that
        // column out keeps the call from starting another.
        scheduleDelayedItemsLayout();
        if (column != kError)
            FitColumns();
    });
}

void TProgressList::Fill(const std::vector<TExportedObjectInfo>& objects, bool showFiles) {
    clear();
    setColumnHidden(kFile, !showFiles);
    QList<QTreeWidgetItem*> nodes;
    for (const TExportedObjectInfo& object : objects)
        nodes << new TExpTableProgressData(static_cast<int>(nodes.size()) + 1, object);
    addTopLevelItems(nodes);
    // Just wide enough for the largest number of this run.
    setColumnWidth(kNumber, fontMetrics().horizontalAdvance(QString::number(nodes.size())) + 2 * kCellPadding);
    // Called outright, because a column whose width did not change sends no signal.
    FitColumns();
    // With no objects Node(0) is null, and no row is current.
    FocusNode(Node(0));
}

bool TProgressList::ShowsFiles() const {
    return !isColumnHidden(kFile);
}

void TProgressList::FocusNode(TExpTableProgressData* node) {
    // Typing searches the column that has the focus.
    setCurrentItem(node, kTableName);
}

void TProgressList::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    FitColumns();
}

// The message, which wraps, takes the room that the other columns leave up to the right edge, down to a width of its
// own: the columns after it then end at that edge or lie beyond it, where the list scrolls to them, and none of them
// shows in part.
void TProgressList::FitColumns() {
    const int room = viewport()->width();
    const auto widthOf = [this](int column) { return isColumnHidden(column) ? 0 : columnWidth(column); };
    int before = 0;
    for (int column = 0; column < kError; ++column)
        before += widthOf(column);
    int after = 0;
    for (int column = kError + 1; column < columnCount(); ++column) {
        // Stops at the first column that would not fit whole. Take a room of 1000, 600 before the
        // message, a least width of 100, and 80 and 320 after it: the 80 fits (780), the 320 does
        // not (1100). The message gets 1000 - 600 - 80 = 320, and the last column starts at the
        // right edge.
        if (before + messageWidth_ + after + widthOf(column) > room)
            break;
        after += widthOf(column);
    }
    setColumnWidth(kError, std::max(messageWidth_, room - before - after));
}

void TProgressList::dataChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
    // The bar in the status cell depends on the count of records, but only the cell of the count
    // is reported as changed.
    if (first.column() == kExportedRecs)
        update(first.siblingAtColumn(kStatus));
    // The tree would measure every cell of the row anew, but only a message or files can change its height.
    if (last.column() == kError || last.column() == kFile)
        QTreeWidget::dataChanged(first, last, roles);
    else
        QAbstractItemView::dataChanged(first, last, roles);
}
