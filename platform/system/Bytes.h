#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/system/Exception.h"

// The fields of binary file formats. Numbers are little-endian.
static_assert(std::endian::native == std::endian::little);

using U8 = uint8_t;
using U16 = uint16_t;
using U32 = uint32_t;

constexpr U16 BigEndian(U16 number) {
    return static_cast<U16>(number << 8 | number >> 8);
}
constexpr U32 BigEndian(U32 number) {
    return U32(BigEndian(U16(number))) << 16 | BigEndian(U16(number >> 16));
}

template <size_t Size>
struct TPackedBytes {
    std::array<char, Size> Bytes;

    operator std::string_view() const { return {Bytes.data(), Size}; }
};

// The numbers back to back, each as wide as its type: Pack(U16(row), U8(0), 1.5).
template <typename... Numbers>
auto Pack(Numbers... numbers) {
    TPackedBytes<(sizeof(Numbers) + ...)> packed;
    char* out = packed.Bytes.data();
    ((std::memcpy(out, &numbers, sizeof numbers), out += sizeof numbers), ...);
    return packed;
}

inline std::string_view Utf16Bytes(QStringView text) {
    return {reinterpret_cast<const char*>(text.utf16()), 2 * static_cast<size_t>(text.size())};
}

// Overwrites a part of the block.
inline void PutAt(std::string& block, size_t offset, std::string_view bytes) {
    bytes.copy(block.data() + offset, bytes.size());
}

// How many blocks of that size the count takes.
template <typename Count>
constexpr Count BlocksFor(Count count, std::type_identity_t<Count> blockSize) {
    return (count + blockSize - 1) / blockSize;
}

class EDamagedFile : public Exception {
public:
    EDamagedFile() : Exception("The existing file is damaged, so nothing can be added to it.") {}
};

// Raises EDamagedFile unless what was read from a file obeys a rule of its format.
inline void CheckIntact(bool rule) {
    if (!rule)
        throw EDamagedFile();
}

// Takes fields off bytes that were read from a file, and never goes beyond them.
class TByteReader {
public:
    explicit TByteReader(std::string_view bytes = {}, size_t offset = 0) : rest_(bytes) { Bytes(offset); }

    std::string_view Rest() const { return rest_; }

    std::string_view Bytes(size_t count) {
        CheckIntact(count <= rest_.size());
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

    template <typename Number>
    Number Take() {
        Number number;
        std::memcpy(&number, Bytes(sizeof number).data(), sizeof number);
        return number;
    }

    QString Utf16(size_t units) {
        const std::string_view bytes = Bytes(2 * units);
        QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
        bytes.copy(reinterpret_cast<char*>(text.data()), bytes.size());
        return text;
    }

private:
    std::string_view rest_;
};

template <typename Number>
Number NumberAt(std::string_view bytes, size_t offset) {
    return TByteReader(bytes, offset).Take<Number>();
}
