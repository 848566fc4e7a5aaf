#include "querybuilder/ast/LanguageSource.h"

#include <algorithm>
#include <optional>

#include "platform/system/StringFunx.h"
#include "platform/system/TextEncoder.h"

namespace {

struct TCharset {
    const char* Name;
    int Value;
    int CodePage;
};

constexpr TCharset kCharsets[] = {
    {"ANSI_CHARSET", 0, 1252},      {"SYMBOL_CHARSET", 2, 1252},       {"MAC_CHARSET", 77, 1252},
    {"SHIFTJIS_CHARSET", 128, 932}, {"HANGEUL_CHARSET", 129, 949},     {"JOHAB_CHARSET", 130, 1361},
    {"GB2312_CHARSET", 134, 936},   {"CHINESEBIG5_CHARSET", 136, 950}, {"GREEK_CHARSET", 161, 1253},
    {"TURKISH_CHARSET", 162, 1254}, {"VIETNAMESE_CHARSET", 163, 1258}, {"HEBREW_CHARSET", 177, 1255},
    {"ARABIC_CHARSET", 178, 1256},  {"BALTIC_CHARSET", 186, 1257},     {"RUSSIAN_CHARSET", 204, 1251},
    {"THAI_CHARSET", 222, 874},     {"EASTEUROPE_CHARSET", 238, 1250}, {"OEM_CHARSET", 255, 1252},
};
constexpr int kHebrewCharset = 177;
constexpr int kArabicCharset = 178;
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

std::optional<uint> NumberOf(QStringView digits) {
    bool valid = false;
    const uint number = digits.toUShort(&valid);
    return valid ? std::optional(number) : std::nullopt;
}

// Which line of the key's text the name stands for.
std::optional<uint> LineNumber(const QString& name, const QString& key) {
    if (name == key)
        return 0;
    return name.startsWith(key) ? NumberOf(name.mid(key.size() + 1)) : std::nullopt;
}

std::optional<uint> ItemNumber(const QString& name, const QString& key) {
    const QString prefix = key + ".Item";
    return name.startsWith(prefix) ? NumberOf(name.mid(prefix.size())) : std::nullopt;
}

}  // namespace

TvqQBLanguageSource::TvqQBLanguageSource(QString languageName, const QByteArray& iniText)
    : languageName_(std::move(languageName)) {
    Parse(iniText);
    const QString charsetName = ReadString("General Settings", "CharSet", "DEFAULT_CHARSET").toUpper();
    for (const TCharset& charset : kCharsets) {
        if (charsetName == charset.Name) {
            charset_ = charset.Value;
            codePage_ = charset.CodePage;
        }
    }
    const bool rightToLeftScript = charset_ == kHebrewCharset || charset_ == kArabicCharset;
    rightToLeft_ = ReadString("General Settings", "BiDiMode",
                              rightToLeftScript ? "BiDiRightToLeft" : "BiDiLeftToRight") != "BiDiLeftToRight";
}

void TvqQBLanguageSource::Parse(const QByteArray& iniText) {
    std::vector<TLine>* section = nullptr;
    for (const QByteArray& rawLine : iniText.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('[') && line.endsWith(']'))
            section = &sections_[QString::fromLatin1(line.mid(1, line.size() - 2).trimmed()).toUpper()];
        else if (section && equals >= 0 && !line.startsWith(';'))
            section->push_back({QString::fromLatin1(line.left(equals).trimmed()), line.mid(equals + 1).trimmed()});
    }
}

const std::vector<TvqQBLanguageSource::TLine>& TvqQBLanguageSource::Lines(const QString& section) const {
    static const std::vector<TLine> kNoLines;
    const auto found = sections_.find(section.toUpper());
    return found == sections_.end() ? kNoLines : found->second;
}

QString TvqQBLanguageSource::Decode(const QByteArray& value) const {
    return value.startsWith(kByteOrderMark)
               ? QString::fromUtf8(value.mid(kByteOrderMark.size()))
               : FromUtf8(TTextEncoder::Decode(Format("CP%d", codePage_), value.toStdString()));
}

QString TvqQBLanguageSource::ReadString(const QString& section, const QString& key, const QString& defaultText) const {
    QByteArrayList lines;
    for (const TLine& line : Lines(section)) {
        if (const auto number = LineNumber(line.Name, key)) {
            lines.resize(std::max<qsizetype>(lines.size(), *number + 1));
            lines[*number] = line.Value;
        }
    }
    return lines.isEmpty() ? defaultText : Decode(lines.join("\r\n"));
}

QStringList TvqQBLanguageSource::ReadStrings(const QString& section, const QString& key, QStringList defaults) const {
    std::multimap<uint, QByteArray> items;
    for (const TLine& line : Lines(section)) {
        if (const auto number = ItemNumber(line.Name, key))
            items.emplace(*number, line.Value);
    }
    auto item = items.begin();
    for (qsizetype i = 0; i < defaults.size() && item != items.end(); ++i, ++item)
        defaults[i] = Decode(item->second);
    return defaults;
}

void TvqQBLanguageSource::WriteString(const QString& section, const QString& key, const QString& value) {
    DeleteKey(section, key);
    const QByteArrayList lines = value.toUtf8().prepend(kByteOrderMark).replace("\r\n", "\n").split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i)
        sections_[section.toUpper()].push_back({lines.size() == 1 ? key : key + '.' + QString::number(i), lines[i]});
}

void TvqQBLanguageSource::WriteStrings(const QString& section, const QString& key, const QStringList& values) {
    DeleteStrings(section, key);
    for (qsizetype i = 0; i < values.size(); ++i)
        sections_[section.toUpper()].push_back(
            {key + ".Item" + QString::number(i), values[i].toUtf8().prepend(kByteOrderMark)});
}

void TvqQBLanguageSource::DeleteKey(const QString& section, const QString& key) {
    std::erase_if(sections_[section.toUpper()],
                  [&](const TLine& line) { return LineNumber(line.Name, key).has_value(); });
}

void TvqQBLanguageSource::DeleteStrings(const QString& section, const QString& key) {
    std::erase_if(sections_[section.toUpper()],
                  [&](const TLine& line) { return ItemNumber(line.Name, key).has_value(); });
}
