/*
 * Gives a tab widget a row that draws its tabs as ordinary tabs, buttons or flat buttons.
 * SetTabLook stores the look in the TTabRow and asks for a repaint, which reads it.
 */
#include "querybuilder/ast/widgets/PageControlBase.h"

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>

class TvqPageControlBase::TTabRow : public QTabBar {
public:
    TTabStyle Style = TTabStyle::tsTabs;
    bool HotTrack = false;
    QColor TabColor;

protected:
    void initStyleOption(QStyleOptionTab* option, int index) const override {
        QTabBar::initStyleOption(option, index);
        if (!HotTrack)
            option->state &= ~QStyle::State_MouseOver;
    }

    void paintEvent(QPaintEvent* event) override {
        // The temporary painter ends with this statement, before the next one opens on the same
        // widget.
        if (TabColor.isValid())
            QPainter(this).fillRect(rect(), TabColor);
        if (Style == TTabStyle::tsTabs)
            QTabBar::paintEvent(event);
        else
            PaintButtons();
    }

private:
    void PaintButtons() {
        QStylePainter painter(this);
        for (int i = 0; i < count(); ++i) {
            QStyleOptionTab tab;
            initStyleOption(&tab, i);
            QStyleOption button = tab;
            // Leaves a gap between buttons: a tab of 80 by 24 gets a panel of 78 by 21. The label
            // still uses the whole tab.
            button.rect.adjust(1, 1, -1, -2);
            button.state.setFlag(QStyle::State_On, i == currentIndex());
            button.state.setFlag(QStyle::State_AutoRaise, Style == TTabStyle::tsFlatButtons);
            painter.drawPrimitive(QStyle::PE_PanelButtonTool, button);
            painter.drawControl(QStyle::CE_TabBarTabLabel, tab);
        }
    }
};

TvqPageControlBase::TvqPageControlBase() : tabRow_(new TTabRow) {
    // Qt wants its tab bar replaced before the first page is added.
    setTabBar(tabRow_);
    setDocumentMode(true);
    tabRow_->setDrawBase(false);
    tabRow_->setExpanding(false);
}

void TvqPageControlBase::SetTabLook(TTabStyle style, bool hotTrack, const QColor& tabColor) {
    tabRow_->Style = style;
    tabRow_->HotTrack = hotTrack;
    tabRow_->TabColor = tabColor;
    tabRow_->update();
}
