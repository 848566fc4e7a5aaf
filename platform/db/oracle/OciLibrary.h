/*
 * Declares by hand the part of the Oracle client's C interface that the program calls: status
 * codes, numbers for handles, attributes and data types, and a table of function pointers.
 * LoadClient fills the table at run time from the shared library it finds. Nothing compares these
 * declarations with the client's own when the program is built, so a wrong number, parameter type
 * or parameter order shows only when the call is made. The calls answer with a Status, which
 * TOciSession::Check turns into an exception where it is not one of success.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include <QString>

// As much of the Oracle Call Interface as the program uses. No Oracle header is needed to build it.
namespace oci {

using Handle = void*;
using Status = int32_t;

constexpr Status kSuccess = 0;
constexpr Status kSuccessWithInfo = 1;
constexpr Status kNeedData = 99;
// Can come together with the last rows, so TOracleDataSet::Fetch tests for it before Check, which
// would raise, and then still reads RowsFetched.
constexpr Status kNoData = 100;
constexpr Status kError = -1;
// For a callback to return, so that the client goes on with the call.
constexpr Status kContinue = -24200;

// The numbers from 50 on are descriptors, which go through DescriptorAlloc and DescriptorFree
// instead of HandleAlloc and HandleFree.
enum class HandleType : uint32_t {
    Environment = 1,
    Error = 2,
    Service = 3,
    Statement = 4,
    Define = 6,
    Server = 8,
    User = 9,
    // Descriptors
    Lob = 50,
    Parameter = 53,
    File = 56,
    IntervalYearMonth = 62,
    IntervalDaySecond = 63,
    TimeStamp = 68,
    TimeStampZone = 69,
    TimeStampLocalZone = 70,
};

// A number has its meaning only together with the handle's type: 6 is the scale of a column but
// the server of a service handle, and 7 is likewise shared. A switch therefore cannot have both
// names of such a pair as cases.
enum class Attribute : uint32_t {
    DataSize = 1,
    DataType = 2,
    Name = 4,
    Precision = 5,
    Scale = 6,
    Server = 6,
    User = 7,
    IsNull = 7,
    ColumnCount = 18,
    UserName = 22,
    Password = 23,
    StatementType = 24,
    CharsetForm = 32,
    // Counts the rows of the last fetch, not of the whole result; TOracleDataSet adds them up
    // itself to number its rows.
    RowsFetched = 197,
    CharSize = 286,
};

enum class DataType : uint16_t {
    Varchar = 1,
    Number = 2,
    NumberWithLength = 6,
    Long = 8,
    Date = 12,
    Float = 21,
    Double = 22,
    Raw = 23,
    LongRaw = 24,
    Char = 96,
    BinaryFloat = 100,
    BinaryDouble = 101,
    RowId = 104,
    Object = 108,
    Clob = 112,
    Blob = 113,
    File = 114,
    TimeStamp = 187,
    TimeStampZone = 188,
    IntervalYearMonth = 189,
    IntervalDaySecond = 190,
    UniversalRowId = 208,
    TimeStampLocalZone = 232,
};

constexpr uint32_t kDefault = 0;
// The environment is created with this for both of its character sets, so the lengths passed with
// SQL, names and passwords count UTF-8 bytes, not characters.
constexpr uint16_t kUtf8 = 873;
// The largest character of that set.
constexpr size_t kUtf8CharacterBytes = 4;

// Of a large object's read: one call; or the first of a read in polling mode, and each next one while the read answers
// kNeedData.
enum class Piece : uint8_t { One = 0, First = 1, Next = 2 };

// Asks for the room to put the next piece of a LONG into.
using PieceCallback = Status (*)(void* context, Handle define, uint32_t row, void** buffer, uint32_t** length,
                                 uint8_t* piece, void** indicator, uint16_t** code);

// The client's entry points, each named without its "OCI".
struct Library {
    // Has no error handle to report to, since none can exist before the environment does. Like the
    // other pointers it is set in a table from LoadClient, which refuses a client that lacks a
    // function, so callers need not test for null.
    Status (*EnvNlsCreate)(Handle* environment, uint32_t mode, void* context, void* allocate, void* reallocate,
                           void* free, size_t extraSize, void** extra, uint16_t charset, uint16_t nationalCharset);
    Status (*HandleAlloc)(Handle environment, Handle* handle, HandleType type, size_t extraSize, void** extra);
    Status (*HandleFree)(Handle handle, HandleType type);
    Status (*DescriptorAlloc)(Handle environment, Handle* descriptor, HandleType type, size_t extraSize, void** extra);
    Status (*DescriptorFree)(Handle descriptor, HandleType type);
    // The client writes through the untyped value as many bytes as the attribute has, so a
    // variable that is too small is overrun.
    Status (*AttrGet)(Handle handle, HandleType type, void* value, uint32_t* size, Attribute attribute, Handle error);
    // For text, value points to the bytes and size counts them; for the server or user of a
    // service, value is the handle itself and size stays 0.
    Status (*AttrSet)(Handle handle, HandleType type, void* value, uint32_t size, Attribute attribute, Handle error);
    Status (*ErrorGet)(Handle handle, uint32_t record, char* state, int32_t* code, char* text, uint32_t size,
                       HandleType type);

    Status (*ServerAttach)(Handle server, Handle error, const char* name, int32_t size, uint32_t mode);
    Status (*ServerDetach)(Handle server, Handle error, uint32_t mode);
    // Packs the release into one number with the major release on top: 0x13000000 >> 24 gives 19.
    Status (*ServerRelease)(Handle handle, Handle error, char* banner, uint32_t size, uint8_t type, uint32_t* release);
    Status (*Break)(Handle service, Handle error);
    Status (*SessionBegin)(Handle service, Handle error, Handle user, uint32_t credentials, uint32_t mode);
    Status (*SessionEnd)(Handle service, Handle error, Handle user, uint32_t mode);

    // The statement it hands out is given back with StmtRelease, not HandleFree.
    Status (*StmtPrepare2)(Handle service, Handle* statement, Handle error, const char* sql, uint32_t size,
                           const char* key, uint32_t keySize, uint32_t language, uint32_t mode);
    // With 0 iterations a query runs without fetching, which lets TOracleDataSet define its
    // buffers afterwards, once the columns are known.
    Status (*StmtExecute)(Handle service, Handle statement, Handle error, uint32_t iterations, uint32_t firstRow,
                          Handle snapshotIn, Handle snapshotOut, uint32_t mode);
    // May ask for no more rows than the defined arrays hold; TOracleDataSet uses the same
    // batchRows_ for both.
    Status (*StmtFetch2)(Handle statement, Handle error, uint32_t rows, uint16_t orientation, int32_t offset,
                         uint32_t mode);
    Status (*StmtRelease)(Handle statement, Handle error, const char* key, uint32_t keySize, uint32_t mode);
    Status (*ParamGet)(Handle handle, HandleType type, Handle error, Handle* parameter, uint32_t position);
    // With 32-bit lengths, where the older call has 16.
    Status (*DefineByPos2)(Handle statement, Handle* define, Handle error, uint32_t position, void* values,
                           int64_t size, DataType type, int16_t* indicators, uint32_t* lengths, uint16_t* codes,
                           uint32_t mode);
    // Needs the define handle that DefineByPos2 hands out, so it comes second.
    Status (*DefineDynamic)(Handle define, Handle error, void* context, PieceCallback callback);

    Status (*LobRead2)(Handle service, Handle error, Handle lob, uint64_t* bytes, uint64_t* characters, uint64_t offset,
                       void* buffer, uint64_t size, Piece piece, void* context, void* callback, uint16_t charset,
                       uint8_t charsetForm);
    Status (*LobIsTemporary)(Handle environment, Handle error, Handle lob, int* temporary);
    Status (*LobFreeTemporary)(Handle service, Handle error, Handle lob);
    Status (*LobFileOpen)(Handle service, Handle error, Handle file, uint8_t mode);
    Status (*LobFileClose)(Handle service, Handle error, Handle file);

    // Takes the value before the results, while the interval calls below take it last. Handle is
    // void*, so the compiler does not notice when user, error and value change places.
    Status (*DateTimeGetDate)(Handle user, Handle error, Handle value, int16_t* year, uint8_t* month, uint8_t* day);
    Status (*DateTimeGetTime)(Handle user, Handle error, Handle value, uint8_t* hour, uint8_t* minute, uint8_t* second,
                              uint32_t* nanosecond);
    Status (*DateTimeGetTimeZoneOffset)(Handle user, Handle error, Handle value, int8_t* hours, int8_t* minutes);
    Status (*IntervalGetYearMonth)(Handle user, Handle error, int32_t* years, int32_t* months, Handle value);
    Status (*IntervalGetDaySecond)(Handle user, Handle error, int32_t* days, int32_t* hours, int32_t* minutes,
                                   int32_t* seconds, int32_t* nanoseconds, Handle value);
};

// Finds the client, which then stays loaded. Without one, the EDatabaseError says what was looked for and where.
Library LoadClient();

// The folder of the client's library; empty when there is none.
QString ClientFolder();

}  // namespace oci
