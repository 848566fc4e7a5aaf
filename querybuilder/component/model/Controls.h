#pragma once

#include <vector>

#include <QRect>
#include <QString>

class TSQLQualifiedName;
class TvqMetadataField;
class TvqMetadataFieldsList;

// What the model knows of a control that shows one of its objects. The host makes and owns the controls.
class IvqControl {
public:
    virtual ~IvqControl() = default;

    // Re-reads the model object.
    virtual void OwnerChanged() = 0;
    virtual void ShowControl(bool visible) = 0;
    // Called right after the control is made, and before it is released while its object lives on.
    virtual void AttachOwner() {}
    virtual void DetachOwner() {}
};

// The window of a datasource.
class IvqDatasourceControl : public IvqControl {
public:
    // The fields that were given before are gone by the time of this call.
    virtual void LoadFields(const TvqMetadataFieldsList& fields) = 0;
    // Null stands for the asterisk.
    virtual void SetCheckedFields(const std::vector<const TvqMetadataField*>& fields) = 0;
    virtual void SetCaption(const QString& text) = 0;
    virtual QRect GetFieldRect(const TSQLQualifiedName* fieldName) const = 0;
    virtual void FitHeight() = 0;
    virtual QRect GetBounds() const = 0;
    virtual void SetBounds(const QRect& bounds) = 0;
};

// The line of a link.
class IvqLinkControl : public IvqControl {
public:
    virtual void RecalculateLink() = 0;
};

// The grid of a select list. Rows count the items from 0.
class IvqSelectListControl : public IvqControl {
public:
    virtual int GetCurrentRow() const = 0;
    virtual void SetCurrentRow(int index) = 0;
    virtual void UpdateGrid() = 0;
};

// The page of one SELECT, with its work area and its grid.
class IvqUnionSubQueryControl : public IvqControl {
public:
    virtual int GetWorkAreaWidth() const = 0;
};

class IvqUnionButtonControl : public IvqControl {
public:
    virtual void Press() = 0;
};

class IvqUnionOperatorControl : public IvqControl {
public:
    virtual void SetOperator(const QString& text, bool all) = 0;
};

// The tab of a query or sub-query.
class IvqSubQueryControl : public IvqControl {
public:
    virtual void Activate() = 0;
    virtual void SetCaption(const QString& text) = 0;
    // The parts of the union were added, removed or moved.
    virtual void RealignUnionControls() = 0;
};
