#include "framework/widgets/LinkLabel.h"

#include "platform/system/SystemFunx.h"
#include "platform/widgets/Guard.h"

TLinkLabel::TLinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    hide();
    Connect(this, &QLabel::linkActivated, this, [this] { ShellOpen(url_); });
}

void TLinkLabel::SetURL(const QString& url) {
    url_ = url;
    setText(QString("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
    setHidden(url.isEmpty());
}
