/*
 * Runs the window of one datasource: the frame, caption and buttons are painted and laid out here,
 * while the rows belong to the child list. Moves, resizes, scrolling, showing and hiding all end
 * in the work area's WindowsChanged(), so it can follow where the windows and their rows are.
 * Whether the window is collapsed is read from its height against the minimum height that
 * ApplyLook() sets. AttachOwner() chooses a size and place only if SetBounds() has not given a
 * size before.
 */
#include "querybuilder/component/widgets/DatasourceControl.h"

#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include "platform/widgets/Control.h"
#include "platform/widgets/SvgIcon.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/FieldsList.h"
#include "querybuilder/component/widgets/QueryBuilderWidget.h"
#include "querybuilder/component/widgets/WorkArea.h"

namespace {

constexpr int kButtonSize = 18;
constexpr int kIconSize = 16;
constexpr int kPadding = 6;

}  // namespace

TvqQueryBuilderDataSourceControl::TvqQueryBuilderDataSourceControl(TvqDatasource& datasource,
                                                                   TvqQueryBuilderWorkArea& workArea)
    : TvqModelControl(datasource, &workArea.Surface()),
      workArea_(workArea),
      fieldsList_(new TvqQueryBuilderDatasourceFieldsList(*this)),
      defaultWidth_(datasource.QueryBuilder().DefaultTableWidth) {
    hide();
    setMinimumWidth(64);
    fieldsList_->setCursor(Qt::ArrowCursor);
    // Scrolling changes what GetFieldRect() answers although the window itself neither moves nor
    // resizes.
    Connect(fieldsList_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { workArea_.WindowsChanged(); });

    // The order of these calls is the layout: resizeEvent() places the first button rightmost, and
    // paintEvent() ends the caption at the last one.
    AddButton("CloseButton", "window-close", [this] {
        DeleteDatasource();
    })->setToolTip(Localized("vqQBRemove", "Remove"));
    collapseButton_ = AddButton("CollapseButton", "window-collapse", [this] { ToggleCollapsed(); });
    if (auto* const table = dynamic_cast<TvqDataSourceQuery*>(&datasource)) {
        const auto open = [table] { table->QueryBuilder().SetActiveSubQuery(table->SubQuery()); };
        AddButton("SubQueryButton", "window-sub-query", open)
            ->setToolTip(Localized("vqQBSwitchToDerivedTable", "Switch to derived table"));
    }
    ApplyLook();
}

QToolButton* TvqQueryBuilderDataSourceControl::AddButton(const QString& name, const QString& icon,
                                                         std::function<void()> slot) {
    auto* const button = NewControl<QToolButton>(this, name);
    button->setIcon(SvgIcon(icon));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    // A slot runs only while there is a model, so the slots may use it without a check of their
    // own.
    WhenClicked(button, [this, slot = std::move(slot)] {
        ActivateWindow();
        if (Model())
            slot();
    });
    return buttons_.emplace_back(button);
}

void TvqQueryBuilderDataSourceControl::ActivateWindow() {
    raise();
    fieldsList_->setFocus();
}

void TvqQueryBuilderDataSourceControl::DeleteDatasource() {
    WithModel(&TvqDatasource::Remove);
}

// A window sized by SetBounds() is left alone. Otherwise it gets the default width and a height
// that fits its rows, and a position still at (0, 0) counts as not chosen and is replaced by a
// free one.
void TvqQueryBuilderDataSourceControl::AttachOwner() {
    if (sized_)
        return;
    resize(defaultWidth_, height());
    FitHeight();
    if (pos().isNull())
        move(AdjustPosition(Model()->UnionSubQuery().FindFreePosition(*Model())));
}

// A width that the user chose lasts until the default width itself is changed.
void TvqQueryBuilderDataSourceControl::OwnerChanged() {
    ApplyLook();
    const int width = Model()->QueryBuilder().DefaultTableWidth;
    // The exchange stores the new default while comparing it with the old. If the default stays
    // 150, a window dragged to 210 keeps its width; if it goes from 150 to 180, the window becomes
    // 180 wide.
    if (std::exchange(defaultWidth_, width) != width)
        resize(width, height());
    Model()->UpdateCaption();
}

