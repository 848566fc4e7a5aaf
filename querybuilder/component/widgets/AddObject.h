#pragma once

#include <array>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "platform/widgets/Control.h"
#include "querybuilder/ast/nodes/QualifiedName.h"
#include "querybuilder/ast/widgets/LocalizerForm.h"

class TvqQueryBuilder;

// Lists the database's objects by kind, and adds those that the user picks to the active SELECT. It stays open.
class TvqAddObjectForm : public QDialog {
public:
    TvqAddObjectForm(TvqQueryBuilder& builder, QWidget* parent);

    // Modally or not, as the builder's AddObjectFormOptions say.
    void RefreshAndShow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ApplyOptions();
    void FillSchemas();
    void FillLists();
    // Null for all objects.
    const TSQLQualifiedName* SelectedSchema() const;
    QListWidget* ActiveList() const;
    void UpdateAddButton();
    void AddSelectedObjects();

    CONTROL(QLabel, lInstruction,
            "Select an object and press the \"Add Object\" button to add new object to the query");
    CONTROL(QLabel, lFilterBySchema, "Filter objects by Schema name:");
    CONTROL(QComboBox, cbSchemas);
    CONTROL(QTabWidget, pcObjects);
    CONTROL(QWidget, tsTables);
    CONTROL(QWidget, tsViews);
    CONTROL(QWidget, tsProcedures);
    CONTROL(QWidget, tsSynonyms);
    CONTROL(QListWidget, lTables);
    CONTROL(QListWidget, lViews);
    CONTROL(QListWidget, lProcedures);
    CONTROL(QListWidget, lSynonyms);
    CONTROL(QPushButton, bAdd, "&Add Object");
    CONTROL(QPushButton, bClose, "Close");

    TvqQueryBuilder& builder_;
    // These two are in the order of the pages, which is that of TvqMetadataKind.
    const std::array<QListWidget*, 4> lists_{lTables, lViews, lProcedures, lSynonyms};
    std::array<QIcon, 4> icons_;
    TSQLQualifiedNamesList schemaNames_;
    std::optional<TvqQBLocalizerForm> localizer_;
    TvqSubscription optionsChange_;
};
