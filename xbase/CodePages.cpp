/*
 * Chooses the code page for a table from a locale, along with the byte that names it in the
 * table's header. The script decides first; the languages that fall through are told apart by
 * name.
 */
#include "xbase/CodePages.h"

#include <QLocale>

namespace dbf {

namespace {

struct TCodePages {
    TCodePage Ansi;
    // A language given with a single page uses it for both character sets, as Lithuanian does with
    // 1257.
    TCodePage Oem = Ansi;  // also where no language byte names the DOS code page
};

constexpr TCodePage kWestern{1252, 0x03};

TCodePages CodePagesOfLatinLanguage(const QLocale& locale) {
    // "pt_BR" gives "pt". Whole words are compared, so part of a listed code does not match.
    const QString language = locale.name().section(u'_', 0, 0);
    const auto isOneOf = [&](const QString& languages) { return languages.split(u' ').contains(language); };
    if (isOneOf("bs cs hr hu pl ro sk sl sq sr"))
        return {{1250, 0xC8}, {852, 0x64}};
    if (isOneOf("az tr"))
        return {{1254, 0xCA}, {857, 0x6B}};
    if (isOneOf("et lt lv"))
        return {{1257, 0xCC}};
    if (isOneOf("af ca da de es eu fi fo fr gl is it nb nl nn pt sv"))
        return {kWestern, {850, 0x02}};
    return {kWestern, {437, 0x01}};
}

// Serbian shows why the script comes first: in Cyrillic it gets 1251, in Latin letters it reaches
// the list with "sr" and gets 1250.
TCodePages CodePagesOf(const QLocale& locale) {
    switch (locale.script()) {
    case QLocale::CyrillicScript: return {{1251, 0xC9}, {866, 0x65}};
    case QLocale::GreekScript: return {{1253, 0xCB}, {737, 0x6A}};
    case QLocale::HebrewScript: return {{1255, 0x7D}};
    case QLocale::ArabicScript: return {{1256, 0x7E}};
    case QLocale::ThaiScript: return {{874, 0x7C}};
    case QLocale::JapaneseScript: return {{932, 0x7B}};
    case QLocale::SimplifiedHanScript: return {{936, 0x7A}};
    case QLocale::KoreanScript: return {{949, 0x79}};
    case QLocale::TraditionalHanScript: return {{950, 0x78}};
    default: return CodePagesOfLatinLanguage(locale);
    }
}

}  // namespace

TCodePage CodePageOf(const QLocale& locale, TDBFFileCharSet charset) {
    const TCodePages pages = CodePagesOf(locale);
    return charset == TDBFFileCharSet::fccOem ? pages.Oem : pages.Ansi;
}

}  // namespace dbf
