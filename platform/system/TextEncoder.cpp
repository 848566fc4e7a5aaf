/*
 * Converts text between UTF-8 and a named encoding through iconv, and refuses characters that do
 * not survive the way there and back. The constructor opens a converter for each direction and
 * finds out by trial what signature the encoding writes and whether it keeps ASCII. Append relies
 * on both, and on the answers that Holds stores by code point. Calls change the converters and
 * buffers, so two threads must not use one object at once.
 */
#include "platform/system/TextEncoder.h"

#include <numeric>

#include <iconv.h>

#include "platform/system/Exception.h"
#include "platform/system/StringFunx.h"
#include "platform/system/Utf8.h"

// Owns one iconv handle, which a copy would close a second time.
class TTextEncoder::TConverter {
public:
    TConverter(const QString& from, const QString& to) : handle_(iconv_open(to.toUtf8(), from.toUtf8())) {}
    ~TConverter() {
        if (IsOpen())
            iconv_close(handle_);
    }
    TConverter(const TConverter&) = delete;

    // iconv_open reports a failure as -1, not as null.
    bool IsOpen() const { return reinterpret_cast<intptr_t>(handle_) != -1; }

    // Appends nothing when it fails.
    bool Append(std::string& out, std::string_view text) {
        const size_t start = out.size();
        // Ten bytes of text get 5 * 10 + 16 = 66 bytes of room; what stays unused is cut off
        // below.
        out.resize(start + kMostBytesAByte * text.size() + kRoomForSignatureAndShift);
        char* source = const_cast<char*>(text.data());
        size_t sourceLeft = text.size();
        char* target = out.data() + start;
        size_t targetLeft = out.size() - start;
        // A result above 0 counts characters that were converted irreversibly, so it is refused
        // just as -1 is.
        const bool converted = iconv(handle_, &source, &sourceLeft, &target, &targetLeft) == 0;
        // Without a source iconv writes what ends a shift state and returns to its initial state.
        // This has to run after a failure too, or the next text would start in the state left
        // behind.
        iconv(handle_, nullptr, nullptr, &target, &targetLeft);
        out.resize(converted ? out.size() - targetLeft : start);
        return converted;
    }

    std::string Convert(std::string_view text) {
        std::string result;
        Append(result, text);
        return result;
    }

private:
    static constexpr size_t kMostBytesAByte = 5;
    static constexpr size_t kRoomForSignatureAndShift = 16;

    iconv_t handle_;
};

TTextEncoder::TTextEncoder(const QString& encoding)
    : encoder_(std::make_unique<TConverter>("UTF-8", encoding)),
      decoder_(std::make_unique<TConverter>(encoding, "UTF-8")),
      holds_(0x110000) {
    // To iconv an empty name is the locale's encoding, and a slash begins a request for approximations.
    if (encoding.isEmpty() || encoding.contains(u'/') || !encoder_->IsOpen() || !decoder_->IsOpen())
        throw Exception(Format("The encoding '%s' is unknown.", encoding));

    const std::string one = encoder_->Convert("A");
    // A signature is written once for each conversion, so twice the length of "A" less that of
    // "AA" is its length: 2 * 4 - 6 = 2 bytes for UTF-16 with a byte-order mark, 2 * 1 - 2 = 0 for
    // Latin-1.
    signature_ = one.substr(0, 2 * one.size() - encoder_->Convert("AA").size());
    std::string ascii(128, '\0');
    std::iota(ascii.begin(), ascii.end(), '\0');
    keepsAscii_ = encoder_->Convert(ascii) == ascii && decoder_->Convert(ascii) == ascii;
}

TTextEncoder::~TTextEncoder() = default;

std::string TTextEncoder::Decode(const QString& encoding, std::string_view text) {
    TConverter converter(encoding, "UTF-8");
    return converter.IsOpen() ? converter.Convert(text) : std::string();
}

bool TTextEncoder::Append(std::string& out, std::string_view text) {
    if (text.empty() || (keepsAscii_ && IsAscii(text))) {
        out += text;
        return true;
    }
    wellFormed_.clear();
    while (!text.empty()) {
        const char32_t character = TakeCharacter(text);
        if (!Holds(character))
            return false;
        AppendUtf8(wellFormed_, character);
    }
    const size_t start = out.size();
    if (!encoder_->Append(out, wellFormed_))
        return false;
    // Each conversion starts afresh and writes the signature again, at start, behind what out held
    // before.
    out.erase(start, signature_.size());
    return true;
}

// Converters accept some characters only to write a look-alike, as Shift_JIS does with the backslash.
bool TTextEncoder::ComesBack(char32_t character) {
    std::string text;
    AppendUtf8(text, character);
    // A character that cannot be encoded converts to an empty text, which differs from the
    // character.
    return decoder_->Convert(encoder_->Convert(text)) == text;
}
