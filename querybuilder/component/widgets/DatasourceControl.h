/*
 * Declares the on-screen side of a datasource. The model drives it through the overridden
 * interface methods, which set fields, caption, bounds and visibility, and the user drives it
 * through the event handlers, which act on the model. The work area is held by reference and must
 * outlive the window.
 */
#pragma once

#include <QIcon>

#include "querybuilder/ast/widgets/DataSourceControlBase.h"
#include "querybuilder/component/model/Datasource.h"
#include "querybuilder/component/widgets/ModelControl.h"

class QToolButton;
class TvqQueryBuilderDatasourceFieldsList;
class TvqQueryBuilderWorkArea;

// The window of a datasource: a caption with its buttons above the check list of the fields.
class TvqQueryBuilderDataSourceControl
    : public TvqModelControl<TvqDataSourceControlBase, IvqDatasourceControl, TvqDatasource> {
public:
    TvqQueryBuilderDataSourceControl(TvqDatasource& datasource, TvqQueryBuilderWorkArea& workArea);

    TvqQueryBuilderWorkArea& WorkArea() const { return workArea_; }
    TvqQueryBuilderDatasourceFieldsList& FieldsList() const { return *fieldsList_; }
    void ActivateWindow();
    void DeleteDatasource();

    void AttachOwner() override;
    void OwnerChanged() override;
    void ShowControl(bool visible) override;
    void LoadFields(const TvqMetadataFieldsList& fields) override;
    void SetCheckedFields(const std::vector<const TvqMetadataField*>& fields) override;
    void SetCaption(const QString& text) override;
    // As wide as the window. A field that has no row gets the caption, one scrolled out of sight the list's edge.
    QRect GetFieldRect(const TSQLQualifiedName* fieldName) const override;
    void FitHeight() override;
    QRect GetBounds() const override { return geometry(); }
    void SetBounds(const QRect& bounds) override;

protected:
    QPoint AdjustPosition(QPoint position) const override;
    void TrackingEnded() override;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* AddButton(const QString& name, const QString& icon, std::function<void()> slot);
    // No flag is kept, so any resize down to the least height counts as collapsing.
    bool IsCollapsed() const { return height() <= minimumHeight(); }
    void ToggleCollapsed();
    void ApplyLook();
    QRect IconRect() const;

    TvqQueryBuilderWorkArea& workArea_;
    TvqQueryBuilderDatasourceFieldsList* const fieldsList_;
    std::vector<QToolButton*> buttons_;  // from the right
    // Also in buttons_; kept apart because its icon changes with the height.
    QToolButton* collapseButton_ = nullptr;
    QString caption_;
    QIcon icon_;
    // Whether the last SetBounds() brought a real size, which AttachOwner() must not replace.
    bool sized_ = false;
    // The height before the last collapse by the button, 0 until there has been one.
    int restoreHeight_ = 0;
    // The default last seen, by which OwnerChanged() tells a changed default from other changes.
    int defaultWidth_;
};
