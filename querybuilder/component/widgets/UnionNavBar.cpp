/*
 * Lays out a query's union as a row of controls and lets the user rearrange it by dragging.
 * Realign walks the parts recursively and places the visible controls from left to right. A drop
 * first has to pass DragOver; DragDrop then relies on that check and calls the move methods of the
 * model, where the target is the receiver and the dragged part the argument. The operator controls
 * change how a part is joined, through a menu of the dialect's set operators.
 */
#include "querybuilder/component/widgets/UnionNavBar.h"

#include <QPainter>

#include "platform/system/StringFunx.h"
#include "querybuilder/ast/Localizer.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/widgets/SetOperatorBitmap.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/SubQuery.h"

namespace {

constexpr int kControlSize = 24;
constexpr int kBracketWidth = 12;
constexpr int kPadding = 3;

void SetUp(QWidget& control, const QString& name, int width) {
    control.setObjectName(name);
    control.setFocusPolicy(Qt::NoFocus);
    control.setFixedSize(width, kControlSize);
    // Controls start hidden, and Place gives hidden ones no room.
    control.hide();
}

// The dragged control, when it is a T of the target's bar.
template <typename T>
T* Dragged(QWidget& source, const QWidget& target) {
    // A control whose model is gone, the target itself and controls of another bar are all
    // refused.
    auto* const control = dynamic_cast<T*>(&source);
    return control && control->Model() && &source != &target && source.parent() == target.parent() ? control : nullptr;
}

}  // namespace

TvqUnionNavBar::TvqUnionNavBar(QWidget* parent) : QWidget(parent) {
    setObjectName("UnionNavBar");
    setLayoutDirection(Qt::LeftToRight);
    QFont bold;
    bold.setBold(true);
    setFont(bold);
}

void TvqUnionNavBar::Realign(const TvqUnionGroup& query) {
    // The running x is shared by the whole recursion. Two SELECTs with one visible operator take
    // 3, 27 and 51 and leave x at 75, so the bar becomes 78 wide and 30 high.
    int x = kPadding;
    PlaceParts(query, x);
    resize(x + kPadding, kControlSize + 2 * kPadding);
}

void TvqUnionNavBar::PlaceParts(const TvqUnionGroup& group, int& x) {
    for (int i = 0; i < group.GetPartCount(); ++i) {
        TvqQueryBase& part = group.GetPart(i);
        // Comes before placing, which reads the operator's hidden state and width.
        part.UpdateOperatorControl();
        Place(part.OperatorControl(), x);
        if (const auto* const nested = dynamic_cast<TvqUnionGroup*>(&part)) {
            Place(nested->LeftBracket(), x);
            PlaceParts(*nested, x);
            Place(nested->RightBracket(), x);
        } else {
            Place(part.GetFirstUnionSubQuery()->Button(), x);
        }
    }
}

void TvqUnionNavBar::Place(IvqControl* control, int& x) {
    // isHidden() is used and not isVisible(), which would be false for every control while the bar
    // itself is not on screen. A null control fails the cast and is skipped.
    if (auto* const widget = dynamic_cast<QWidget*>(control); widget && !widget->isHidden()) {
        widget->move(x, kPadding);
        x += widget->width();
    }
}

void TvqUnionNavBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().mid().color());
    painter.setBrush(palette().base());
    // The inset of half a pixel centres the one pixel outline on the pixels and keeps it inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}

// The button

TvqUnionButton::TvqUnionButton(TvqUnionSubQuery& part, TvqUnionNavBar& bar) : TvqModelControl(part, &bar) {
    SetUp(*this, "UnionButton", kControlSize);
    setAutoRaise(true);
    setCheckable(true);
    setAutoExclusive(true);
    (new TvqDragSource(*this, *this))->OnStart = [this](QPoint) { return text(); };
}

void TvqUnionButton::OwnerChanged() {
    setText(Localized("vqQBUnionButtonCaption", "Q"));
}

// The event is not handed on to QToolButton, so a click does not check the button by itself;
// Press() does.
void TvqUnionButton::mousePressEvent(QMouseEvent*) {
    WithModel([](TvqUnionSubQuery& part) { part.SubQuery().SetActiveUnionSubQuery(part); });
}

bool TvqUnionButton::DragOver(QWidget& source, QPoint) {
    if (const auto* const bracket = Dragged<TvqBracket>(source, *this))
        return bracket->Encloses(*Model()) || bracket->Faces(*Model());
    return Dragged<TvqUnionButton>(source, *this) != nullptr;
}

void TvqUnionButton::DragDrop(QWidget& source, QPoint) {
    if (auto* const bracket = Dragged<TvqBracket>(source, *this))
        return bracket->MovePast(*Model());
    TvqUnionSubQuery& part = *Dragged<TvqUnionButton>(source, *this)->Model();
    // The part goes to the far side of the target as seen from where it came: the third button
    // dropped on the first lands before it, the first dropped on the third lands after it.
    x() < source.x() ? Model()->MoveBefore(part) : Model()->MoveAfter(part);
}

