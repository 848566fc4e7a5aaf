#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// A date and time of day as the source holds it, on the proleptic Gregorian calendar. A time alone has the date
// 1899-12-30.
struct TDateTimeValue {
    int16_t Year = 1899;
    uint8_t Month = 12;
    uint8_t Day = 30;
    uint8_t Hour = 0;
    uint8_t Minute = 0;
    uint8_t Second = 0;
    bool HasZone = false;
    int16_t ZoneMinutes = 0;  // east of Greenwich
    uint32_t Nanosecond = 0;

    bool IsMidnight() const { return Hour == 0 && Minute == 0 && Second == 0 && Nanosecond == 0; }
    bool operator==(const TDateTimeValue&) const = default;
};

// A value that may be too large for memory.
class TLargeObject {
public:
    using TPieceHandler = std::function<void(std::string_view piece)>;

    virtual ~TLargeObject() = default;

    // Hands over the whole content, piece by piece; may be called again. A piece of text ends on a whole character.
    virtual void Read(const TPieceHandler& onPiece) = 0;
};

enum class TValueKind : uint8_t { Null, Integer, Decimal, Float, DateTime, Text, Bytes };

// One cell. It is a view: what it points to belongs to the data set and lasts until that moves to another row.
struct TValue {
    TValueKind Kind = TValueKind::Null;
    int64_t Integer = 0;
    double Float = 0;
    TDateTimeValue DateTime;
    // Decimal: exact digits as -?[0-9]+(\.[0-9]+)?, with no exponent and no needless zero.
    // Text: UTF-8 as stored, so possibly ill-formed. Bytes: the bytes.
    std::string_view Data;
    // Text and Bytes only: when set, the content is here and Data is empty.
    TLargeObject* LargeObject = nullptr;

    static TValue OfInteger(int64_t value) { return {.Kind = TValueKind::Integer, .Integer = value}; }
    static TValue OfDecimal(std::string_view digits) { return {.Kind = TValueKind::Decimal, .Data = digits}; }
    static TValue OfFloat(double value) { return {.Kind = TValueKind::Float, .Float = value}; }
    static TValue OfDateTime(TDateTimeValue value) { return {.Kind = TValueKind::DateTime, .DateTime = value}; }
    static TValue OfText(std::string_view text) { return {.Kind = TValueKind::Text, .Data = text}; }
    static TValue OfBytes(std::string_view bytes) { return {.Kind = TValueKind::Bytes, .Data = bytes}; }

    bool IsNull() const { return Kind == TValueKind::Null; }
    bool IsNumber() const {
        return Kind == TValueKind::Integer || Kind == TValueKind::Decimal || Kind == TValueKind::Float;
    }

    // The content of a Text or Bytes value, whether it is a large object or not.
    template <typename Handler>
    void ForEachPiece(Handler&& onPiece) const {
        if (LargeObject)
            LargeObject->Read(std::ref(onPiece));
        else
            onPiece(Data);
    }
};