void TvqQueryBuilderDataSourceControl::ApplyLook() {
    const TvqAppearance& appearance = workArea_.Builder().Appearance;
    SetColorAndFont(*fieldsList_, appearance.TableColor, appearance.TableFont);
    // This minimum is also the collapsed height: IsCollapsed() compares with it and
    // ToggleCollapsed() shrinks to it.
    setMinimumHeight(NonClientHeight() - kFrameWidth);
    const TvqImageList& images = Model()->QueryBuilder().AddObjectFormOptions.ImageListSmall;
    icon_ = appearance.UseTableIcons ? ImageOf(images, Model()->GetImageIndex()) : QIcon();
    update();
}

// The keyboard stays on the work area when its window goes.
void TvqQueryBuilderDataSourceControl::ShowControl(bool visible) {
    if (!visible && fieldsList_->hasFocus())
        workArea_.setFocus();
    setVisible(visible);
    // Hiding causes neither a move nor a resize event, so the work area has to be told here.
    workArea_.WindowsChanged();
}

void TvqQueryBuilderDataSourceControl::LoadFields(const TvqMetadataFieldsList& fields) {
    fieldsList_->LoadFields(fields);
    ApplyLook();
}

void TvqQueryBuilderDataSourceControl::SetCheckedFields(const std::vector<const TvqMetadataField*>& fields) {
    fieldsList_->SetCheckedFields(fields);
}

void TvqQueryBuilderDataSourceControl::SetCaption(const QString& text) {
    if (text == caption_)
        return;
    caption_ = text;
    // The caption is painted and not held by a label, so assistive tools can read it only from the
    // accessible name.
    setAccessibleName(text);
    update();
}

QRect TvqQueryBuilderDataSourceControl::GetFieldRect(const TSQLQualifiedName* fieldName) const {
    const TvqMetadataField* const field = fieldName && Model() ? Model()->FindField(*fieldName) : nullptr;
    const QRect client = ClientRect();
    // A null name, a missing model, an unknown field or a list area without any height all lead to
    // the caption.
    if (!field || client.isEmpty())
        return GetCaptionRect();
    const QRect row = fieldsList_->RowRect(*field);
    // Both edges are clamped to the list's visible part. With 100 visible pixels, a row from 90 to
    // 109 gives 90 and 100, so a height of 10; a row wholly above gives 0 and 0, a flat rectangle
    // at the top edge. The + 1 is there because QRect::bottom() is the last pixel inside.
    const int top = std::clamp(row.top(), 0, client.height());
    const int bottom = std::clamp(row.bottom() + 1, 0, client.height());
    return {0, client.top() + top, width(), bottom - top};
}

void TvqQueryBuilderDataSourceControl::FitHeight() {
    const int limit = Model()->QueryBuilder().MaxTableHeight();
    // An empty list still gets the height of one row. A limit of 0 or less means none: rows of 540
    // pixels stay 540, but become 300 under a limit of 300.
    const int rows = std::max(fieldsList_->GetFullHeight(), fieldsList_->ItemHeight());
    resize(width(), NonClientHeight() + (limit > 0 ? std::min(rows, limit) : rows));
}

void TvqQueryBuilderDataSourceControl::SetBounds(const QRect& bounds) {
    move(AdjustPosition(bounds.topLeft()));
    // Empty bounds carry a position only; the size is then left for AttachOwner() to choose.
    sized_ = !bounds.isEmpty();
    if (sized_)
        resize(bounds.size());
}

QPoint TvqQueryBuilderDataSourceControl::AdjustPosition(QPoint position) const {
    const TvqQueryBuilder& builder = workArea_.Builder().QueryBuilder();
    // Integer division rounds down to the grid: with a step of 8, 29 becomes 24. The step is at
    // least 1, which avoids dividing by zero, and without snapping only the clamp to 0 has an
    // effect.
    const int step = builder.SnapToGrid ? std::max(builder.GridSize(), 1) : 1;
    return {std::max(position.x() / step * step, 0), std::max(position.y() / step * step, 0)};
}

