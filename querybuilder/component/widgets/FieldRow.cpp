/*
 * Turns one field, or the asterisk, into texts and paints them as a row of columns. DrawFieldRow
 * works out the type and description first, then walks the columns in their draw order and hands
 * each visible one to a TRowPainter. That object keeps the part of the row still free and cuts a
 * piece from its left after each cell, so the order of calls is the order on screen. FieldNameText
 * and FieldTypeText do not paint, which lets the list use the name as its item text too.
 */
#include "querybuilder/component/widgets/FieldRow.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

#include "platform/system/StringFunx.h"
#include "platform/widgets/SvgIcon.h"
#include "querybuilder/ast/SyntaxProvider.h"
#include "querybuilder/ast/Utils.h"
#include "querybuilder/ast/metadata/MetadataField.h"
#include "querybuilder/component/QueryBuilder.h"
#include "querybuilder/component/widgets/Appearance.h"

namespace {

// Draws the cells of one row from left to right.
class TRowPainter {
public:
    // The painter and the list are held by reference and must outlive the row. Two pixels are kept
    // free on both sides: a row from 0 to 99 leaves 2 to 97 for the cells.
    TRowPainter(QPainter& painter, const QWidget& list, const QRect& rect, bool selected)
        : painter_(painter), list_(list), rest_(rect.adjusted(2, 0, -2, 0)), selected_(selected) {}

    void DrawMark(const TvqFieldsListMarkColumnOptions& column, bool primaryKey) {
        constexpr QSize kMarkSize(10, 13);
        const QString& icon = column.PKIcon;
        // A set width wins. Without one the column is as wide as the mark if there is an icon, and
        // takes no room if there is none.
        const int width = column.Width != 0 || icon.isEmpty() ? column.Width : kMarkSize.width();
        if (primaryKey && !icon.isEmpty()) {
            const QRect cell(rest_.left() + column.Margin, rest_.top(), width, rest_.height());
            SvgIcon(icon).paint(&painter_, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kMarkSize, cell));
        }
        // Moves on for fields outside the primary key as well, so that the names of all rows line
        // up.
        rest_.setLeft(rest_.left() + width);
    }

    void DrawName(const TvqFieldsListNameColumnOptions& column, const QString& name, bool primaryKey) {
        if (name.isEmpty())
            return;
        // Must come before TextWidth, which measures in the painter's current font; a bold key
        // name is wider than a plain one.
        SetFont(primaryKey ? column.PKFontStyle : column.FontStyle, primaryKey ? column.PKFontColor : column.FontColor);
        const QString text = column.Prefix.Get() + name + column.Suffix.Get();
        // The column's width is a minimum here. With a width of 50 and a margin of 3, a text
        // measuring 80 takes 83 and one measuring 30 takes 53.
        DrawCell(text, column.Margin, std::max(TextWidth(text), column.Width.Get()) + column.Margin);
    }

    void DrawText(const TvqFieldsListBaseTextColumnOptions& column, const std::optional<QString>& value) {
        SetFont(column.FontStyle, column.FontColor);
        // A missing value, as the asterisk has, drops the prefix and suffix too, while an empty
        // but present one keeps them.
        const QString text = value ? column.Prefix.Get() + *value + column.Suffix.Get() : QString();
        // A set width is exact, margin included: longer text is cut, and an empty cell still takes
        // its room so that later columns stay in place.
        if (column.Width != 0 || !text.isEmpty())
            DrawCell(text, column.Margin, column.Width != 0 ? column.Width : TextWidth(text) + column.Margin);
    }

private:
    void SetFont(const TvqFontStyles& style, const TvqColor& color) {
        QFont font = list_.font();
        font.setBold(style.Bold);
        font.setItalic(style.Italic);
        font.setUnderline(style.Underline);
        font.setStrikeOut(style.StrikeOut);
        painter_.setFont(font);
        const QPalette& palette = list_.palette();
        // A selected row ignores the column's own colour, which might not be readable on the
        // highlight.
        painter_.setPen(selected_ ? palette.highlightedText().color()
                                  : ColorOf(color, palette, palette.text().color()));
    }

