/*
 * Shows a datasource's fields as rows with check boxes and turns clicks, double clicks and drags
 * into changes of the select list and into links. firstFieldRow_ ties rows to fields: LoadFields
 * sets it, FieldAt and RowRect read it, and a null field stands for the asterisk. Additions to the
 * select list pass through AddField, which asks a handler first and reports afterwards. In a drag
 * the source list runs StartDrag and TrackDrag, while the target runs DragOver and DragDrop, both
 * of which build their link with ProposeLink.
 */
#include "querybuilder/component/widgets/FieldsList.h"

#include <QPainter>

#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/metadata/MetadataObject.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/model/SelectList.h"
#include "querybuilder/component/model/UnionSubQuery.h"
#include "querybuilder/component/widgets/DatasourceControl.h"
#include "querybuilder/component/widgets/FieldRow.h"
#include "querybuilder/component/widgets/WorkArea.h"

namespace {

// A null name carries the asterisk on into the calls on the select list.
const TSQLQualifiedName* NameOf(const TvqMetadataField* field) {
    return field ? &field->Name() : nullptr;
}

// A link that already joins the two fields rules out another, whichever end it starts from, so it
// is looked up both ways. The options come next and OnLinkDragOver last, so the handler is asked
// only about links that the options permit.
bool MayLink(const TvqLinkProposal& link) {
    const TvqUnionSubQuery& select = link.ToDatasource.UnionSubQuery();
    if (select.FindLink(link.FromDatasource, link.FromField.Name(), link.ToField.Name(), link.ToDatasource) ||
        select.FindLink(link.ToDatasource, link.ToField.Name(), link.FromField.Name(), link.FromDatasource))
        return false;
    const TvqLinkOptions& options = select.QueryBuilder().LinkOptions;
    if (options.LinkManipulations == TvqLinkManipulations::lmDeny ||
        (options.LinkManipulations == TvqLinkManipulations::lmAllowRelationsOnly && !link.Relation) ||
        (options.LinkCompatibleTypesOnly && link.FromField.FieldType != link.ToField.FieldType))
        return false;
    return Allows(select.QueryBuilder().OnLinkDragOver, link);
}

}  // namespace

// The window must already have its model, since the options are reached through it. window_ is
// declared before optionsChange_ and so is set by the time Datasource() reads it. DrawItem reads
// the options afresh, which is why a change of them needs no more than a repaint.
TvqQueryBuilderDatasourceFieldsList::TvqQueryBuilderDatasourceFieldsList(TvqQueryBuilderDataSourceControl& window)
    : TvqCheckListBox(&window),
      window_(window),
      optionsChange_(
          Datasource()->QueryBuilder().FieldsListOptions.AddUpdateHandler([this] { viewport()->update(); })) {
    setObjectName("FieldsList");
    auto* const drag = new TvqDragSource(*this, *viewport());
    drag->OnStart = [this](QPoint pressed) { return StartDrag(pressed); };
    drag->OnTrack = [this](std::optional<QPoint> point) { TrackDrag(point); };
}

TvqDatasource* TvqQueryBuilderDatasourceFieldsList::Datasource() const {
    return window_.Model();
}

// With an asterisk firstFieldRow_ is 1, so row 3 is field 2; without one it is field 3. Row 0 then
// gives index -1 and null. A row of -1 or one past the end gives null too, so callers that must
// tell these from the asterisk have to check the row itself.
const TvqMetadataField* TvqQueryBuilderDatasourceFieldsList::FieldAt(int row) const {
    const TvqMetadataFieldsList& fields = Datasource()->GetFieldsList();
    const int index = row - firstFieldRow_;
    return index >= 0 && index < fields.GetCount() ? &fields.GetField(index) : nullptr;
}

// The rows are used again, so that the list keeps its place.
void TvqQueryBuilderDatasourceFieldsList::LoadFields(const TvqMetadataFieldsList& fields) {
    const TvqQueryBuilder& builder = Datasource()->QueryBuilder();
    // Set before the loop below, because FieldAt counts from it.
    firstFieldRow_ = builder.SyntaxProvider() && builder.SyntaxProvider()->SupportsTableAsterisk() ? 1 : 0;
    // The number of rows comes from the argument, but FieldAt reads the datasource's own list, so
    // the two have to agree. With an asterisk and 5 fields there are 6 rows: a list of 8 loses its
    // last two, and a list of 4 gains two.
    const int rows = firstFieldRow_ + fields.GetCount();
    if (count() > rows)
        model()->removeRows(rows, count() - rows);
    for (int row = 0; row < rows; ++row) {
        if (row == count())
            addItem(QString());
        item(row)->setText(FieldNameText(builder, FieldAt(row)));
    }
}

