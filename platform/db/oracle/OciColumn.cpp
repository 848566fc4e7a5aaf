#include "platform/db/oracle/OciColumn.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include <QScopeGuard>

#include "platform/db/oracle/OracleEncodings.h"
#include "platform/system/StringFunx.h"

using oci::Attribute;
using oci::DataType;
using oci::HandleType;

namespace {

constexpr uint8_t kNationalForm = 2;
constexpr size_t kPieceBytes = 256 << 10;

// Values that arrive whole, each in a slot of the same size.
class TSlotColumn : public TOciColumn {
public:
    size_t BytesPerRow() const override { return slotSize_; }
    size_t MaxKeptBytes() const override { return slotSize_; }

    void Define(uint32_t rows) override {
        slots_.resize(rows * slotSize_);
        DefineArray(rows, slots_.data(), slotSize_, fetchType_);
    }

protected:
    TSlotColumn(const TOciDescription& description, TColumnType type, DataType fetchType, size_t slotSize)
        : TOciColumn(description, type), fetchType_(fetchType), slotSize_(std::max<size_t>(slotSize, 1)) {}

    std::string_view Slot(uint32_t row) const { return {slots_.data() + row * slotSize_, slotSize_}; }
    std::string_view Content(uint32_t row) const { return Slot(row).substr(0, lengths_[row]); }

private:
    DataType fetchType_;
    size_t slotSize_;
    std::vector<char> slots_;
};

class TTextColumn final : public TSlotColumn {
public:
    // A character can take four bytes in UTF-8, whatever it takes on the server.
    TTextColumn(const TOciDescription& description, int characters)
        : TSlotColumn(description, TColumnType::Text, DataType::Varchar, 4 * characters) {
        Column.Size = characters;
    }

    uint32_t Put(TRowBatch& batch, size_t column, uint32_t first, uint32_t count) override {
        return PutEach(*this, batch, column, first, count);
    }
    TValue Decode(uint32_t row) override { return TValue::OfText(Content(row)); }
};

class TRawColumn final : public TSlotColumn {
public:
    explicit TRawColumn(const TOciDescription& description)
        : TSlotColumn(description, TColumnType::Binary, DataType::Raw, description.Bytes) {
        Column.Size = description.Bytes;
    }

    uint32_t Put(TRowBatch& batch, size_t column, uint32_t first, uint32_t count) override {
        return PutEach(*this, batch, column, first, count);
    }
    TValue Decode(uint32_t row) override { return TValue::OfBytes(Content(row)); }
};

class TNumberColumn final : public TSlotColumn {
public:
    explicit TNumberColumn(const TOciDescription& description)
        : TSlotColumn(description, TColumnType::Decimal, DataType::NumberWithLength, 22) {
        // This scale marks a floating point. The precision of a FLOAT then counts bits.
        constexpr int kNoScale = -127;
        DescribeNumber(Column, description.Scale == kNoScale ? 0 : description.Precision, description.Scale);
    }

    size_t MaxKeptBytes() const override { return sizeof digits_; }
    uint32_t Put(TRowBatch& batch, size_t column, uint32_t first, uint32_t count) override {
        return PutEach(*this, batch, column, first, count);
    }
    TValue Decode(uint32_t row) override { return DecodeOracleNumberWithLength(Slot(row), digits_); }

private:
    TDecimalBuffer digits_;
};

template <typename Real>
class TBinaryFloatColumn final : public TSlotColumn {
public:
    TBinaryFloatColumn(const TOciDescription& description, DataType fetchType)
        : TSlotColumn(description, TColumnType::Float, fetchType, sizeof(Real)) {}

    size_t MaxKeptBytes() const override { return 0; }
    uint32_t Put(TRowBatch& batch, size_t column, uint32_t first, uint32_t count) override {
        return PutEach(*this, batch, column, first, count);
    }

    TValue Decode(uint32_t row) override {
        Real stored;
        std::memcpy(&stored, Slot(row).data(), sizeof stored);
        double value = stored;
        if constexpr (std::is_same_v<Real, float>) {
            // By way of its digits, or 0.1 would be exported as 0.10000000149011612.
            char text[32];
            std::from_chars(text, std::to_chars(text, std::end(text), stored, std::chars_format::scientific).ptr,
                            value);
        }
        return TValue::OfFloat(value);
    }
};

class TDateColumn final : public TSlotColumn {
public:
    explicit TDateColumn(const TOciDescription& description)
        : TSlotColumn(description, TColumnType::DateTime, DataType::Date, 7) {}

