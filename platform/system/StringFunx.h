#pragma once

#include <concepts>
#include <initializer_list>
#include <string_view>

#include <QString>

// Fills "%s" and "%d" with the arguments in order ("%1:s" goes on from argument 1); "%%" is a percent sign.
// The arguments are never searched for placeholders. A placeholder without an argument raises.
QString FormatTexts(QStringView format, std::initializer_list<QString> arguments);

template <typename... Arguments>
QString Format(const QString& format, const Arguments&... arguments) {
    [[maybe_unused]] const auto text = []<typename T>(const T& argument) {
        if constexpr (std::integral<T>)
            return QString::number(argument);
        else
            return QString(argument);
    };
    return FormatTexts(format, {text(arguments)...});
}

inline bool SameText(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A blank is any character of code 32 or less.
bool HasNonBlankText(QStringView text);
QString TrimRightBlanks(QStringView text);
QString TrimBlanks(QStringView text);