// The brackets

TvqBracket::TvqBracket(TvqUnionGroup& group, bool left, TvqUnionNavBar& bar)
    : TvqModelControl(group, left ? "(" : ")", &bar), left_(left) {
    SetUp(*this, left ? "LeftBracket" : "RightBracket", kBracketWidth);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::OpenHandCursor);
    (new TvqDragSource(*this, *this))->OnStart = [this](QPoint) { return text(); };
}

// Compares positions within the parent group, which must exist. In "A (B) C" the group has index
// 1, so its left bracket faces A at 0 and its right one C at 2. A part from another level has no
// index there and is not faced.
bool TvqBracket::Faces(const TvqQueryBase& part) const {
    const TvqUnionGroup& parent = *Model()->ParentGroup();
    const int other = parent.IndexOfPart(part);
    const int own = parent.IndexOfPart(*Model());
    return other >= 0 && (left_ ? other < own : other > own);
}

// The part must be enclosed or faced. An enclosed one is left outside the group, a faced one is
// taken in.
void TvqBracket::MovePast(TvqQueryBase& part) {
    TvqUnionGroup& group = *Model();
    if (Encloses(part))
        left_ ? group.MoveOutLeft(part) : group.MoveOutRight(part);
    else
        left_ ? group.MoveInFromLeft(part) : group.MoveInFromRight(part);
}

// A bracket passes another group as a whole, so it is dropped on that group's far bracket.
bool TvqBracket::DragOver(QWidget& source, QPoint) {
    // A left bracket going left over a neighbouring group ends at that group's left bracket, so
    // the sides are equal. Going right over a group inside its own, it ends at the right bracket,
    // so they differ. Right brackets mirror this.
    if (const auto* const bracket = Dragged<TvqBracket>(source, *this))
        return bracket->left_ == left_ ? bracket->Faces(*Model()) : bracket->Encloses(*Model());
    return Dragged<TvqUnionButton>(source, *this) != nullptr;
}

void TvqBracket::DragDrop(QWidget& source, QPoint) {
    TvqUnionGroup& group = *Model();
    if (auto* const bracket = Dragged<TvqBracket>(source, *this))
        return bracket->MovePast(group);
    TvqUnionSubQuery& part = *Dragged<TvqUnionButton>(source, *this)->Model();
    // The part crosses the bracket it is dropped on. In "A (B) C", A dropped on the left bracket
    // becomes the first part inside, and C on the right one the last. B dropped on the left
    // bracket moves out before the group, and on the right one after it.
    const bool fromTheRight = source.x() > x();
    if (left_)
        fromTheRight ? group.MoveBefore(part) : group.MovePart(part, 0);
    else
        fromTheRight ? group.MovePart(part, group.GetPartCount()) : group.MoveAfter(part);
}

// The operator

TvqUnionOperator::TvqUnionOperator(TvqQueryBase& part, TvqUnionNavBar& bar) : TvqModelControl(part, &bar) {
    SetUp(*this, "UnionOperator", kControlSize);
    setAutoRaise(true);
    WhenClicked(this, [this] {
        WithModel([&](TvqQueryBase& each) { ShowOperators(each, mapToGlobal(QPoint(0, height()))); });
    });
}

// The caption shows only for an operator that has no drawing.
void TvqUnionOperator::SetOperator(const QString& text, bool all) {
    // An empty operator counts as "union". With all set, the caption is "ua" and the tool tip
    // "union all", and the tool tip is also the key by which the icon is found.
    const QString word = text.isEmpty() ? "union" : text.toLower();
    setText(word.left(1) + (all ? "a" : ""));
    setToolTip(word + (all ? " all" : ""));
    setIcon(GetSetOperatorBitmap(toolTip()));
}

void TvqUnionOperator::contextMenuEvent(QContextMenuEvent* event) {
    WithModel([&](TvqQueryBase& part) { ShowOperators(part, event->globalPos()); });
}

void TvqUnionOperator::ShowOperators(TvqQueryBase& part, QPoint screenPoint) {
    TvqPopupMenu menu;
    for (const QString& text : part.SQLContext().RequireSyntaxProvider().GetSetOperators()) {
        // The entry copies the text, as the loop variable is gone when it is clicked, but only
        // refers to the part, which must still exist then.
        menu.push_back({.Caption = text,
                        .OnClick = [&part, text] { part.SetOperatorText(text); },
                        .Checked = SameText(text, part.GetOperatorSQL())});
    }
    Fire(part.QueryBuilder().OnValidatePopupMenu, part, this, menu);
    PopupMenuAt(*this, part, menu, screenPoint);
}