    size_t MaxKeptBytes() const override { return sizeof(TDateTimeValue); }
    uint32_t Put(TRowBatch& batch, size_t column, uint32_t first, uint32_t count) override {
        return PutEach(*this, batch, column, first, count);
    }

    TValue Decode(uint32_t row) override { return TValue::OfDateTime(DecodeOracleDate(Slot(row))); }
};

// LONG and LONG RAW: of unknown size, and handed over in pieces during the fetch.
class TLongColumn : public TOciColumn {
public:
    TLongColumn(const TOciDescription& description, TColumnType type) : TOciColumn(description, type) {}

    // One value may be as large as any batch, so such rows are fetched singly.
    size_t BytesPerRow() const override { return kOciBatchBytes; }
    size_t MaxKeptBytes() const override { return SIZE_MAX; }

    void Define(uint32_t) override {
        constexpr uint32_t kDynamicFetch = 2;
        indicators_.resize(1);
        oci::Handle define = nullptr;
        session_.Check(session_.Client.DefineByPos2(description_.Statement, &define, session_.Error(),
                                                    description_.Position, nullptr, std::numeric_limits<int32_t>::max(),
                                                    description_.Type, nullptr, nullptr, nullptr, kDynamicFetch));
        session_.Check(session_.Client.DefineDynamic(define, session_.Error(), this, OfferRoom));
    }

    void ReleaseBatch() override {
        earlierBytes_ = pieceBytes_ = 0;
        indicators_[0] = kNull;
    }

    TValue Decode(uint32_t) override {
        const std::string_view content(content_.data(), earlierBytes_ + pieceBytes_);
        return Column.Type == TColumnType::LongText ? TValue::OfText(content) : TValue::OfBytes(content);
    }

private:
    static oci::Status OfferRoom(void* context, oci::Handle, uint32_t, void** buffer, uint32_t** length, uint8_t*,
                                 void** indicator, uint16_t** code) noexcept {
        TLongColumn& self = *static_cast<TLongColumn*>(context);
        self.earlierBytes_ += std::exchange(self.pieceBytes_, kPieceBytes);
        try {
            self.content_.resize(std::max(self.content_.size(), self.earlierBytes_ + kPieceBytes));
        } catch (const std::bad_alloc&) {
            return oci::kError;
        }
        self.indicators_[0] = 0;
        *buffer = self.content_.data() + self.earlierBytes_;
        *length = &self.pieceBytes_;
        *indicator = self.indicators_.data();
        *code = nullptr;
        return oci::kContinue;
    }

    std::string content_;
    size_t earlierBytes_ = 0;
    uint32_t pieceBytes_ = 0;  // the room offered, which the client replaces with what it used
};

// Values that the client keeps in descriptors of its own.
class TDescriptorColumn : public TOciColumn {
public:
    size_t BytesPerRow() const override { return 256; }

    void Define(uint32_t rows) override {
        for (uint32_t row = 0; row < rows; ++row)
            descriptors_.push_back(owners_.emplace_back(session_.NewDescriptor(descriptorType_)).get());
        DefineArray(rows, descriptors_.data(), sizeof(oci::Handle), description_.Type);
    }

protected:
    TDescriptorColumn(const TOciDescription& description, TColumnType type, HandleType descriptorType)
        : TOciColumn(description, type), descriptorType_(descriptorType) {}

    std::vector<oci::Handle> descriptors_;

private:
    HandleType descriptorType_;
    std::vector<TOciOwner> owners_;
};

class TTimeStampColumn : public TDescriptorColumn {
public:
    TTimeStampColumn(const TOciDescription& description, HandleType descriptorType)
        : TDescriptorColumn(description, TColumnType::TimeStamp, descriptorType) {
        Column.Scale = description.Scale;
    }

    size_t MaxKeptBytes() const override { return sizeof(TDateTimeValue); }

