#pragma once

#include <functional>

#include <QPoint>
#include <QString>

#include "querybuilder/component/model/PopupMenu.h"

class EvqSQLError;
class IvqControl;
class TSQLFromSource;
class TvqDatasource;
class TvqExpressionBuilderParams;
class TvqLink;
class TvqMetadataField;
class TvqMetadataFieldsList;
class TvqMetadataRelation;
class TvqQueryBuilderControlOwner;
class TvqSelectItem;
class TvqSubQuery;
class TvqUnionSubQuery;

// A link that the user is about to make by dragging one field onto another.
struct TvqLinkProposal {
    TvqDatasource& FromDatasource;
    const TvqMetadataField& FromField;
    TvqDatasource& ToDatasource;
    const TvqMetadataField& ToField;
    const TvqMetadataRelation* Relation = nullptr;
};

// An edit of a cell of the grid. A check box's texts are "1" and "0".
struct TvqGridCellChange {
    TvqSelectItem& Item;
    int Col = 0;
    int Row = 0;
    QString OldValue;
    QString NewValue;
};

// The events of a query builder. A handler that returns a bool allows or refuses; a null field is the asterisk.
struct TvqQueryBuilderEvents {
    // With a handler, a text that cannot be read raises nothing.
    std::function<void(const QString& sql, const EvqSQLError&)> OnSQLError;
    std::function<void()> OnSQLUpdated;
    std::function<void()> OnActiveSubQueryChanged;
    std::function<void()> OnSleep;
    std::function<void()> OnWake;
    // The model was changed while the query builder sleeps.
    std::function<bool()> OnWakeQuery;

    // Each is given an object's full name and says whether it is visible.
    std::function<bool(const QString&)> OnFilterTable;
    std::function<bool(const QString&)> OnFilterView;
    std::function<bool(const QString&)> OnFilterProcedure;
    std::function<bool(const QString&)> OnFilterSynonym;

    std::function<bool(TvqUnionSubQuery&, TSQLFromSource&, QPoint& position)> OnBeforeAddDatasource;
    std::function<void(TvqDatasource&)> OnAfterAddDatasource;
    std::function<bool(TvqDatasource&)> OnBeforeDeleteDatasource;
    std::function<void(TvqDatasource&, QString& caption)> OnCustomizeDatasourceCaption;
    std::function<void(TvqDatasource&, TvqMetadataFieldsList&)> OnCustomizeDatasourceFieldsList;
    std::function<void(const TvqSubQuery&, QString& caption)> OnGetTabHeaderText;

    std::function<void()> OnBeforeCreateControls;
    std::function<void()> OnAfterCreateControls;
    std::function<void()> OnBeforeDestroyControls;
    std::function<void()> OnAfterDestroyControls;
    std::function<void(TvqQueryBuilderControlOwner&, IvqControl&)> OnAfterCreateControl;
    std::function<void(TvqQueryBuilderControlOwner&, IvqControl&)> OnBeforeDestroyControl;
    std::function<void(TvqQueryBuilderControlOwner&, IvqControl*, TvqPopupMenu&)> OnValidatePopupMenu;
    std::function<bool(TvqQueryBuilderControlOwner&)> OnBeforePropertiesDialog;
    std::function<void(TvqQueryBuilderControlOwner&)> OnAfterPropertiesDialog;

    // The controls fire the rest.
    std::function<bool(TvqDatasource&, const TvqMetadataField*)> OnBeforeDatasourceFieldDrag;
    std::function<bool(const TvqLinkProposal&)> OnLinkDragOver;
    std::function<bool(const TvqLinkProposal&)> OnLinkCreating;
    std::function<void(TvqLink&)> OnLinkCreated;
    std::function<bool(TvqLink&)> OnLinkDeleting;
    std::function<bool(TvqDatasource&, const TvqMetadataField*)> OnDatasourceFieldAdding;
    std::function<void(TvqDatasource&, const TvqMetadataField*, TvqSelectItem&)> OnDatasourceFieldAdded;
    std::function<bool(TvqDatasource&, const TvqMetadataField*)> OnDatasourceFieldRemoving;
    std::function<void(TvqDatasource&, const TvqMetadataField*)> OnDatasourceFieldRemoved;
    // The handler may change NewValue.
    std::function<bool(TvqGridCellChange&)> OnGridCellChanging;
    std::function<void(const TvqGridCellChange&)> OnGridCellChanged;
    std::function<void(TvqExpressionBuilderParams)> OnCustomExpressionBuilder;
};

// These two call a handler when there is one. Without one, everything is allowed.
template <typename Handler, typename... Arguments>
void Fire(const Handler& handler, Arguments&&... arguments) {
    if (handler)
        handler(std::forward<Arguments>(arguments)...);
}

template <typename Handler, typename... Arguments>
bool Allows(const Handler& handler, Arguments&&... arguments) {
    return !handler || handler(std::forward<Arguments>(arguments)...);
}
