// Compacting and repairing one database through Microsoft Access, and the compaction
// step that does it for each database of the server folder.
//
// Access never works on a database itself: it compacts a temporary copy beside it, the
// front end verifies that copy, and only a whole copy that is not empty, and that Access
// was seen to verify, takes the database's place, in one step. Access is never waited on
// as a process; its lock file beside the temporary copy tells when it has the copy open
// and when it has finished. Every wait is bounded and keeps the windows alive.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::compact {

// The most time allowed for Microsoft Access to compact the temporary copy of one
// database, or to verify it once it has opened it: generous for a large back end on a
// network share.
inline constexpr uint32_t kAccessWaitLimitMs = 30 * 60 * 1000;
// The most time allowed for Microsoft Access to open the compacted copy for its
// verification: a verification whose lock was not seen by then has failed.
inline constexpr uint32_t kVerificationOpenLimitMs = 60 * 1000;
// The most time a database that somebody opened during its compaction is waited for.
inline constexpr uint32_t kDatabaseFreeWaitLimitMs = 10 * 60 * 1000;

enum class CompactResult {
    Compacted,  // the verified, compacted copy has replaced the database
    Failed,     // the database is as it was; the next one may follow
    // The database is as it was, but Microsoft Access may still hold the temporary
    // copy: no further database may be compacted in this run.
    FailedStopRun,
};

// Compacts one database. It shows its own message box for every failure and catches its
// own run-time errors; one raised while it removes its working files after an error
// reaches the caller. The database file is written only by the final replacement.
CompactResult CompactDatabase(std::string_view DatabasePath);

// What the compaction step shows while it works: the progress in percent and the path
// of the database at hand.
struct CompactionReporter {
    std::function<void(int32_t percent)> setProgress;
    std::function<void(const std::string& step)> showStep;
};

struct CompactionOutcome {
    std::vector<std::string> failed;        // names of the databases that failed
    std::vector<std::string> notCompacted;  // names left alone after the run was stopped

    bool allCompacted() const { return failed.empty() && notCompacted.empty(); }
};

// The progress after database index of count: the nearest whole number to
// (index + 1) / count * 80, halves to even.
int32_t CompactionProgress(size_t index, size_t count);

// Compacts each database of the list (names in serverFolder), in order. Before each it
// reports the progress and the database's path, processes pending messages twice and
// sleeps 2000 ms. A failed database is listed and the next follows, unless the run had
// to stop: then the rest are listed as not compacted and left alone.
CompactionOutcome CompactDatabases(std::string_view serverFolder,
                                   const std::vector<std::string>& databases,
                                   const CompactionReporter& reporter);

}  // namespace orv::compact