// A null among the fields checks the asterisk. The others are compared by address, so they must
// point at the entries of the datasource's own list, not at copies.
void TvqQueryBuilderDatasourceFieldsList::SetCheckedFields(const std::vector<const TvqMetadataField*>& fields) {
    for (int row = 0; row < count(); ++row)
        item(row)->setCheckState(std::ranges::count(fields, FieldAt(row)) > 0 ? Qt::Checked : Qt::Unchecked);
}

// Adds the shift that FieldAt takes off. The field must be in the datasource's list, and the
// result is in viewport coordinates.
QRect TvqQueryBuilderDatasourceFieldsList::RowRect(const TvqMetadataField& field) const {
    return visualItemRect(item(firstFieldRow_ + Datasource()->GetFieldsList().IndexOf(field)));
}

void TvqQueryBuilderDatasourceFieldsList::DrawItem(QPainter& painter, int index, const QRect& rect,
                                                   bool selected) const {
    if (index == dropRow_)
        painter.fillRect(rect, palette().highlight());
    // The row under a drag gets the text colour of a selected one, to suit the highlight filled in
    // behind it.
    if (Datasource())
        DrawFieldRow(painter, *this, Datasource()->QueryBuilder(), FieldAt(index), rect, selected || index == dropRow_);
}

// The select list

void TvqQueryBuilderDatasourceFieldsList::AddField(int row, const std::function<TvqSelectItem&(TvqSelectList&)>& add) {
    // add is called as an argument of Fire, so the item exists before OnDatasourceFieldAdded hears
    // of it. If OnDatasourceFieldAdding refuses, add is not called at all.
    TvqDatasource& datasource = *Datasource();
    const TvqQueryBuilder& builder = datasource.QueryBuilder();
    datasource.Update([&] {
        if (Allows(builder.OnDatasourceFieldAdding, datasource, FieldAt(row)))
            Fire(builder.OnDatasourceFieldAdded, datasource, FieldAt(row),
                 add(datasource.UnionSubQuery().SelectList()));
    });
}

// Changes the select list according to the state before the click. The tick itself is not touched
// here; SetCheckedFields sets it.
void TvqQueryBuilderDatasourceFieldsList::ClickCheck(int index) {
    TvqDatasource& datasource = *Datasource();
    TvqQueryBuilder& builder = datasource.QueryBuilder();
    const TvqMetadataField* const field = FieldAt(index);
    builder.SelectInStructureTree(datasource);
    if (item(index)->checkState() != Qt::Checked) {
        AddField(index, [&](TvqSelectList& list) -> TvqSelectItem& {
            // A field may already have a row that is not output. That row is switched on again
            // instead of adding a second one.
            TvqSelectItem* const found = list.FindItem(datasource, NameOf(field));
            TvqSelectItem& row = found ? *found : list.AddField(datasource, NameOf(field));
            row.SetOutputEx(true);
            return row;
        });
    } else if (Allows(builder.OnDatasourceFieldRemoving, datasource, field)) {
        datasource.Update([&] {
            datasource.UnionSubQuery().SelectList().RemoveField(datasource, NameOf(field));
            Fire(builder.OnDatasourceFieldRemoved, datasource, field);
        });
    }
}

// Does not look for an existing row, unlike a click on the check box, so the same field can be
// added several times.
void TvqQueryBuilderDatasourceFieldsList::DoubleClickItem(int index) {
    AddField(index, [&](TvqSelectList& list) -> TvqSelectItem& {
        return list.AddField(*Datasource(), NameOf(FieldAt(index)));
    });
}

// index is a place in the select list, not a row of this one. The field comes from the current
// row, which must exist, as FieldAt would otherwise give null and so mean the asterisk.
void TvqQueryBuilderDatasourceFieldsList::InsertCurrentField(int index) {
    AddField(currentRow(), [&](TvqSelectList& list) -> TvqSelectItem& {
        TvqSelectItem& row = list.InsertField(index, *Datasource(), NameOf(FieldAt(currentRow())));
        row.SetOutput(true);
        return row;
    });
}

// Links