    int TextWidth(const QString& text) const { return painter_.fontMetrics().horizontalAdvance(text) + 2; }

    void DrawCell(const QString& text, int margin, int width) {
        const QRect cell = rest_.intersected({rest_.left() + margin, rest_.top(), width - margin, rest_.height()});
        const QString shown = painter_.fontMetrics().elidedText(text, Qt::ElideRight, cell.width());
        // An ellipsis alone says nothing.
        if (shown.size() > 1 || shown == text)
            painter_.drawText(cell, Qt::AlignVCenter | Qt::TextSingleLine, shown);
        // The left edge stops at the right one, so a full row keeps a rectangle one pixel wide
        // instead of an inverted one.
        rest_.setLeft(std::min(rest_.left() + width, rest_.right()));
    }

    QPainter& painter_;
    const QWidget& list_;
    QRect rest_;
    bool selected_;
};

// Precision is tried before size, and a zero in either leaves it out. With a suitable dialect,
// decimal with precision 10 and scale 2 gives decimal(10,2), and varchar of size 50 gives
// varchar(50). Without a dialect the bare name is returned.
QString TypeWithSize(const TvqBaseSyntaxProvider* dialect, const TvqMetadataField& field) {
    const QString name = field.FieldTypeName.toLower();
    if (name.isEmpty())
        return FieldTypeDisplayName(field.FieldType);
    if (dialect && field.Precision != 0 && dialect->IsPrecisionScaleType(name))
        return Format("%s(%d,%d)", name, field.Precision, field.Scale);
    if (dialect && field.Size != 0 && !dialect->IsTypeWithoutLength(name))
        return Format("%s(%d)", name, field.Size);
    return name;
}

}  // namespace

QString FieldNameText(const TvqQueryBuilder& builder, const TvqMetadataField* field) {
    if (!field)
        return "*";
    return builder.UseAltNames() && !field->AltName.isEmpty() ? field->AltName : field->GetNameStrNotQuoted();
}

QString FieldTypeText(const TvqQueryBuilder& builder, const TvqMetadataField& field) {
    const QString text = TypeWithSize(builder.SyntaxProvider(), field);
    switch (builder.FieldsListOptions.TypeColumnOptions.FieldTypeCase) {
    case TvqFieldTypeCase::ftcLowerCase: return text.toLower();
    case TvqFieldTypeCase::ftcUpperCase: return text.toUpper();
    case TvqFieldTypeCase::ftcCapitalize: break;
    }
    // Reached for ftcCapitalize. Only the first character is raised, so varchar(50) becomes
    // Varchar(50); an empty text stays empty.
    return text.left(1).toUpper() + text.mid(1);
}

void DrawFieldRow(QPainter& painter, const QWidget& list, const TvqQueryBuilder& builder, const TvqMetadataField* field,
                  const QRect& rect, bool selected) {
    const TvqFieldsListOptions& options = builder.FieldsListOptions;
    const bool primaryKey = field && field->PrimaryKey;
    std::optional<QString> type;
    std::optional<QString> description;
    if (field) {
        type = FieldTypeText(builder, *field);
        description =
            options.DescriptionColumnOptions.ShowLongDescription ? field->LongDescription : field->ShortDescription;
    }
    TRowPainter row(painter, list, rect, selected);
    for (const TvqFieldsListBaseColumnOptions* const column : options.ColumnsInDrawOrder()) {
        if (!column->Visible)
            continue;
        // The columns come as pointers to their common base, so each is recognised by its address
        // within the options. Whatever is not the mark, name or type is drawn as the description.
        if (column == &options.MarkColumnOptions)
            row.DrawMark(options.MarkColumnOptions, primaryKey);
        else if (column == &options.NameColumnOptions)
            row.DrawName(options.NameColumnOptions, FieldNameText(builder, field), primaryKey);
        else if (column == &options.TypeColumnOptions)
            row.DrawText(options.TypeColumnOptions, type);
        else
            row.DrawText(options.DescriptionColumnOptions, description);
    }
}