    TValue Decode(uint32_t row) override {
        const oci::Library& client = session_.Client;
        const oci::Handle user = session_.User();
        const oci::Handle error = session_.Error();
        const oci::Handle stamp = descriptors_[row];
        TDateTimeValue value;
        session_.Check(client.DateTimeGetDate(user, error, stamp, &value.Year, &value.Month, &value.Day));
        session_.Check(
            client.DateTimeGetTime(user, error, stamp, &value.Hour, &value.Minute, &value.Second, &value.Nanosecond));
        if (description_.Type == DataType::TimeStampZone) {
            int8_t hours = 0;
            int8_t minutes = 0;
            session_.Check(client.DateTimeGetTimeZoneOffset(user, error, stamp, &hours, &minutes));
            value.HasZone = true;
            // A negative offset may carry its sign on either part, or on both.
            const int size = std::abs(hours) * 60 + std::abs(minutes);
            value.ZoneMinutes = static_cast<int16_t>(std::min(hours, minutes) < 0 ? -size : size);
        }
        return TValue::OfDateTime(value);
    }
};

// An interval becomes the text that TO_CHAR gives, so that a query and a table export it alike.
class TIntervalColumn : public TDescriptorColumn {
public:
    TIntervalColumn(const TOciDescription& description, HandleType descriptorType)
        : TDescriptorColumn(description, TColumnType::Text, descriptorType),
          leadingDigits_(std::clamp(description.Precision, 1, 9)),
          fractionDigits_(std::clamp(description.Scale, 0, 9)) {
        Column.Size = 1 + leadingDigits_ + (InMonths() ? 3 : 9 + FractionSize());
    }

    size_t MaxKeptBytes() const override { return sizeof text_; }

    TValue Decode(uint32_t row) override {
        const int size = InMonths() ? PrintYearToMonth(descriptors_[row]) : PrintDayToSecond(descriptors_[row]);
        return TValue::OfText({text_, static_cast<size_t>(size)});
    }

private:
    bool InMonths() const { return description_.Type == DataType::IntervalYearMonth; }
    int FractionSize() const { return fractionDigits_ > 0 ? 1 + fractionDigits_ : 0; }

    // Every part of a negative interval is negative or zero.
    int PrintYearToMonth(oci::Handle interval) {
        int32_t years = 0, months = 0;
        session_.Check(
            session_.Client.IntervalGetYearMonth(session_.User(), session_.Error(), &years, &months, interval));
        return std::snprintf(text_, sizeof text_, "%c%0*d-%02d", std::min(years, months) < 0 ? '-' : '+',
                             leadingDigits_, std::abs(years), std::abs(months));
    }

    int PrintDayToSecond(oci::Handle interval) {
        int32_t days = 0, hours = 0, minutes = 0, seconds = 0, nanoseconds = 0;
        session_.Check(session_.Client.IntervalGetDaySecond(session_.User(), session_.Error(), &days, &hours, &minutes,
                                                            &seconds, &nanoseconds, interval));
        const char sign = std::min({days, hours, minutes, seconds, nanoseconds}) < 0 ? '-' : '+';
        const int size =
            std::snprintf(text_, sizeof text_, "%c%0*d %02d:%02d:%02d.%09d", sign, leadingDigits_, std::abs(days),
                          std::abs(hours), std::abs(minutes), std::abs(seconds), std::abs(nanoseconds));
        return size - 10 + FractionSize();
    }

    int leadingDigits_;
    int fractionDigits_;
    char text_[80];
};

// CLOB, NCLOB, BLOB and BFILE. A fetch brings only locators; the content is read when a writer asks for it.
class TLobColumn : public TDescriptorColumn, private TLargeObject {
public:
    TLobColumn(const TOciDescription& description, TColumnType type, HandleType descriptorType)
        : TDescriptorColumn(description, type, descriptorType) {}
    ~TLobColumn() override { TLobColumn::ReleaseBatch(); }

    // A locator can carry a small object with it.
    size_t BytesPerRow() const override { return 4096; }
    size_t MaxKeptBytes() const override { return SIZE_MAX; }

    // An object that an expression made, as getclobval() does, takes up the server's temporary space until it is freed.
    void ReleaseBatch() override {
        for (size_t row = 0; row < indicators_.size() && !IsFile(); ++row) {
            if (std::exchange(indicators_[row], kNull) == kNull)
                continue;
            int temporary = 0;
            session_.Client.LobIsTemporary(session_.Environment(), session_.Error(), descriptors_[row], &temporary);
            if (temporary)
                session_.Client.LobFreeTemporary(session_.Service(), session_.Error(), descriptors_[row]);
        }
    }

    TValue Decode(uint32_t row) override {
        locator_ = descriptors_[row];
        return {.Kind = IsText() ? TValueKind::Text : TValueKind::Bytes, .LargeObject = this};
    }

private:
    bool IsText() const { return description_.Type == DataType::Clob; }
    bool IsFile() const { return description_.Type == DataType::File; }

