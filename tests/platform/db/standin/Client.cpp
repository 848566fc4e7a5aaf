// A stand-in for the Oracle client library. It shares no declaration with the program, so the numbers and signatures
// here are a second reading of the interface, and it is as strict as the real one where a mistake would lose data.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

#include "tests/platform/db/standin/Server.h"

namespace {

standin::Server server;

// A break ends the fetch that is under way, and a polling read of a large object; with neither, it has nothing to end.
// The mutex guards both, as a break comes from another thread.
std::mutex breakMutex;
std::condition_variable fetchWait;
int fetchesUnderWay = 0;
bool breakRequested = false;

const char* const kActiveOperation = "ORA-03127: no new operations allowed until the active operation ends";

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
    Handle* Service = nullptr;  // of a statement
    // Of a service context: the large object whose polling read answered "need data" and holds it, and the one whose
    // polling read a break ended, so that its next piece answers as broken.
    const Handle* Polled = nullptr;
    const Handle* BrokenPoll = nullptr;
    // Of a large object's polling read: the bytes that it has yet to hand over.
    size_t PollFrom = 0;
    size_t PollTo = 0;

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
        descriptor.Temporary = type == 50 && server.TemporaryLobs;
        server.Held += descriptor.Temporary;
        return descriptor.Type == type;
    }
    if (define.Column->Type == 2 && !define.Column->LengthInCell)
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

size_t Utf8SizeOf(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

// Moves over whole UTF-8 characters as long as both limits hold, and answers how many UTF-16 units those were. A
// character beyond the Basic Multilingual Plane counts as two, as the server counts a CLOB.
uint64_t StepOver(std::string_view text, size_t& at, uint64_t maxUnits, size_t maxBytes = SIZE_MAX) {
    uint64_t units = 0;
    for (const size_t start = at; at < text.size();) {
        const size_t size = Utf8SizeOf(text[at]);
        const uint64_t characterUnits = size == 4 ? 2 : 1;
        if (units + characterUnits > maxUnits || at + size - start > maxBytes)
            break;
        at += size;
        units += characterUnits;
    }
    return units;
}

// The UTF-16 units of the characters that begin in these bytes.
uint64_t UnitsBegunIn(std::string_view bytes) {
    uint64_t units = 0;
    for (const char byte : bytes) {
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            units += Utf8SizeOf(byte) == 4 ? 2 : 1;
    }
    return units;
}

// What a SELECT, an UPDATE and so on begin with, after blanks, comments and opening parentheses.
uint16_t StatementTypeOf(std::string_view sql) {
    for (size_t at = 0; at < sql.size();) {
        if (std::isspace(static_cast<unsigned char>(sql[at])) || sql[at] == '(') {
            ++at;
        } else if (sql.substr(at, 2) == "--") {
            at = sql.find('\n', at);
        } else if (sql.substr(at, 2) == "/*") {
            at = sql.find("*/", at);
            at = at == std::string_view::npos ? at : at + 2;
        } else {
            std::string word;
            for (; at < sql.size() && std::isalpha(static_cast<unsigned char>(sql[at])); ++at)
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[at])));
            static const std::map<std::string, uint16_t> kTypes = {
                {"select", 1}, {"with", 1}, {"update", 2}, {"delete", 3}, {"insert", 4},
                {"create", 5}, {"drop", 6}, {"alter", 7},  {"begin", 8},  {"declare", 9}};
            return kTypes.contains(word) ? kTypes.at(word) : 0;
        }
    }
    return 0;
}

// A polling read holds its service context from its first piece to its last, an error or a break: until then the
// client refuses every other call on it that would reach the server or work on a large object.
bool Polling(const Handle* service) {
    const std::scoped_lock lock(breakMutex);
    return service->Polled != nullptr;
}

// The service context made in the environment; a log-on makes one of each.
const Handle* ServiceOf(const Handle* environment) {
    for (const Handle& child : environment->Children) {
        if (child.Type == 3)
            return &child;
    }
    return nullptr;
}

