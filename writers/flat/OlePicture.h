#pragma once

#include <optional>
#include <string_view>

struct TByteRange {
    size_t Start = 0;
    size_t Size = 0;
};

// So many bytes from the start of a value hold every header that an OLE object puts before its content.
constexpr size_t kOleHeadSize = 4096;

// Where the BMP or JPG file lies in a value that is an embedded OLE 1 object, as MS Access stores them. Nothing for
// any other value, and for an object with other content.
std::optional<TByteRange> FindOlePicture(std::string_view head);
