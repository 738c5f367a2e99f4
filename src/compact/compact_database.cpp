#include "compact/compact_database.h"

#include <cmath>
#include <optional>

#include "compact/compact_messages.h"
#include "compact/working_files.h"
#include "forms/runtime.h"
#include "forms/wait.h"
#include "launcher/access_command_lines.h"
#include "launcher/database_lock.h"
#include "launcher/message_boxes.h"
#include "launcher/settings_keys.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "services/modZYVAPI.h"

namespace orv::compact {

namespace {

constexpr uint32_t kPauseBeforeDatabaseMs = 2000;
constexpr uint32_t kPauseAfterCopyMs = 2500;
constexpr uint32_t kFirstAccessPauseMs = 5000;
constexpr uint32_t kPollMs = 2500;
// Between the tests of a wait on Access, a look for its lock this often, so that a lock
// that comes and goes within one pause is still seen.
constexpr uint32_t kLookForLockMs = 250;

// A wait on Microsoft Access: at least 5000 ms, then a test every 2500 ms, with a look for
// the lock between the tests.
constexpr forms::WaitPlan accessWait(uint32_t limitMs) {
    return forms::WaitPlan{kFirstAccessPauseMs, kPollMs, limitMs, kLookForLockMs};
}

constexpr uint32_t minutesOf(uint32_t milliseconds) {
    return milliseconds / 60000;
}

// What tells that a file was changed: its size and last write time.
struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    platform::FileTime modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(std::string_view path) {
    const std::optional<platform::DirEntry> entry = platform::files().stat(path);
    if (!entry) {
        return FileStamp{};
    }
    return FileStamp{true, entry->size, entry->modified};
}

// For the tests of a wait: a file that cannot be examined counts as missing.
FileStamp quietStampOf(std::string_view path) {
    try {
        return stampOf(path);
    } catch (const RuntimeError&) {
        return FileStamp{};
    }
}

void deleteIfThere(const std::string& path) {
    if (winFileExists(path)) {
        platform::files().deleteFile(path, true);
    }
}

// Removes a working file that nothing depends on any more; a failure is logged alone, as
// it changes nothing the user was told.
void removeLeftover(const std::string& path) {
    try {
        deleteIfThere(path);
    } catch (const RuntimeError& e) {
        sysLogError(kFrameworkTitle, "CompactDatabase", e.number(), e.description(), false);
    }
}

// What is removed once the user has been told how a compaction ended.
enum class CleanUp {
    Nothing,
    // The temporary copy, the error log and the replacement: their failure to go reaches
    // the caller. When Access has the temporary copy open by then, it and its error log
    // stay, the replacement alone goes and the run stops.
    WorkingFiles,
    // The replacement alone, which Access never opens, while Access may still hold the
    // temporary copy: a failure to remove it is logged and changes nothing.
    Replacement,
};

// How one compaction ended: its result, the box to show (none when empty) and what is to
// be removed after it (never what Access may still hold).
struct Verdict {
    CompactResult result = CompactResult::Failed;
    std::string message;
    CleanUp cleanUp = CleanUp::Nothing;
};

class Compaction {
  public:
    explicit Compaction(std::string_view database)
        : database_(database), work_(workingFilesBeside(database)) {}

    CompactResult run();

  private:
    Verdict throughAccess();
    std::optional<Verdict> compactCopy();
    std::optional<Verdict> verifyCopy();
    Verdict replaceDatabase();

    Verdict failed(std::string message) const {
        return Verdict{CompactResult::Failed, std::move(message), CleanUp::WorkingFiles};
    }
    Verdict stopped(std::string message, CleanUp cleanUp = CleanUp::Nothing) const {
        return Verdict{CompactResult::FailedStopRun, std::move(message), cleanUp};
    }
    bool copyLocked() const { return launcher::IsDatabaseInUse(work_.temporaryCopy); }
    std::string accessTimedOutText() const {
        return accessTimedOut(database_, work_.temporaryCopy, minutesOf(kAccessWaitLimitMs));
    }
    void removeWorkingFiles() const;

