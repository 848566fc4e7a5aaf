#pragma once

#include <optional>

#include "framework/TextEscaper.h"
#include "platform/system/OutputFile.h"
#include "platform/system/TextEncoder.h"

// An XML file in an encoding. It takes UTF-8, in whole characters.
class TXMLOutput {
public:
    // Writes the XML declaration. Without an encoding the file is UTF-8 and does not say so.
    TXMLOutput(TOutputFile& file, const std::optional<QString>& encoding);
    TXMLOutput(const TXMLOutput&) = delete;

    void Write(std::string_view markup) {
        pending_ += markup;
        if (pending_.size() >= kFlushSize)
            Flush();
    }
    void WriteValue(const TValue& value, TValueFormatter& formatter) { escaper_.Write(*this, value, formatter); }

    void Flush();
    void DiscardPending() { pending_.clear(); }

    // The nearest name that an element can have in this file.
    QString LegalName(const QString& name);

private:
    static constexpr size_t kFlushSize = 64 * 1024;

    bool Holds(char32_t character) { return !encoder_ || encoder_->Holds(character); }
    void Spell(std::string& out, char32_t character);

    TOutputFile& file_;
    std::unique_ptr<TTextEncoder> encoder_;  // null for UTF-8
    TTextEscaper escaper_;
    std::string pending_;
    std::string encoded_;
};