    // One polling read from the start to the end: the client fills the buffer piece by piece, answering "need data"
    // until the last. The buffer stays the same for every piece, as the client may expect. A piece may end inside a
    // character, whose first bytes then go before the next piece, in the room kept for them in front of the buffer.
    void Read(const TPieceHandler& onPiece) override {
        constexpr size_t kCarried = oci::kUtf8CharacterBytes - 1;
        const TOciOwner file = IsFile() ? OpenFile() : nullptr;
        piece_.resize(kCarried + kPieceBytes);
        char* const buffer = piece_.data() + kCarried;
        size_t waiting = 0;
        oci::Status status = oci::kSuccess;
        // A handler may give up in the middle, but the client refuses every other call on the session until the last
        // piece, and the next object needs the session too.
        const auto finish = qScopeGuard([&] { FinishRead(status, buffer); });
        for (oci::Piece mode = oci::Piece::First;; mode = oci::Piece::Next) {
            uint64_t bytes = 0;
            status = ReadPiece(mode, buffer, bytes);
            // Nothing more to read, as a client may answer for an empty object.
            if (status == oci::kNoData)
                break;
            if (status != oci::kNeedData)
                session_.Check(status);
            const std::string_view filled(buffer - waiting, waiting + std::min<uint64_t>(bytes, kPieceBytes));
            const size_t whole = IsText() ? WholeCharacters(filled) : filled.size();
            if (whole > 0)
                onPiece(filled.substr(0, whole));
            waiting = filled.size() - whole;
            std::memmove(buffer - waiting, filled.data() + whole, waiting);
            if (status != oci::kNeedData)
                break;
        }
        // Only a client that sends broken text leaves something here.
        if (waiting > 0)
            onPiece({buffer - waiting, waiting});
    }

    // An amount of 0 reads to the end.
    oci::Status ReadPiece(oci::Piece mode, char* buffer, uint64_t& bytes) const {
        // Binary objects have no character set form of their own.
        constexpr uint8_t kImplicitForm = 1;
        uint64_t characters = 0;
        return session_.Client.LobRead2(session_.Service(), session_.Error(), locator_, &bytes, &characters, 1, buffer,
                                        kPieceBytes, mode, nullptr, nullptr, oci::kUtf8,
                                        IsText() ? description_.CharsetForm : kImplicitForm);
    }

    // Reads the pieces that the handler did not take, into the same buffer. A read that fails ends the stream as well,
    // as when a stop broke it off; the error to tell is then the handler's.
    void FinishRead(oci::Status status, char* buffer) const noexcept {
        while (status == oci::kNeedData) {
            uint64_t bytes = 0;
            status = ReadPiece(oci::Piece::Next, buffer, bytes);
        }
    }

    // The length of the text without a character that it cuts at its end.
    static size_t WholeCharacters(std::string_view text) {
        for (size_t back = 1; back <= std::min<size_t>(text.size(), oci::kUtf8CharacterBytes); ++back) {
            const auto byte = static_cast<unsigned char>(text[text.size() - back]);
            if ((byte & 0xC0) == 0x80)
                continue;
            const size_t size = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            return size > back ? text.size() - back : text.size();
        }
        return text.size();
    }

    TOciOwner OpenFile() const {
        constexpr uint8_t kReadOnly = 1;
        session_.Check(session_.Client.LobFileOpen(session_.Service(), session_.Error(), locator_, kReadOnly));
        return {locator_,
                [this](oci::Handle file) { session_.Client.LobFileClose(session_.Service(), session_.Error(), file); }};
    }

    oci::Handle locator_ = nullptr;
    std::vector<char> piece_;
};

std::unique_ptr<TOciColumn> CreateColumn(const TOciDescription& d) {
    using std::make_unique;
    // Enough for the text of any ROWID.
    constexpr int kConvertedCharacters = 4000;
    switch (d.Type) {
    case DataType::Varchar:
    case DataType::Char: return make_unique<TTextColumn>(d, d.Characters > 0 ? d.Characters : d.Bytes);
    case DataType::Raw: return make_unique<TRawColumn>(d);
    case DataType::Number: return make_unique<TNumberColumn>(d);
    case DataType::BinaryFloat: return make_unique<TBinaryFloatColumn<float>>(d, DataType::Float);
    case DataType::BinaryDouble: return make_unique<TBinaryFloatColumn<double>>(d, DataType::Double);
    case DataType::Date: return make_unique<TDateColumn>(d);
    case DataType::Long: return make_unique<TLongColumn>(d, TColumnType::LongText);
    case DataType::LongRaw: return make_unique<TLongColumn>(d, TColumnType::LongBinary);
    case DataType::TimeStamp: return make_unique<TTimeStampColumn>(d, HandleType::TimeStamp);
    case DataType::TimeStampZone: return make_unique<TTimeStampColumn>(d, HandleType::TimeStampZone);
    case DataType::TimeStampLocalZone: return make_unique<TTimeStampColumn>(d, HandleType::TimeStampLocalZone);
    case DataType::IntervalYearMonth: return make_unique<TIntervalColumn>(d, HandleType::IntervalYearMonth);
    case DataType::IntervalDaySecond: return make_unique<TIntervalColumn>(d, HandleType::IntervalDaySecond);
    case DataType::RowId:
    case DataType::UniversalRowId: {
        auto column = make_unique<TTextColumn>(d, kConvertedCharacters);
        column->Column.RowId = true;
        return column;
    }
    case DataType::Clob: return make_unique<TLobColumn>(d, TColumnType::LongText, HandleType::Lob);
    case DataType::Blob: return make_unique<TLobColumn>(d, TColumnType::LongBinary, HandleType::Lob);
    case DataType::File: return make_unique<TLobColumn>(d, TColumnType::LongBinary, HandleType::File);
    case DataType::Object:
        throw EDatabaseError(Format(
            "The column '%s' is of an object type. Leave it out, or convert it to a plain type in a query.", d.Name));
    // The server turns any other type into text, or says why it cannot.
    default: return make_unique<TTextColumn>(d, kConvertedCharacters);
    }
}

}  // namespace

