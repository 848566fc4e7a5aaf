#pragma once

#include <QSet>
#include <QString>

// Names that are taken, ignoring case.
class TUsedNames {
public:
    void Add(const QString& name) { names_.insert(name.toCaseFolded()); }
    bool Contains(const QString& name) const { return names_.contains(name.toCaseFolded()); }
    qsizetype Count() const { return names_.size(); }

    // The name cut to maxLength or, when that is taken, the first free one of NAME_1, NAME_2, ... within that length.
    QString MakeUnique(const QString& name, qsizetype maxLength = kNoLimit) const;
    // The same, and takes it.
    QString AddUnique(const QString& name, qsizetype maxLength = kNoLimit);

private:
    static constexpr qsizetype kNoLimit = 1 << 30;

    QSet<QString> names_;
};
