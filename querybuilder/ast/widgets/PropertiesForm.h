#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QPushButton>

#include "platform/widgets/Control.h"
#include "querybuilder/ast/widgets/LocalizerForm.h"

class TLayoutItem;
class TvqBaseSQLContext;
class TvqBaseSyntaxProvider;
class TvqQueryBuilderControlOwner;

// The base of the dialogs that edit a link, a datasource or a SELECT: load, validate on OK, then apply.
class TvqQBPropertiesForm : public QDialog {
public:
    explicit TvqQBPropertiesForm(QWidget* parent = nullptr);

    // Whether the user chose OK.
    bool Execute(TvqQueryBuilderControlOwner& owner, TvqBaseSQLContext& context);

    void accept() override;

protected:
    // Lays the content out above the buttons. The class name is the form's section of a language file, in which the
    // title, the buttons and the further properties are looked up.
    void SetUp(const QString& className, const QString& caption, const TLayoutItem& content,
               const QStringList& localizedProperties = {});

    virtual void LoadProperties() {}
    // What it raises is shown, and the form stays open.
    virtual void ValidateProperties() {}
    virtual void ApplyProperties() {}

    TvqQueryBuilderControlOwner& Owner() const { return *owner_; }
    TvqBaseSQLContext& Context() const { return *context_; }
    const TvqQBLocalizerForm& Localizer() const { return localizer_.value(); }

    CONTROL(QPushButton, bOk, "OK");
    CONTROL(QPushButton, bCancel, "Cancel");

private:
    TvqQueryBuilderControlOwner* owner_ = nullptr;
    TvqBaseSQLContext* context_ = nullptr;
    std::optional<TvqQBLocalizerForm> localizer_;
};

// Which dialog edits which kind of model object in which dialect. It is kept apart from the syntax providers, so that
// they need no widgets. Of several entries that fit, the one registered last decides.
class TvqPropertiesForms {
public:
    using TFormClass = std::function<std::unique_ptr<TvqQBPropertiesForm>(QWidget* parent)>;

    // The form's constructor takes its parent. Without a Provider the entry holds for every dialect.
    template <typename Form, typename Owner, typename Provider = TvqBaseSyntaxProvider>
    void Register() {
        entries_.push_back({[](const TvqBaseSyntaxProvider* provider, const TvqQueryBuilderControlOwner* owner) {
                                return dynamic_cast<const Provider*>(provider) && dynamic_cast<const Owner*>(owner);
                            },
                            [](QWidget* parent) { return std::make_unique<Form>(parent); }});
    }

    // Empty when there is no such dialog.
    TFormClass GetPropertiesFormClass(const TvqBaseSyntaxProvider& provider,
                                      const TvqQueryBuilderControlOwner& owner) const;

private:
    struct TEntry {
        bool (*Fits)(const TvqBaseSyntaxProvider*, const TvqQueryBuilderControlOwner*);
        TFormClass FormClass;
    };

    std::vector<TEntry> entries_;
};

TvqPropertiesForms& GetPropertiesForms();
