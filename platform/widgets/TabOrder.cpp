#include "platform/widgets/TabOrder.h"

#include <QWidget>

bool FocusNextInOrder(const QList<QWidget*>& order, QWidget* focused, bool next) {
    QList<QWidget*> stops;
    for (QWidget* control : order) {
        if (control->isVisible() && control->isEnabled() && control->focusPolicy() & Qt::TabFocus)
            stops << control;
    }
    const qsizetype at = stops.indexOf(focused);
    if (at < 0)
        return false;
    stops[(at + (next ? 1 : stops.size() - 1)) % stops.size()]->setFocus(next ? Qt::TabFocusReason
                                                                              : Qt::BacktabFocusReason);
    return true;
}

QWidget* FirstTabStop(QWidget& area) {
    for (QWidget* control = area.nextInFocusChain(); control != &area; control = control->nextInFocusChain()) {
        if (area.isAncestorOf(control) && control->isVisibleTo(&area) && control->isEnabled() &&
            control->focusPolicy() & Qt::TabFocus)
            return control;
    }
    return nullptr;
}
