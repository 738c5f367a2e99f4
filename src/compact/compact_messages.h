// The texts of the compact and repair wizard: its pages, its message boxes and their
// titles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orv::compact {

inline constexpr std::string_view kWizardCaption = "Compact And Repair";
inline constexpr std::string_view kFatalErrorTitle = "Fatal Error";
inline constexpr std::string_view kDatabaseCompactionTitle = "Database Compaction";
inline constexpr std::string_view kCompactionFailedTitle = "Compaction Failed";
inline constexpr std::string_view kRestorePointWarningTitle = "Restore Point Warning";

// ---- Pages ------------------------------------------------------------------------------

std::string welcomeTitle();
std::string welcomeDescription();
std::string finishTitle();
// Every database was compacted and the date was recorded.
std::string successDescription();
// Every database was compacted, but the date could not be written into the server's
// settings file, so the clients will not refresh their front ends.
std::string dateNotRecordedDescription(std::string_view serverSettingsFile);
// Some databases failed; notCompacted are those left alone after the run was stopped.
std::string failureDescription(const std::vector<std::string>& failed,
                               const std::vector<std::string>& notCompacted,
                               std::string_view restorePoint);
// The server folder holds no database file.
std::string noDatabaseDescription(std::string_view serverFolder);
// A run-time error ended the run.
std::string runErrorDescription(int32_t number, std::string_view description);

// The finish page's list of database files: "-  " and each name, one empty line apart.
std::string fileList(const std::vector<std::string>& names);

// ---- Boxes ------------------------------------------------------------------------------

// The back end is open: the run does not start.
std::string applicationInUse();
// One database is open: it is not compacted.
std::string databaseInUse(std::string_view databasePath);
// Microsoft Access still has the temporary copy open from before this run.
std::string temporaryCopyInUse(std::string_view databasePath, std::string_view temporaryCopy);
// "compact" or "verify": Microsoft Access could not be started for that step.
std::string accessNotStarted(std::string_view step, std::string_view databasePath);
// Microsoft Access did not finish with the temporary copy within the time allowed.
std::string accessTimedOut(std::string_view databasePath, std::string_view temporaryCopy,
                           uint32_t minutes);
// Microsoft Access closed the temporary copy without compacting it.
std::string notCompacted(std::string_view databasePath);
// The verification left its error log.
std::string verificationFailed(std::string_view databasePath);
// Microsoft Access was never seen holding the compacted copy open for its verification.
std::string verificationNotSeen(std::string_view databasePath);
// The compacted copy holds no bytes at all.
std::string emptyCopy(std::string_view databasePath);
// Somebody opened the database during its compaction and kept it open.
std::string databaseNotFreed(std::string_view databasePath, uint32_t minutes);
// The database changed after it was copied.
std::string databaseChanged(std::string_view databasePath);
// Any other failure while compacting one database.
std::string compactionError(std::string_view databasePath, std::string_view description);
// A failure while pruning restore points.
std::string restorePointWarning(int32_t number, std::string_view description);

}  // namespace orv::compact
