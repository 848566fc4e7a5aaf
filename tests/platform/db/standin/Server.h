#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The script that the stand-in for the Oracle client plays, and its record of what it was asked.
namespace standin {

struct Column {
    std::string Name;
    int Type = 1;
    int Bytes = 100;
    int Characters = 0;
    int Precision = 0;
    int Scale = 0;
    int CharsetForm = 1;
    bool Nullable = true;
    // The cells of a NUMBER begin with the length byte, which a faulty client may then send wrong.
    bool LengthInCell = false;
};

// A cell holds the bytes that the server would send; for a time stamp or an interval, its parts as "2024 2 29 ...".
using Row = std::vector<std::optional<std::string>>;

struct Answer {
    std::string SqlPart;  // answers every statement that contains this
    std::vector<Column> Columns;
    std::vector<Row> Rows;
    std::string ErrorAfterRows;
};

// It is the service "ORCL" and knows the user "scott" with the password "tiger".
struct Server {
    std::vector<Answer> Answers;
    bool TemporaryLobs = false;
    // When set, the log-on succeeds with this warning, as when the password is about to expire.
    std::string LogOnWarning;
    int FetchWaitMicroseconds = 0;  // of every fetch, as for a round trip to the server
    // The fetch of this number, from 1, waits twenty seconds, as for a slow query, unless a break ends it. It calls
    // OnSlowFetch once it is under way.
    int SlowFetch = 0;
    std::function<void()> OnSlowFetch;

    std::vector<std::string> Executed;  // those only described begin with "describe: "
    unsigned Credentials = 0;
    unsigned Mode = 0;
    int Fetches = 0;
    int Interrupted = 0;  // fetches and polling reads of large objects that a break ended
    int LobReads = 0;     // calls that read from a large object
    int Held = 0;  // environments, attachments, sessions, statements, descriptors, open files and temporary objects
};

}  // namespace standin

extern "C" standin::Server* StandInServer();