std::unique_ptr<TOciColumn> TOciColumn::Describe(const TOciSession& session, oci::Handle statement, uint32_t position) {
    constexpr HandleType kType = HandleType::Parameter;
    oci::Handle column = nullptr;
    session.Check(session.Client.ParamGet(statement, HandleType::Statement, session.Error(), &column, position));
    const TOciOwner owner = session.OwnDescriptor(column, kType);
    uint32_t nameSize = 0;
    const char* name = session.Get<const char*>(column, kType, Attribute::Name, &nameSize);
    return CreateColumn({.Session = session,
                         .Statement = statement,
                         .Position = position,
                         .Name = FromUtf8({name, nameSize}),
                         .Type = session.Get<DataType>(column, kType, Attribute::DataType),
                         .Bytes = session.Get<uint16_t>(column, kType, Attribute::DataSize),
                         .Characters = session.Get<uint16_t>(column, kType, Attribute::CharSize),
                         .Precision = session.Get<int16_t>(column, kType, Attribute::Precision),
                         .Scale = session.Get<int8_t>(column, kType, Attribute::Scale),
                         .CharsetForm = session.Get<uint8_t>(column, kType, Attribute::CharsetForm),
                         .Nullable = session.Get<uint8_t>(column, kType, Attribute::IsNull) != 0});
}

TOciColumn::TOciColumn(const TOciDescription& description, TColumnType type)
    : Column{.Name = description.Name, .Type = type, .Required = !description.Nullable},
      description_(description),
      session_(description.Session) {}

TValue TOciColumn::ValueAt(uint32_t row) {
    if (indicators_[row] == kNull)
        return {};
    // The client counts a value that it had to cut short as a success.
    if (indicators_[row] != 0)
        throw EDatabaseError("It is too long to be fetched.");
    return Decode(row);
}

uint32_t TOciColumn::Put(TRowBatch& batch, size_t column, uint32_t first, uint32_t count) {
    return PutEach(*this, batch, column, first, count);
}

template <typename Kind>
uint32_t TOciColumn::PutEach(Kind& self, TRowBatch& batch, size_t column, uint32_t first, uint32_t count) {
    for (uint32_t put = 0; put < count; ++put) {
        const uint32_t row = first + put;
        if (self.indicators_[row] == kNull) {
            batch.Put(put, column, {});
            continue;
        }
        if (self.indicators_[row] != 0)
            return put;
        try {
            batch.Put(put, column, self.Decode(row));
        } catch (const EDatabaseError&) {
            return put;
        }
    }
    return count;
}

void TOciColumn::DefineArray(uint32_t rows, void* values, size_t valueSize, DataType type) {
    indicators_.assign(rows, kNull);
    lengths_.assign(rows, 0);
    oci::Handle define = nullptr;
    session_.Check(session_.Client.DefineByPos2(description_.Statement, &define, session_.Error(),
                                                description_.Position, values, static_cast<int64_t>(valueSize), type,
                                                indicators_.data(), lengths_.data(), nullptr, oci::kDefault));
    // Otherwise national text passes through the database's character set, and loses what that lacks.
    if (uint8_t form = description_.CharsetForm; form == kNationalForm)
        session_.Set(define, HandleType::Define, Attribute::CharsetForm, &form);
}
