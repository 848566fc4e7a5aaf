#include "framework/UniqueNames.h"

namespace {

QString CutTo(const QString& name, qsizetype length) {
    const QString cut = name.left(length);
    return !cut.isEmpty() && cut.back().isHighSurrogate() ? cut.chopped(1) : cut;
}

}  // namespace

QString TUsedNames::MakeUnique(const QString& name, qsizetype maxLength) const {
    QString candidate = CutTo(name, maxLength);
    for (int number = 1; Contains(candidate); ++number) {
        const QString suffix = u'_' + QString::number(number);
        candidate = CutTo(name, maxLength - suffix.size()) + suffix;
    }
    return candidate;
}

QString TUsedNames::AddUnique(const QString& name, qsizetype maxLength) {
    QString unique = MakeUnique(name, maxLength);
    Add(unique);
    return unique;
}
