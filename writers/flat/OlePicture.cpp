#include "writers/flat/OlePicture.h"

#include <algorithm>

using namespace std::string_view_literals;

namespace {

// Little-endian fields. Beyond the end there are only empty texts and zeros.
struct TFieldReader {
    std::string_view Rest;

    std::string_view Take(size_t size) {
        const std::string_view taken = Rest.substr(0, size);
        Rest.remove_prefix(taken.size());
        return taken;
    }
    size_t TakeNumber(size_t size) {
        size_t number = 0;
        for (int shift = 0; const unsigned char byte : Take(size)) {
            number |= size_t{byte} << shift;
            shift += 8;
        }
        return number;
    }
    std::string_view TakeCountedText() { return Take(TakeNumber(4)); }
    void SkipTerminatedText() { Take(std::min(Rest.find('\0'), Rest.size()) + 1); }
};

void SkipAccessHeader(TFieldReader& reader) {
    if (TFieldReader header = reader; header.Take(2) == "\x15\x1C")
        reader.Take(header.TakeNumber(2));
}

// A package wraps a whole file. Gives the size of that.
size_t SkipPackageHeader(TFieldReader& reader) {
    reader.Take(2);
    reader.SkipTerminatedText();  // the label
    reader.SkipTerminatedText();  // the path it came from
    reader.Take(4);
    reader.TakeCountedText();  // the path it is unpacked to
    return reader.TakeNumber(4);
}

// 0 when the content is no bitmap file.
size_t BitmapSize(TFieldReader content) {
    const bool hasSignature = content.Take(2) == "BM";
    const size_t size = content.TakeNumber(4);
    content.Take(8);
    const size_t infoSize = content.TakeNumber(4);
    return hasSignature && infoSize >= 12 && infoSize <= 124 && size > infoSize ? size : 0;
}

}  // namespace

std::optional<TByteRange> FindOlePicture(std::string_view head) {
    constexpr std::string_view kEmbeddedObject = "\x01\x05\0\0\x02\0\0\0"sv;
    TFieldReader reader{head};
    SkipAccessHeader(reader);
    if (reader.Take(kEmbeddedObject.size()) != kEmbeddedObject)
        return std::nullopt;
    const std::string_view className = reader.TakeCountedText();
    reader.TakeCountedText();  // the topic
    reader.TakeCountedText();  // the item
    size_t size = reader.TakeNumber(4);
    if (className == "Package\0"sv)
        size = SkipPackageHeader(reader);
    else if (const size_t bitmapSize = BitmapSize(reader))
        size = std::min(size, bitmapSize);  // a paint program pads its data

    if (size == 0 || (BitmapSize(reader) == 0 && !reader.Rest.starts_with("\xFF\xD8\xFF")))
        return std::nullopt;
    return TByteRange{head.size() - reader.Rest.size(), size};
}
