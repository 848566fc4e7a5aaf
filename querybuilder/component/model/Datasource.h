#pragma once

#include "querybuilder/component/model/DatasourceBase.h"

class TvqMetadataObject;
class TvqMetadataRelation;

enum class TvqDatasourceKind { Table, View, Procedure, ProcedureCall, DerivedTable, Other };

// One source of a FROM clause as the user sees it: a window with a caption and a check list of fields.
class TvqDatasource : public TvqDatasourceBase {
public:
    TvqDatasource(TvqDatasourceGroup& group, std::unique_ptr<TSQLFromSource> source);

    TvqDatasourceKind Kind() const;
    // Null when the metadata does not hold it.
    TvqMetadataObject* GetMetadataObject() const;
    // The relations of this datasource's object whose child is the other's.
    std::vector<const TvqMetadataRelation*> GetRelationsTo(const TvqDatasource& child) const;
    // The one of them that has just this pair of fields, or null.
    const TvqMetadataRelation* FindRelation(const TSQLQualifiedName& keyField, const TvqDatasource& child,
                                            const TSQLQualifiedName& childField) const;
    // The kind's entry in AddObjectFormOptions.ImageListSmall, or -1.
    int GetImageIndex() const;

    QString GetAlias() const;
    // An empty text removes the alias. A name that another source in reach has gets a number (see MakeAliasUnique).
    void SetAlias(const QString& text);
    virtual QString GetCaptionText() const;
    // As the window shows it.
    const QString& Caption() const { return caption_; }
    void UpdateCaption();

    const TvqMetadataFieldsList& GetFieldsList() const;
    // The field that a name means, by its name or its alternate name; null when there is none.
    const TvqMetadataField* FindField(const TSQLQualifiedName& name) const;
    // Reads the fields from the metadata again.
    void RefreshFields();
    // The fields that the query outputs. Null stands for the asterisk.
    const std::vector<const TvqMetadataField*>& CheckedFields() const { return checkedFields_; }
    void UpdateCheckedFields();
    void CheckAll();
    void UncheckAll();

    // Position and size are all 0 until a window or a caller gives them.
    QRect GetBounds() const;
    void SetBounds(const QRect& bounds);
    void FitHeight();
    QRect GetFieldRect(const TSQLQualifiedName* fieldName) const;
    IvqDatasourceControl* Window() const { return window_; }
    // Redraws the links that end at this datasource.
    void RefreshLinks();

    // Destroys the datasource, with the links and select items that need it. False when OnBeforeDeleteDatasource
    // refused.
    bool Remove();

protected:
    void DoChanged() override;
    void CollectDatasources(std::vector<TvqDatasource*>& list) override { list.push_back(this); }
    void RemoveDatasourceReferences(const TvqDatasource& datasource) override;
    TvqPopupMenu CreatePopupMenu(IvqControl* control) override;
    void DoCreateControls(IvqHost& host) override;
    void ControlsReady() override;
    void ForgetControls() override;

    virtual void ReloadFields();
    virtual TvqPopupMenu CreateLeadingMenuItems();
    void FieldsChanged();

private:
    friend TvqUnionSubQuery;

    void Load();
    void SortFields();

    QString caption_;
    std::vector<const TvqMetadataField*> checkedFields_;
    QRect bounds_{0, 0, 0, 0};
    IvqDatasourceControl* window_ = nullptr;
};

// A table, view, procedure or synonym.
class TvqDataSourceObject : public TvqDatasource {
public:
    using TvqDatasource::TvqDatasource;

    QString GetCaptionText() const override;
};

// A derived table. Its query is edited on a tab of its own, and its fields follow that query's output.
class TvqDataSourceQuery : public TvqDatasource {
public:
    using TvqDatasource::TvqDatasource;

    TvqSubQuery& SubQuery() const;

protected:
    void DoChanged() override;
    void CollectScope(TastScope& scope, bool includeOwnSources) const override;
    void ReloadFields() override;
    TvqPopupMenu CreateLeadingMenuItems() override;
};