std::optional<QString> TvqQueryBuilderDatasourceFieldsList::StartDrag(QPoint pressed) {
    // An empty result refuses the drag. The pressed point only has to hit a row; the field is that
    // of the current row, which ProposeLink reads as well.
    if (!Datasource() || !itemAt(pressed) ||
        !Allows(Datasource()->QueryBuilder().OnBeforeDatasourceFieldDrag, *Datasource(), FieldAt(currentRow())))
        return {};
    return currentItem()->text();
}

void TvqQueryBuilderDatasourceFieldsList::TrackDrag(std::optional<QPoint> point) {
    std::optional<QLine> line;
    if (point) {
        // The point is in screen coordinates, so the row is moved there too. In a row from 100 to
        // 299 the centre is 199: a pointer at 250 starts the line at the right edge, one at 150 at
        // the left.
        const QRect row = visualItemRect(currentItem()).translated(viewport()->mapToGlobal(QPoint()));
        line = QLine({point->x() > row.center().x() ? row.right() : row.left(), row.center().y()}, *point);
    }
    // Without a point this passes an empty line on, which takes the place of the last one.
    window_.WorkArea().SetDraggedLine(line);
}

// Only another list on the same work area can be a source, and an asterisk at either end makes no
// link. The relation is searched for in both directions and may stay null, but the proposal still
// runs from the dragged field to the one under the pointer.
std::optional<TvqLinkProposal> TvqQueryBuilderDatasourceFieldsList::ProposeLink(QWidget& source, int row) const {
    const auto* const other = dynamic_cast<TvqQueryBuilderDatasourceFieldsList*>(&source);
    if (!other || other == this || &other->window_.WorkArea() != &window_.WorkArea() || !other->Datasource())
        return {};
    const TvqMetadataField* const fromField = other->FieldAt(other->currentRow());
    const TvqMetadataField* const toField = FieldAt(row);
    if (!fromField || !toField)
        return {};
    TvqDatasource& from = *other->Datasource();
    TvqDatasource& to = *Datasource();
    const TvqMetadataRelation* relation = from.FindRelation(fromField->Name(), to, toField->Name());
    if (!relation)
        relation = to.FindRelation(toField->Name(), from, fromField->Name());
    return TvqLinkProposal{from, *fromField, to, *toField, relation};
}

bool TvqQueryBuilderDatasourceFieldsList::DragOver(QWidget& source, QPoint point) {
    const auto link = ProposeLink(source, RowAt(point));
    // Outside the rows RowAt gives -1, for which FieldAt has no field, so there is no proposal and
    // the mark is cleared.
    SetDropRow(link && MayLink(*link) ? RowAt(point) : -1);
    return dropRow_ >= 0;
}

void TvqQueryBuilderDatasourceFieldsList::DragDrop(QWidget& source, QPoint point) {
    // Relies on DragOver having accepted this source and point: value() throws when there is no
    // proposal, and MayLink is not asked again.
    const TvqLinkProposal link = ProposeLink(source, RowAt(point)).value();
    TvqUnionSubQuery& select = link.ToDatasource.UnionSubQuery();
    if (Allows(select.QueryBuilder().OnLinkCreating, link)) {
        Fire(select.QueryBuilder().OnLinkCreated,
             select.CreateLinkFromFields(link.FromDatasource, link.FromField.Name(), link.ToField.Name(),
                                         link.ToDatasource));
    }
}

// Repaints only when the row changes, as DragOver calls this for every position it is given.
void TvqQueryBuilderDatasourceFieldsList::SetDropRow(int row) {
    if (std::exchange(dropRow_, row) != row)
        viewport()->update();
}

void TvqQueryBuilderDatasourceFieldsList::mousePressEvent(QMouseEvent* event) {
    window_.raise();
    TvqCheckListBox::mousePressEvent(event);
    if (Datasource())
        Datasource()->QueryBuilder().SelectInStructureTree(*Datasource());
}

void TvqQueryBuilderDatasourceFieldsList::focusInEvent(QFocusEvent* event) {
    TvqCheckListBox::focusInEvent(event);
    // The focus belongs to the list, so the window around it gets no focus event of its own and is
    // told to repaint, here and when the focus leaves.
    window_.update();
}

void TvqQueryBuilderDatasourceFieldsList::focusOutEvent(QFocusEvent* event) {
    TvqCheckListBox::focusOutEvent(event);
    window_.update();
}
