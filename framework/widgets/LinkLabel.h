#pragma once

#include <QLabel>

// Shows a web address as a link and has the desktop open it. It is hidden while it has no address.
class TLinkLabel : public QLabel {
public:
    explicit TLinkLabel(QWidget* parent = nullptr);

    const QString& URL() const { return url_; }
    void SetURL(const QString& url);

private:
    QString url_;
};