// As long as the fetch of a batch waits for the server; true when a break ended it.
bool WaitForServer(bool slow) {
    const auto wait = slow ? std::chrono::seconds(20) : std::chrono::microseconds(server.FetchWaitMicroseconds);
    if (wait.count() == 0)
        return false;
    std::unique_lock lock(breakMutex);
    ++fetchesUnderWay;
    if (slow && server.OnSlowFetch) {
        lock.unlock();
        server.OnSlowFetch();
        lock.lock();
    }
    const bool broken = fetchWait.wait_for(lock, wait, [] { return breakRequested; });
    --fetchesUnderWay;
    breakRequested = false;
    return broken;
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
    case 24: return Put<uint16_t>(value, StatementTypeOf(handle->Text));
    // Only text has a form: VARCHAR2, CHAR, LONG and CLOB.
    case 32: return Put<uint8_t>(value, std::set{1, 8, 96, 112}.contains(column->Type) ? column->CharsetForm : 0);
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

int OCIServerRelease(Handle* handle, Handle* error, char*, uint32_t, uint8_t type, uint32_t* release) {
    if (handle->Type != type)
        return -2;
    if (type == 3 && Polling(handle))
        return Fail(error, kActiveOperation);
    return Put<uint32_t>(release, 0x13030000);
}

int OCIBreak(Handle* service, Handle*) {
    const std::scoped_lock lock(breakMutex);
    breakRequested = fetchesUnderWay > 0;
    fetchWait.notify_all();
    if (service->Polled)
        service->BrokenPoll = std::exchange(service->Polled, nullptr);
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

int OCISessionEnd(Handle* service, Handle* error, Handle*, uint32_t) {
    return Polling(service) ? Fail(error, kActiveOperation) : Release();
}

// Preparing is the client's own work, which reaches the server only with the execute, and is not refused during a
// polling read.
int OCIStmtPrepare2(Handle* service, Handle** statement, Handle*, const char* sql, uint32_t size, const char*, uint32_t,
                    uint32_t, uint32_t) {
    Create(statement, 4);
    (*statement)->Text.assign(sql, size);
    (*statement)->Service = service;
    return 0;
}

int OCIStmtRelease(Handle* statement, Handle*, const char*, uint32_t, uint32_t) {
    return Destroy(statement, 4);
}

int OCIStmtExecute(Handle* service, Handle* statement, Handle* error, uint32_t iterations, uint32_t, void*, void*,
                   uint32_t mode) {
    if (!service->Attributes.contains(7))
        return Fail(error, "ORA-01012: not logged on");
    if (Polling(service))
        return Fail(error, kActiveOperation);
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

// Release 12.1 brought it: a client of release 11 has none.
#ifndef STAND_IN_RELEASE_11
int OCIDefineByPos2(Handle* statement, Handle** define, Handle* error, uint32_t position, char* values, int64_t size,
                    uint16_t type, int16_t* indicators, uint32_t* lengths, uint16_t*, uint32_t mode) {
    return Define(statement, define, error, position, values, size, type, indicators, lengths, true, mode);
}
#endif

int OCIDefineDynamic(Handle* define, Handle*, void* context, Callback callback) {
    define->Context = context;
    define->OnPiece = callback;
    return 0;
}

int OCIStmtFetch2(Handle* statement, Handle* error, uint32_t rows, uint16_t orientation, int32_t, uint32_t) {
    const standin::Answer& answer = *statement->Answer;
    if (Polling(statement->Service))
        return Fail(error, kActiveOperation);
    if (orientation != 2 || statement->NextRow > answer.Rows.size())
        return Fail(error, "ORA-01002: fetch out of sequence");
    if (WaitForServer(++server.Fetches == server.SlowFetch)) {
        ++server.Interrupted;
        return Fail(error, "ORA-01013: user requested cancel of current operation");
    }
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

// A read either is one piece, which must fit the buffer, or polls: its first call (OCI_FIRST_PIECE) and every next one
// (OCI_NEXT_PIECE) fill the buffer as far as the amount goes, whatever character that cuts, and answer "need data"
// until the last piece. An amount of 0 reads to the end. A CLOB counts its offset and amount in UTF-16 units, in which
// a character beyond the Basic Multilingual Plane is two; a BLOB and a BFILE count bytes, and have no character set
// form of their own, so that they take the implicit one (1). A polling read ends with its last piece, an error or a
// break, and holds the service context until then.
int OCILobRead2(Handle* service, Handle* error, Handle* lob, uint64_t* bytes, uint64_t* characters, uint64_t offset,
                char* buffer, uint64_t size, uint8_t piece, void*, void*, uint16_t, uint8_t charsetForm) {
    enum : uint8_t { kOnePiece, kFirstPiece, kNextPiece };
    ++server.LobReads;
    const std::scoped_lock lock(breakMutex);
    const bool polling = service->Polled == lob;
    if ((service->Polled && !polling) || (polling && piece != kNextPiece))
        return Fail(error, kActiveOperation);
    if (std::exchange(service->BrokenPoll, nullptr) == lob && piece == kNextPiece) {
        ++server.Interrupted;
        return Fail(error, "ORA-01013: user requested cancel of current operation");
    }
    const auto fail = [&](const std::string& message) {
        service->Polled = nullptr;
        return Fail(error, message);
    };
    if (lob->Type == 56 && !lob->Open)
        return fail("ORA-22289: cannot perform FILEREAD operation on an unopened file or LOB");
    const bool text = lob->Column->Type == 112;
    if (charsetForm != (text ? lob->Column->CharsetForm : 1))
        return fail("ORA-24806: LOB form mismatch");
    if (piece > kNextPiece)
        return fail("ORA-24801: illegal parameter value in OCI lob function");
    if (piece == kNextPiece && !polling)
        return fail("a LOB read goes on with OCI_NEXT_PIECE only after OCI_FIRST_PIECE");
    const std::string_view content = lob->Text;
    if (piece != kNextPiece) {
        size_t from = std::min<size_t>(offset - 1, content.size());
        uint64_t length = content.size();
        if (text) {
            from = 0;
            StepOver(content, from, offset - 1);
            size_t end = 0;
            length = StepOver(content, end, UINT64_MAX);
        }
        // An empty object may be read at its start.
        if (offset == 0 || offset > std::max<uint64_t>(length, 1))
            return Fail(error, "ORA-22926: offset " + std::to_string(offset) + " is beyond the end of the LOB");
        size_t to = content.size();
        if (text && (*characters != 0 || *bytes != 0)) {
            to = from;
            StepOver(content, to, *characters != 0 ? *characters : UINT64_MAX, *characters != 0 ? SIZE_MAX : *bytes);
        } else if (!text && *bytes != 0) {
            to = std::min<size_t>(from + *bytes, content.size());
        }
        if (piece == kOnePiece && to - from > size) {
            *bytes = 0;
            return 99;
        }
        service->Polled = piece == kFirstPiece ? lob : nullptr;
        lob->PollFrom = from;
        lob->PollTo = to;
    }
    const std::string_view brought = content.substr(lob->PollFrom, std::min<size_t>(size, lob->PollTo - lob->PollFrom));
    std::copy(brought.begin(), brought.end(), buffer);
    lob->PollFrom += brought.size();
    *bytes = brought.size();
    if (text)
        *characters = UnitsBegunIn(brought);
    if (lob->PollFrom == lob->PollTo)
        service->Polled = nullptr;
    return service->Polled == lob ? 99 : 0;
}

int OCILobIsTemporary(Handle* environment, Handle* error, Handle* lob, int* temporary) {
    if (Polling(ServiceOf(environment)))
        return Fail(error, kActiveOperation);
    return Put<int>(temporary, lob->Temporary);
}

int OCILobFreeTemporary(Handle* service, Handle* error, Handle* lob) {
    if (Polling(service))
        return Fail(error, kActiveOperation);
    lob->Temporary = false;
    lob->Text.clear();
    return Release();
}

int OCILobFileOpen(Handle* service, Handle* error, Handle* file, uint8_t) {
    if (Polling(service))
        return Fail(error, kActiveOperation);
    file->Open = true;
    return Hold();
}

int OCILobFileClose(Handle* service, Handle* error, Handle* file) {
    if (Polling(service))
        return Fail(error, kActiveOperation);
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
