#pragma once

#include <optional>

#include "querybuilder/component/model/Controls.h"

class TvqDatasource;
class TvqLink;
class TvqQueryBase;
class TvqQueryBuilderControlOwner;
class TvqSelectList;
class TvqSubQuery;
class TvqUnionGroup;
class TvqUnionSubQuery;

// The window that shows a query builder: it makes the controls of the model's objects and runs the dialogs.
class IvqHost {
public:
    virtual ~IvqHost() = default;

    // The controls of an object's owners exist by the time its own are asked for. New controls are hidden.
    virtual IvqSubQueryControl& CreateSubQueryTab(TvqSubQuery& subQuery) = 0;
    virtual IvqUnionSubQueryControl& CreateUnionSubQueryPage(TvqUnionSubQuery& part) = 0;
    virtual IvqUnionButtonControl& CreateUnionButton(TvqUnionSubQuery& part) = 0;
    virtual IvqUnionOperatorControl& CreateUnionOperator(TvqQueryBase& part) = 0;
    virtual IvqControl& CreateBracket(TvqUnionGroup& group, bool left) = 0;
    virtual IvqDatasourceControl& CreateDatasourceWindow(TvqDatasource& datasource) = 0;
    virtual IvqLinkControl& CreateLinkControl(TvqLink& link) = 0;
    virtual IvqSelectListControl& CreateSelectListGrid(TvqSelectList& selectList) = 0;
    // The control may be inside one of its own event handlers, so it must be deleted later. Its model object may be
    // gone as soon as this returns.
    virtual void ReleaseControl(IvqControl& control) = 0;

    // A setting of the query builder changed.
    virtual void UpdateView() = 0;
    virtual void RefreshStructureTree() = 0;
    virtual void RefreshMetadataTree() = 0;
    virtual void SelectNodeOf(TvqQueryBuilderControlOwner& object) = 0;
    virtual int GetClientWidth() const = 0;

    virtual bool HasPropertiesForm(const TvqQueryBuilderControlOwner& object) const = 0;
    // True when the dialog applied changes.
    virtual bool ExecutePropertiesForm(TvqQueryBuilderControlOwner& object) = 0;
    virtual void ShowAddObjectForm() = 0;
    // The procedure's call with the arguments that the user gave; nothing when the user cancelled.
    virtual std::optional<QString> AskProcedureCall(const QString& name) = 0;
};
