/*
 * Maps the name of an SQL set operator, in any letter case, to its icon; MINUS shares the drawing
 * of EXCEPT, and an unlisted name gives an empty icon.
 */
#include "querybuilder/ast/widgets/SetOperatorBitmap.h"

#include <QHash>

#include "platform/widgets/SvgIcon.h"

QIcon GetSetOperatorBitmap(const QString& text) {
    static const QHash<QString, QString> kDrawings = {
        {"UNION", "set-union"},
        {"UNION ALL", "set-union-all"},
        {"EXCEPT", "set-except"},
        {"MINUS", "set-except"},
        {"EXCEPT ALL", "set-except-all"},
        {"INTERSECT", "set-intersect"},
        {"INTERSECT ALL", "set-intersect-all"},
    };
    const QString drawing = kDrawings.value(text.toUpper());
    return drawing.isEmpty() ? QIcon() : SvgIcon(drawing);
}