    std::string database_;
    WorkingFiles work_;
    FileStamp original_;  // the database as it was copied
};

CompactResult Compaction::run() {
    Verdict verdict;
    try {
        verdict = throughAccess();
    } catch (const RuntimeError& e) {
        verdict = failed(compactionError(database_, e.description()));
    }
    if (!verdict.message.empty()) {
        forms::DoEvents();
        forms::DoEvents();
        launcher::showCriticalBox(verdict.message, kCompactionFailedTitle);
    }
    // Only after the user has been told: a failure to remove them must not hide the
    // failure that made them useless.
    switch (verdict.cleanUp) {
        case CleanUp::Nothing:
            break;
        case CleanUp::WorkingFiles:
            // Whatever ended the compaction, Access may have opened the copy again since:
            // nothing it may hold is removed, and nothing further may be compacted.
            if (copyLocked()) {
                removeLeftover(work_.replacement);
                return CompactResult::FailedStopRun;
            }
            removeWorkingFiles();  // a failure here reaches the run's own handler
            break;
        case CleanUp::Replacement:
            removeLeftover(work_.replacement);
            break;
    }
    return verdict.result;
}

Verdict Compaction::throughAccess() {
    if (launcher::IsDatabaseInUse(database_)) {
        return Verdict{CompactResult::Failed, databaseInUse(database_), CleanUp::Nothing};
    }
    if (copyLocked()) {
        return stopped(temporaryCopyInUse(database_, work_.temporaryCopy));
    }
    original_ = stampOf(database_);
    platform::files().copyFile(database_, work_.temporaryCopy, true);
    // Only a log that this run's verification writes may count.
    deleteIfThere(work_.errorLog);
    forms::pauseProcessingMessages(kPauseAfterCopyMs);

    if (auto verdict = compactCopy()) {
        return *verdict;
    }
    if (auto verdict = verifyCopy()) {
        return *verdict;
    }
    const bool free =
        forms::waitProcessingMessages([&] { return !launcher::IsDatabaseInUse(database_); },
                                      forms::WaitPlan{0, kPollMs, kDatabaseFreeWaitLimitMs});
    if (!free) {
        return failed(databaseNotFreed(database_, minutesOf(kDatabaseFreeWaitLimitMs)));
    }
    return replaceDatabase();
}

// Access has finished compacting when its lock is gone and either it was seen (at a test
// or between two), or the copy has changed (a small database is done before the first
// test).
std::optional<Verdict> Compaction::compactCopy() {
    const FileStamp copied = stampOf(work_.temporaryCopy);
    if (!launcher::StartMSAccess(launcher::CompactDatabase(work_.temporaryCopy))) {
        return failed(accessNotStarted("compact", database_));
    }
    bool seen = false;
    const bool finished = forms::waitProcessingMessages(
        [&] {
            if (copyLocked()) {
                seen = true;
                return false;
            }
            return seen || quietStampOf(work_.temporaryCopy) != copied;
        },
        accessWait(kAccessWaitLimitMs), [&] { seen = seen || copyLocked(); });
    if (!finished) {
        return stopped(accessTimedOutText());
    }
    if (stampOf(work_.temporaryCopy) == copied) {
        return failed(notCompacted(database_));
    }
    return std::nullopt;
}

// Only a verification that Access was seen to carry out counts: its lock must have been
// seen, and be gone, before the absence of the error log means anything.
std::optional<Verdict> Compaction::verifyCopy() {
    if (!launcher::StartMSAccess(launcher::VerifyCompactedDatabase(work_.temporaryCopy))) {
        return failed(accessNotStarted("verify", database_));
    }
    bool seen = false;
    const auto look = [&] { seen = seen || copyLocked(); };
    const bool opened = forms::waitProcessingMessages(
        [&] {
            look();
            return seen;
        },
        accessWait(kVerificationOpenLimitMs), look);
    if (!opened) {
        // A late Access may still open this same copy: nothing further may be compacted.
        return stopped(verificationNotSeen(database_));
    }
    // Seen at a test or between two: the wait goes on at the same test and at every
    // 2500 ms after it, until the lock is gone.
    const bool finished = forms::waitProcessingMessages(
        [&] { return !copyLocked(); }, forms::WaitPlan{0, kPollMs, kAccessWaitLimitMs});
    if (!finished) {
        return stopped(accessTimedOutText());
    }
    if (winFileExists(work_.errorLog)) {
        return failed(verificationFailed(database_));
    }
    return std::nullopt;
}

// The verified copy is copied whole beside the database and then put in its place in
// one step, so that a failure at any point leaves the database whole.
Verdict Compaction::replaceDatabase() {
    if (stampOf(database_) != original_) {
        return failed(databaseChanged(database_));
    }
    platform::files().copyFile(work_.temporaryCopy, work_.replacement, true);
    if (stampOf(work_.replacement).size != stampOf(work_.temporaryCopy).size) {
        throw RuntimeError(err::kDeviceIoError, "The compacted copy could not be copied whole.");
    }
    // Nothing may have changed while the copy was made. Access has the temporary copy
    // open again: the run stops, and only the replacement goes, after the box.
    if (copyLocked()) {
        return stopped(temporaryCopyInUse(database_, work_.temporaryCopy), CleanUp::Replacement);
    }
    if (winFileExists(work_.errorLog)) {
        return failed(verificationFailed(database_));
    }
    if (launcher::IsDatabaseInUse(database_)) {
        return failed(databaseInUse(database_));
    }
    if (stampOf(database_) != original_) {
        return failed(databaseChanged(database_));
    }
    // Whatever its verification said, an empty copy never takes the database's place.
    if (stampOf(work_.replacement).size == 0) {
        return failed(emptyCopy(database_));
    }
    platform::files().replaceFile(work_.replacement, database_);

    // The database is the verified copy now: a temporary copy that stays behind is only
    // a leftover, which the next run replaces.
    removeLeftover(work_.temporaryCopy);
    forms::pauseProcessingMessages(kPauseAfterCopyMs);
    return Verdict{CompactResult::Compacted, {}, CleanUp::Nothing};
}

void Compaction::removeWorkingFiles() const {
    deleteIfThere(work_.temporaryCopy);
    deleteIfThere(work_.errorLog);
    deleteIfThere(work_.replacement);
}

}  // namespace

CompactResult CompactDatabase(std::string_view DatabasePath) {
    return Compaction(DatabasePath).run();
}

int32_t CompactionProgress(size_t index, size_t count) {
    const double share = static_cast<double>(index + 1) / static_cast<double>(count);
    // nearbyint rounds to nearest, halves to even, in the default rounding mode.
    return static_cast<int32_t>(std::nearbyint(share * 80.0));
}

CompactionOutcome CompactDatabases(std::string_view serverFolder,
                                   const std::vector<std::string>& databases,
                                   const CompactionReporter& reporter) {
    CompactionOutcome outcome;
    bool stop = false;
    for (size_t i = 0; i < databases.size(); ++i) {
        const std::string& name = databases[i];
        if (stop) {
            outcome.notCompacted.push_back(name);
            continue;
        }
        reporter.setProgress(CompactionProgress(i, databases.size()));
        const std::string path = launcher::joinPath(serverFolder, name);
        reporter.showStep(path);
        forms::pauseProcessingMessages(kPauseBeforeDatabaseMs);
        const CompactResult result = CompactDatabase(path);
        if (result != CompactResult::Compacted) {
            outcome.failed.push_back(name);
        }
        stop = result == CompactResult::FailedStopRun;
    }
    return outcome;
}

}  // namespace orv::compact
