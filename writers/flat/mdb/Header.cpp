#include "writers/flat/mdb/Header.h"

#include <numeric>

#include "writers/flat/mdb/Pages.h"

namespace jet {

namespace {

constexpr size_t kMaskedOffset = 0x18;
constexpr size_t kMaskedSize = 128;
constexpr size_t kPasswordOffset = 0x42;
constexpr size_t kPasswordSize = 40;
constexpr size_t kCreationDateOffset = 0x72;
constexpr size_t kUserStatesOffset = 0xE00;

// The format hides a few bytes behind fixed RC4 streams. That protects nothing, but readers expect it.
std::string Rc4Stream(U32 key, size_t size) {
    std::array<U8, 256> state;
    std::iota(state.begin(), state.end(), 0);
    U8 j = 0;
    for (size_t i = 0; i < state.size(); ++i) {
        j += state[i] + U8(key >> 8 * (i % 4));
        std::swap(state[i], state[j]);
    }
    std::string stream;
    j = 0;
    for (U8 i = 1; stream.size() < size; ++i) {
        j += state[i];
        std::swap(state[i], state[j]);
        stream += static_cast<char>(state[U8(state[i] + state[j])]);
    }
    return stream;
}

// Masks a clear page and unmasks a masked one.
std::string ToggleMask(std::string page) {
    const std::string mask = Rc4Stream(0x6B39DAC7, kMaskedSize);
    for (size_t i = 0; i < kMaskedSize; ++i)
        page[kMaskedOffset + i] ^= mask[i];
    return page;
}

}  // namespace

std::string HeaderPage(double creationDate) {
    constexpr U32 kJet4 = 1;
    std::string page(kPageSize, '\0');
    PutAt(page, 0, Pack(U32(0x100)));
    PutAt(page, 4, "Standard Jet DB");
    PutAt(page, 0x14, Pack(kJet4, U32(0x100), U32(0x101), U32(2), U32(3), U32(4), U32(5)));
    PutAt(page, 0x3C, Pack(U16(1252)));
    for (size_t i = 0; i < kPasswordSize; i += 4)  // the empty password is masked with the day
        PutAt(page, kPasswordOffset + i, Pack(static_cast<int32_t>(creationDate)));
    PutAt(page, 0x6A, Pack(U32(0x261C), U32(0x409)));  // engine build, sort order
    PutAt(page, kCreationDateOffset, Pack(creationDate));
    PutAt(page, 0x98, Pack(U32(0x654), '4', '.', '0'));
    for (size_t offset = kUserStatesOffset; offset < kPageSize; offset += 2)
        PutAt(page, offset, Pack(U8(offset == kUserStatesOffset), U8(1)));
    return ToggleMask(page);
}

U16 SecurityId(std::string_view headerPage, TAccount account) {
    const std::string clear = ToggleMask(std::string(headerPage));
    U32 key = NumberAt<U32>(clear, kCreationDateOffset);
    for (size_t i = 20; i < 28; ++i)
        key ^= U32(NumberAt<U8>(clear, kPasswordOffset + 2 * i)) << i % 24;
    return U16(account) ^ NumberAt<U16>(Rc4Stream(key, 2), 0);
}

}  // namespace jet
