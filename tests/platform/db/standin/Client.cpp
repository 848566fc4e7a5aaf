// A stand-in for the Oracle client library. It shares no declaration with the program, so the numbers and signatures
// here are a second reading of the interface, and it is as strict as the real one where a mistake would lose data.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <sstream>
#include <thread>

#include "tests/platform/db/standin/Server.h"

namespace {

standin::Server server;

using Callback = int (*)(void*, void*, uint32_t, void**, uint32_t**, uint8_t*, void**, uint16_t**);

// One structure serves for every kind of handle and descriptor.
struct Handle {
    uint32_t Type = 0;
    std::string Text;  // of an error, a statement or a fetched value
    std::map<uint32_t, std::string> Attributes;
    std::deque<Handle> Children;
    const standin::Answer* Answer = nullptr;
    const standin::Column* Column = nullptr;
    size_t NextRow = 0;
    uint32_t Fetched = 0;
    bool Temporary = false;
    bool Open = false;
    // What is left to hand over of a large object's read that answered "need data".
    size_t PendingStart = 0;
    size_t PendingEnd = 0;

    char* Values = nullptr;
    size_t ValueSize = 0;
    int16_t* Indicators = nullptr;
    void* Lengths = nullptr;
    bool WideLengths = false;  // 32-bit lengths, which hold what 16 bits cannot
    Callback OnPiece = nullptr;
    void* Context = nullptr;
};

int Fail(Handle* error, const std::string& message) {
    error->Text = message + "\n";
    return -1;
}

int Hold() {
    ++server.Held;
    return 0;
}

int Release() {
    --server.Held;
    return 0;
}

int Create(Handle** handle, uint32_t type) {
    *handle = new Handle{.Type = type};
    return Hold();
}

int Destroy(Handle* handle, uint32_t type) {
    if (handle->Type != type)
        return -2;
    delete handle;
    return Release();
}

template <typename T>
int Put(void* target, auto value) {
    *static_cast<T*>(target) = static_cast<T>(value);
    return 0;
}

template <typename... Parts>
int ReadParts(const Handle* value, int first, Parts*... parts) {
    std::istringstream text(value->Text);
    long number = 0;
    for (int i = 0; i < first; ++i)
        text >> number;
    ((text >> number, *parts = static_cast<Parts>(number)), ...);
    return text ? 0 : -2;
}

// 0 for a column whose values are not fetched into descriptors.
uint32_t DescriptorTypeOf(int columnType) {
    static const std::map<int, uint32_t> kTypes = {{112, 50}, {113, 50}, {114, 56}, {187, 68},
                                                   {188, 69}, {189, 62}, {190, 63}, {232, 70}};
    return kTypes.contains(columnType) ? kTypes.at(columnType) : 0;
}

int FetchTypeOf(int columnType) {
    static const std::map<int, int> kTypes = {{2, 6}, {96, 1}, {100, 21}, {101, 22}, {104, 1}, {208, 1}};
    return kTypes.contains(columnType) ? kTypes.at(columnType) : columnType;
}

void DeliverInPieces(Handle& define, uint32_t row, const std::optional<std::string>& cell) {
    std::string_view rest = cell ? std::string_view(*cell) : "";
    do {
        void* buffer = nullptr;
        uint32_t* length = nullptr;
        uint8_t piece = 1;
        void* indicator = nullptr;
        uint16_t* code = nullptr;
        if (define.OnPiece(define.Context, &define, row, &buffer, &length, &piece, &indicator, &code) != -24200)
            return;
        // A piece need not fill the room that it was offered.
        *length = static_cast<uint32_t>(rest.copy(static_cast<char*>(buffer), *length - 3));
        rest.remove_prefix(*length);
        Put<int16_t>(indicator, cell ? 0 : -1);
    } while (!rest.empty());
}

bool Deliver(Handle& define, uint32_t row, std::optional<std::string> cell) {
    if (define.OnPiece) {
        DeliverInPieces(define, row, cell);
        return true;
    }
    define.Indicators[row] = cell ? 0 : -1;
    if (!cell)
        return true;
    char* slot = define.Values + row * define.ValueSize;
    if (const uint32_t type = DescriptorTypeOf(define.Column->Type)) {
        Handle& descriptor = **reinterpret_cast<Handle**>(slot);
        descriptor.Text = *cell;
        descriptor.Column = define.Column;
        descriptor.PendingStart = descriptor.PendingEnd = 0;
        descriptor.Temporary = type == 50 && server.TemporaryLobs;
        server.Held += descriptor.Temporary;
        return descriptor.Type == type;
    }
    if (define.Column->Type == 2)
        cell->insert(0, 1, static_cast<char>(cell->size()));
    if (define.Column->CharsetForm == 2 && define.Attributes[32] != "\2")
        cell = "?";
    const size_t length = cell->copy(slot, define.ValueSize);
    if (define.WideLengths)
        static_cast<uint32_t*>(define.Lengths)[row] = static_cast<uint32_t>(length);
    else if (length > UINT16_MAX)
        return false;
    else
        static_cast<uint16_t*>(define.Lengths)[row] = static_cast<uint16_t>(length);
    // A value that was cut says how long it was, or -2 when that does not fit.
    if (cell->size() > define.ValueSize)
        define.Indicators[row] = cell->size() > INT16_MAX ? int16_t{-2} : static_cast<int16_t>(cell->size());
    return true;
}

// Moves over whole UTF-8 characters while both limits hold, and answers how many UTF-16 units those were.
uint64_t StepOver(const std::string& text, size_t& at, uint64_t maxUnits, size_t maxBytes) {
    uint64_t units = 0;
    for (const size_t start = at; at < text.size() && units < maxUnits;) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (at + size - start > maxBytes)
            break;
        at += size;
        units += size == 4 ? 2 : 1;
    }
    return units;
}

}  // namespace

