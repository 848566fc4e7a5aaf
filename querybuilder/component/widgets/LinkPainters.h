#pragma once

#include <array>
#include <memory>

#include <QPoint>

#include "querybuilder/ast/metadata/MetadataRelation.h"
#include "querybuilder/component/Options.h"

class QPainter;
class QPalette;

// Where a link meets a datasource's window.
struct TvqLinkEnd {
    QPoint Edge;
    QPoint Stub;  // straight out from the edge
    bool AllRows = false;
    TvqCardinality Cardinality = TvqCardinality::None;
};

struct TvqLinkLine {
    std::array<QPoint, 4> Points() const { return {Left.Edge, Left.Stub, Right.Stub, Right.Edge}; }

    TvqLinkEnd Left;
    TvqLinkEnd Right;
};

// Draws links in one style. The default colours are those of the user's theme.
class TvqQueryBuilderLinkPainter : public TvqUpdatablePersistent {
public:
    using TvqUpdatablePersistent::TvqUpdatablePersistent;

    virtual QString ClassName() const = 0;
    virtual QString GetDisplayName() const = 0;
    void Paint(QPainter& painter, const QPalette& palette, const TvqLinkLine& line, bool focused) const;

    TvqProperty<TvqColor> LinkColor{this, {}};
    TvqProperty<TvqColor> MarkColor{this, {}};
    TvqProperty<TvqColor> MarkColorFocused{this, {}};

protected:
    // The painter's pen is thin and has the colour of the line.
    virtual void PaintMarks(QPainter& painter, const QPalette& palette, const TvqLinkLine& line,
                            bool focused) const = 0;
};

// A circle at each end, or a triangle where all rows are kept.
class TvqQueryBuilderLinkPainterSimple : public TvqQueryBuilderLinkPainter {
public:
    using TvqQueryBuilderLinkPainter::TvqQueryBuilderLinkPainter;

    QString ClassName() const override { return "TvqQueryBuilderLinkPainterSimple"; }
    QString GetDisplayName() const override { return "Simple"; }

    TvqProperty<TvqColor> LinkShapesColor{this, TvqSystemColor::clWindow};

protected:
    void PaintMarks(QPainter& painter, const QPalette& palette, const TvqLinkLine& line, bool focused) const override;
};

// A diamond in the middle, squared off towards a side whose rows are all kept.
class TvqQueryBuilderLinkPainterMSSQL : public TvqQueryBuilderLinkPainter {
public:
    using TvqQueryBuilderLinkPainter::TvqQueryBuilderLinkPainter;

    QString ClassName() const override { return "TvqQueryBuilderLinkPainterMSSQL"; }
    QString GetDisplayName() const override { return "MS SQL Style"; }

    TvqProperty<TvqColor> LinkColorFocused{this, {}};
    TvqProperty<TvqColor> LinkBorderColor{this, {}};

protected:
    void PaintMarks(QPainter& painter, const QPalette& palette, const TvqLinkLine& line, bool focused) const override;
};

enum class TvqMarkStyle { msAccess, msEnterpriseManager };

// The cardinalities, with either the diamond or an arrow into the side that may lack rows.
class TvqQueryBuilderLinkPainterAccess : public TvqQueryBuilderLinkPainter {
public:
    using TvqQueryBuilderLinkPainter::TvqQueryBuilderLinkPainter;

    QString ClassName() const override { return "TvqQueryBuilderLinkPainterAccess"; }
    QString GetDisplayName() const override { return "Access Style"; }

    TvqProperty<TvqMarkStyle> MarkStyle{this, TvqMarkStyle::msAccess};

protected:
    void PaintMarks(QPainter& painter, const QPalette& palette, const TvqLinkLine& line, bool focused) const override;
};

// The painter of exactly that class name, else the Access style. It reports its changes to the owner.
std::unique_ptr<TvqQueryBuilderLinkPainter> CreatePainter(const QString& className, TvqUpdatablePersistent* owner);
