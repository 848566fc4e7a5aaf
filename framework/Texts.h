#pragma once

#include "platform/system/StringFunx.h"

// Every text for the user has a key, by which a translation could be found. The program has only its English ones.
inline QString GetLocalizedText([[maybe_unused]] const char* key, const QString& defaultText) {
    return defaultText;
}

template <typename... Arguments>
QString GetLocalizedTextFmt(const char* key, const QString& defaultText, const Arguments&... arguments) {
    return Format(GetLocalizedText(key, defaultText), arguments...);
}
