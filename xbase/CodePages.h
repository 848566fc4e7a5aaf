#pragma once

#include <cstdint>

#include "xbase/DBFWriterProperties.h"

class QLocale;

namespace dbf {

struct TCodePage {
    int Number;
    uint8_t LanguageByte;  // what a table's header calls it
};

// The code page in which Windows (ANSI) or DOS (OEM) writes the locale's language.
TCodePage CodePageOf(const QLocale& locale, TDBFFileCharSet charset);

}  // namespace dbf