extern "C" {

standin::Server* StandInServer() {
    return &server;
}

int OCIEnvNlsCreate(Handle** environment, uint32_t mode, void*, void*, void*, void*, size_t, void**, uint16_t charset,
                    uint16_t nationalCharset) {
    // A program that the tests start cannot be scripted otherwise.
    if (const char* warning = std::getenv("STAND_IN_LOGON_WARNING"))
        server.LogOnWarning = warning;
    return mode == 1 && charset == 873 && nationalCharset == 873 ? Create(environment, 1) : -1;
}

int OCIHandleAlloc(Handle* environment, Handle** handle, uint32_t type, size_t, void**) {
    *handle = &environment->Children.emplace_back(Handle{.Type = type});
    return 0;
}

int OCIHandleFree(Handle* handle, uint32_t type) {
    return Destroy(handle, type);
}

int OCIDescriptorAlloc(Handle*, Handle** descriptor, uint32_t type, size_t, void**) {
    return Create(descriptor, type);
}

int OCIDescriptorFree(Handle* descriptor, uint32_t type) {
    return Destroy(descriptor, type);
}

int OCIAttrSet(Handle* handle, uint32_t type, char* value, uint32_t size, uint32_t attribute, Handle*) {
    handle->Attributes[attribute].assign(value, attribute == 32 ? 1 : size);
    return handle->Type == type ? 0 : -2;
}

int OCIAttrGet(Handle* handle, uint32_t type, void* value, uint32_t* size, uint32_t attribute, Handle* error) {
    if (handle->Type != type)
        return -2;
    const standin::Column* column = handle->Column;
    switch (attribute) {
    case 1: return Put<uint16_t>(value, column->Bytes);
    case 2: return Put<uint16_t>(value, column->Type);
    case 4: return Put<uint32_t>(size, column->Name.size()) + Put<const char*>(value, column->Name.data());
    case 5: return Put<int16_t>(value, column->Precision);
    case 6: return Put<int8_t>(value, column->Scale);
    case 7: return Put<uint8_t>(value, column->Nullable);
    case 18: return Put<uint32_t>(value, handle->Answer->Columns.size());
    case 24: return Put<uint16_t>(value, handle->Text.starts_with("select") ? 1 : 3);
    case 32: return Put<uint8_t>(value, column->CharsetForm);
    case 197: return Put<uint32_t>(value, handle->Fetched);
    case 286: return Put<uint16_t>(value, column->Characters);
    default: return Fail(error, "ORA-24315: illegal attribute type");
    }
}

int OCIErrorGet(Handle* error, uint32_t record, char*, int32_t*, char* text, uint32_t size, uint32_t type) {
    if (record != 1 || type != 2)
        return 100;
    std::snprintf(text, size, "%s", error->Text.c_str());
    return 0;
}

int OCIServerAttach(Handle*, Handle* error, const char* name, int32_t size, uint32_t) {
    if (std::string(name, size) != "ORCL")
        return Fail(error, "ORA-12154: TNS:could not resolve the connect identifier specified");
    return Hold();
}

int OCIServerDetach(Handle*, Handle*, uint32_t) {
    return Release();
}

int OCIServerRelease(Handle* handle, Handle*, char*, uint32_t, uint8_t type, uint32_t* release) {
    return handle->Type == type ? Put<uint32_t>(release, 0x13030000) : -2;
}

int OCIBreak(Handle*, Handle*) {
    return 0;
}

int OCISessionBegin(Handle* service, Handle* error, Handle* user, uint32_t credentials, uint32_t mode) {
    if (!service->Attributes.contains(6))
        return Fail(error, "ORA-24327: need explicit attach before authenticating a user");
    if (credentials == 1 && (user->Attributes[22] != "scott" || user->Attributes[23] != "tiger"))
        return Fail(error, "ORA-01017: invalid username/password; logon denied");
    server.Credentials = credentials;
    server.Mode = mode;
    Hold();
    if (server.LogOnWarning.empty())
        return 0;
    error->Text = server.LogOnWarning + "\n";
    return 1;
}

int OCISessionEnd(Handle*, Handle*, Handle*, uint32_t) {
    return Release();
}

int OCIStmtPrepare2(Handle*, Handle** statement, Handle*, const char* sql, uint32_t size, const char*, uint32_t,
                    uint32_t, uint32_t) {
    Create(statement, 4);
    (*statement)->Text.assign(sql, size);
    return 0;
}

int OCIStmtRelease(Handle* statement, Handle*, const char*, uint32_t, uint32_t) {
    return Destroy(statement, 4);
}

int OCIStmtExecute(Handle* service, Handle* statement, Handle* error, uint32_t iterations, uint32_t, void*, void*,
                   uint32_t mode) {
    if (!service->Attributes.contains(7))
        return Fail(error, "ORA-01012: not logged on");
    if (iterations != 0)
        return Fail(error, "ORA-24374: define not done before fetch or execute and fetch");
    constexpr uint32_t kDescribeOnly = 0x10;
    server.Executed.push_back((mode & kDescribeOnly ? "describe: " : "") + statement->Text);
    for (const standin::Answer& answer : server.Answers) {
        if (statement->Text.find(answer.SqlPart) != std::string::npos) {
            statement->Answer = &answer;
            statement->Children.resize(answer.Columns.size());
            return 0;
        }
    }
    return Fail(error, "ORA-00942: table or view does not exist");
}

int OCIParamGet(Handle* statement, uint32_t, Handle*, Handle** parameter, uint32_t position) {
    Create(parameter, 53);
    (*parameter)->Column = &statement->Answer->Columns.at(position - 1);
    return 0;
}

int Define(Handle* statement, Handle** define, Handle* error, uint32_t position, char* values, int64_t size,
           uint16_t type, int16_t* indicators, void* lengths, bool wideLengths, uint32_t mode) {
    const standin::Column& column = statement->Answer->Columns.at(position - 1);
    if (type != FetchTypeOf(column.Type) || (mode == 2) != (type == 8 || type == 24))
        return Fail(error, "ORA-00932: inconsistent datatypes");
    *define = &statement->Children.at(position - 1);
    **define = {.Type = 6,
                .Column = &column,
                .Values = values,
                .ValueSize = static_cast<size_t>(size),
                .Indicators = indicators,
                .Lengths = lengths,
                .WideLengths = wideLengths};
    return 0;
}

int OCIDefineByPos(Handle* statement, Handle** define, Handle* error, uint32_t position, char* values, int32_t size,
                   uint16_t type, int16_t* indicators, uint16_t* lengths, uint16_t*, uint32_t mode) {
    // Its lengths have 16 bits, so that a fetch of a longer value fails.
    return Define(statement, define, error, position, values, size, type, indicators, lengths, false, mode);
}

int OCIDefineByPos2(Handle* statement, Handle** define, Handle* error, uint32_t position, char* values, int64_t size,
                    uint16_t type, int16_t* indicators, uint32_t* lengths, uint16_t*, uint32_t mode) {
    return Define(statement, define, error, position, values, size, type, indicators, lengths, true, mode);
}

int OCIDefineDynamic(Handle* define, Handle*, void* context, Callback callback) {
    define->Context = context;
    define->OnPiece = callback;
    return 0;
}

int OCIStmtFetch2(Handle* statement, Handle* error, uint32_t rows, uint16_t orientation, int32_t, uint32_t) {
    const standin::Answer& answer = *statement->Answer;
    if (orientation != 2 || statement->NextRow > answer.Rows.size())
        return Fail(error, "ORA-01002: fetch out of sequence");
    ++server.Fetches;
    std::this_thread::sleep_for(std::chrono::microseconds(server.FetchWaitMicroseconds));
    for (statement->Fetched = 0; statement->Fetched < rows; ++statement->Fetched) {
        const size_t row = statement->NextRow++;
        if (row == answer.Rows.size())
            return answer.ErrorAfterRows.empty() ? 100 : Fail(error, answer.ErrorAfterRows);
        for (size_t i = 0; i < answer.Columns.size(); ++i) {
            if (!Deliver(statement->Children[i], statement->Fetched, answer.Rows[row].at(i)))
                return -2;
        }
    }
    return 0;
}

// Answers "need data" as long as the amount that the read asked for has not all been handed over; the read then goes on
// with the next piece. A CLOB counts in characters (UTF-16 units), even where its amount is given in bytes, so its
// characters may need more room than the buffer has, and a buffer that is full may end inside a character.
int OCILobRead2(Handle*, Handle* error, Handle* lob, uint64_t* bytes, uint64_t* characters, uint64_t offset,
                char* buffer, uint64_t size, uint8_t piece, void*, void*, uint16_t, uint8_t charsetForm) {
    constexpr uint8_t kNextPiece = 2;
    if (lob->Type == 56 && !lob->Open)
        return Fail(error, "ORA-22289: cannot perform FILEREAD operation on an unopened file or LOB");
    const bool text = lob->Column->Type == 112;
    if (text && charsetForm != lob->Column->CharsetForm)
        return Fail(error, "ORA-24806: LOB form mismatch");
    const bool polling = lob->PendingStart < lob->PendingEnd;
    if ((piece == kNextPiece) != polling)
        return Fail(error, "a piecewise read of a LOB is out of sequence");
    if (!polling) {
        size_t start = std::min<size_t>(offset - 1, lob->Text.size());
        size_t end = std::min<size_t>(start + *bytes, lob->Text.size());
        if (text) {
            start = 0;
            StepOver(lob->Text, start, offset - 1, SIZE_MAX);
            end = start;
            StepOver(lob->Text, end, *characters != 0 ? *characters : *bytes, SIZE_MAX);
        }
        lob->PendingStart = start;
        lob->PendingEnd = end;
    }
    const size_t start = lob->PendingStart;
    const size_t room = server.LobPieceBytes != 0 ? std::min<size_t>(size, server.LobPieceBytes) : size;
    *bytes = lob->Text.copy(buffer, std::min(room, lob->PendingEnd - start), start);
    lob->PendingStart += *bytes;
    if (text) {
        // The characters that begin in this piece.
        *characters = 0;
        for (size_t at = start; at < lob->PendingStart; ++at) {
            const auto byte = static_cast<unsigned char>(lob->Text[at]);
            *characters += (byte & 0xC0) == 0x80 ? 0 : byte >= 0xF0 ? 2 : 1;
        }
    }
    if (lob->PendingStart < lob->PendingEnd)
        return 99;
    return *bytes == 0 ? 100 : 0;
}

int OCILobIsTemporary(Handle*, Handle*, Handle* lob, int* temporary) {
    return Put<int>(temporary, lob->Temporary);
}

int OCILobFreeTemporary(Handle*, Handle*, Handle* lob) {
    lob->Temporary = false;
    lob->Text.clear();
    return Release();
}

int OCILobFileOpen(Handle*, Handle*, Handle* file, uint8_t) {
    file->Open = true;
    return Hold();
}

int OCILobFileClose(Handle*, Handle*, Handle* file) {
    file->Open = false;
    return Release();
}

int OCIDateTimeGetDate(Handle*, Handle*, Handle* value, int16_t* year, uint8_t* month, uint8_t* day) {
    return ReadParts(value, 0, year, month, day);
}

int OCIDateTimeGetTime(Handle*, Handle*, Handle* value, uint8_t* hour, uint8_t* minute, uint8_t* second,
                       uint32_t* fraction) {
    return ReadParts(value, 3, hour, minute, second, fraction);
}

int OCIDateTimeGetTimeZoneOffset(Handle*, Handle*, Handle* value, int8_t* hours, int8_t* minutes) {
    return ReadParts(value, 7, hours, minutes);
}

int OCIIntervalGetYearMonth(Handle*, Handle*, int32_t* years, int32_t* months, Handle* value) {
    return ReadParts(value, 0, years, months);
}

int OCIIntervalGetDaySecond(Handle*, Handle*, int32_t* days, int32_t* hours, int32_t* minutes, int32_t* seconds,
                            int32_t* fraction, Handle* value) {
    return ReadParts(value, 0, days, hours, minutes, seconds, fraction);
}

}  // extern "C"
