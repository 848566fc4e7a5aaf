/*
 * Runs database work on a second thread while the caller waits, at first under an hourglass, then
 * under a dialog that can stop it. The future brings back the end or the exception.
 */
#include "ui/query/StoppableQuery.h"

#include <atomic>
#include <future>

#include "framework/Texts.h"
#include "framework/source/CoreDatabase.h"
#include "framework/widgets/WaitThreadF.h"
#include "platform/widgets/Waiting.h"

namespace {

constexpr std::chrono::milliseconds kTimeWithoutDialog{300};

bool EndsSoon(const std::future<void>& result) {
    const TWaitCursor hourglass;
    return result.wait_for(kTimeWithoutDialog) == std::future_status::ready;
}

}  // namespace

bool RunStoppableQuery(QWidget& owner, TCoreDatabase& database, const std::function<void()>& work) {
    std::atomic<bool> isConnected = false;
    std::atomic<bool> isStopped = false;
    std::future<void> result = std::async(std::launch::async, [&] {
        // Each side sets its own flag before it reads the other's, so a stop while connecting
        // either skips the work or finds a connection to interrupt.
        isConnected = database.Connect();
        if (!isStopped)
            work();
    });
    if (!EndsSoon(result)) {
        const TfmWaitThread dialog(&owner, GetLocalizedText("sExecutingQuery", "Executing query..."), [&] {
            isStopped = true;
            if (isConnected)
                database.Interrupt();
        });
        RunInBackground([&] { result.wait(); });
    }
    try {
        result.get();
    } catch (const EDatabaseError&) {
        // After a stop, a database error counts as its outcome and is swallowed.
        if (!isStopped)
            throw;
    }
    return !isStopped;
}