void TvqQueryBuilderDataSourceControl::TrackingEnded() {
    workArea_.WindowsChanged();
}

void TvqQueryBuilderDataSourceControl::ToggleCollapsed() {
    if (!IsCollapsed()) {
        restoreHeight_ = height();
        // The height has to be saved before this resize, which overwrites it.
        resize(width(), minimumHeight());
    } else if (restoreHeight_ > minimumHeight()) {
        resize(width(), restoreHeight_);
    } else {
        // Reached when no useful height was saved, for example when the window was given its
        // collapsed size by SetBounds().
        FitHeight();
    }
}

QRect TvqQueryBuilderDataSourceControl::IconRect() const {
    return icon_.isNull() ? QRect()
                          : QRect(kPadding, (GetCaptionRect().height() - kIconSize) / 2 + 1, kIconSize, kIconSize);
}

bool TvqQueryBuilderDataSourceControl::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return TvqModelControl::event(event);
    const auto& help = *static_cast<QHelpEvent*>(event);
    // The caption may be elided, so the tip shows it in full. Escaping keeps characters such as <
    // in a name from being read as markup, since the nobr tag makes the tip rich text.
    if (GetCaptionRect().contains(help.pos()))
        QToolTip::showText(help.globalPos(), "<nobr>" + caption_.toHtmlEscaped(), this, GetCaptionRect());
    return true;
}

void TvqQueryBuilderDataSourceControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintFrame(painter, fieldsList_->palette().base().color(), fieldsList_->hasFocus());
    icon_.paint(&painter, IconRect());

    // Without an icon IconRect() is null and its right() is -1, so the text is inset by 6; with
    // one, right() is 21 and the inset is 28.
    QRect text = GetCaptionRect().adjusted(IconRect().right() + kPadding + 1, 2, 0, 0);
    text.setRight(buttons_.back()->x() - 1);
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    painter.setFont(bold);
    painter.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()));
}

void TvqQueryBuilderDataSourceControl::resizeEvent(QResizeEvent*) {
    // A collapsed window can leave the list a negative size, which is raised to zero here.
    fieldsList_->setGeometry({ClientRect().topLeft(), ClientRect().size().expandedTo({0, 0})});
    int right = width() - kFrameWidth - 1;
    for (QToolButton* const button : buttons_) {
        right -= kButtonSize;
        button->setGeometry(right, (GetCaptionRect().height() - kButtonSize) / 2 + 1, kButtonSize, kButtonSize);
    }
    // Chosen on every resize, because dragging the border can collapse or expand the window just
    // as the button does.
    collapseButton_->setIcon(SvgIcon(IsCollapsed() ? "drop-down" : "window-collapse"));
    workArea_.WindowsChanged();
}

void TvqQueryBuilderDataSourceControl::moveEvent(QMoveEvent*) {
    workArea_.WindowsChanged();
}

void TvqQueryBuilderDataSourceControl::mousePressEvent(QMouseEvent* event) {
    ActivateWindow();
    // A null IconRect() contains no point, so without an icon every press goes on to the base
    // class.
    if (event->button() == Qt::LeftButton && IconRect().contains(event->pos()))
        ShowModelMenu(mapToGlobal(GetCaptionRect().bottomLeft()));
    else
        TvqModelControl::mousePressEvent(event);
}

void TvqQueryBuilderDataSourceControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && GetCaptionRect().contains(event->pos()))
        WithModel(&TvqDatasource::ShowProperties);
}

// When the list has the focus, a key gets here only if the list ignored it, as Qt then offers it
// to the parent.
void TvqQueryBuilderDataSourceControl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Delete))
        DeleteDatasource();
    else
        TvqModelControl::keyPressEvent(event);
}
