#include "compact/compact_messages.h"

#include "launcher/message_boxes.h"
#include "launcher/product.h"

namespace orv::compact {

namespace {

using launcher::kProductTitle;
using launcher::paragraphs;

constexpr std::string_view kClickFinish = "Click Finish to exit the Compact And Repair Wizard.";
constexpr std::string_view kCancelled = " Compaction of this database has been cancelled.";

std::string str(std::string_view text) {
    return std::string(text);
}

std::string minutesText(uint32_t minutes) {
    return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace

std::string welcomeTitle() {
    return "Welcome to the " + str(kProductTitle) + "  Compact And Repair Wizard";
}

std::string welcomeDescription() {
    return paragraphs(
        paragraphs("This will perform a periodic database compact and repair operation on the " +
                       str(kProductTitle) + " database.",
                   "It is required that all users be logged out of the application before "
                   "continuing."),
        "Click Compact to continue, or Cancel to exit the wizard.");
}

std::string finishTitle() {
    return "Completed the " + str(kProductTitle) + " Compact And Repair Wizard";
}

std::string successDescription() {
    return paragraphs(
        "Compact And Repair has finished compacting the " + str(kProductTitle) + " database.",
        kClickFinish);
}

std::string dateNotRecordedDescription(std::string_view serverSettingsFile) {
    return paragraphs(
        paragraphs("Compact And Repair has finished compacting the " + str(kProductTitle) +
                       " database, but was unable to record the date of the compaction in " +
                       str(serverSettingsFile) + ".",
                   "The client computers will not refresh their copies of the application "
                   "until a compaction has been recorded."),
        kClickFinish);
}

std::string fileList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        if (!list.empty()) {
            list += "\r\n\r\n";
        }
        list += "-  " + name;
    }
    return list;
}

std::string failureDescription(const std::vector<std::string>& failed,
                               const std::vector<std::string>& notCompacted,
                               std::string_view restorePoint) {
    std::string text = paragraphs(paragraphs("Compact And Repair failed to compact all of the " +
                                                 str(kProductTitle) + " database files.",
                                             "The following database file(s) failed to compact:"),
                                  fileList(failed));
    if (!notCompacted.empty()) {
        text = paragraphs(paragraphs(text,
                                     "The compaction was stopped, so the following database "
                                     "file(s) were not compacted and have not been changed:"),
                          fileList(notCompacted));
    }
    text = paragraphs(text,
                      "A copy of every file of the server folder from before the "
                      "compaction is kept in the restore point " +
                          str(restorePoint) + ".");
    return paragraphs(text, kClickFinish);
}

std::string noDatabaseDescription(std::string_view serverFolder) {
    return paragraphs("Compact And Repair found no " + str(kProductTitle) +
                          " database files to compact in " + str(serverFolder) +
                          ". Nothing has been changed.",
                      kClickFinish);
}

std::string runErrorDescription(int32_t number, std::string_view description) {
    return paragraphs(
        "Compact And Repair has failed to compact the " + str(kProductTitle) + " database.",
        std::to_string(number) + " - " + str(description));
}

std::string applicationInUse() {
    return "Unable to perform the database compaction as the application is still in use. "
           "Please ensure all users have closed the application before attempting a database "
           "compaction.";
}

std::string databaseInUse(std::string_view databasePath) {
    return "Unable to compact the " + str(databasePath) + " database as it is currently in use.";
}

std::string temporaryCopyInUse(std::string_view databasePath, std::string_view temporaryCopy) {
    return paragraphs("Unable to compact the " + str(databasePath) +
                          " database as its temporary copy " + str(temporaryCopy) +
                          " is still in use by Microsoft Access. The database has not been "
                          "changed, and the compaction has been stopped.",
                      "Please ensure that Microsoft Access has finished with the temporary "
                      "copy before attempting a database compaction.");
}

std::string accessNotStarted(std::string_view step, std::string_view databasePath) {
    return "Microsoft Access could not be started to " + str(step) + " the " + str(databasePath) +
           " database. The database has not been changed." + str(kCancelled);
}

std::string accessTimedOut(std::string_view databasePath, std::string_view temporaryCopy,
                           uint32_t minutes) {
    return paragraphs("Microsoft Access did not finish with the temporary copy " +
                          str(temporaryCopy) + " of the " + str(databasePath) +
                          " database within " + minutesText(minutes) +
                          ". The database has not been changed.",
                      "The compaction has been stopped, as Microsoft Access may still be using "
                      "the temporary copy. The remaining database files have not been "
                      "compacted.");
}

std::string notCompacted(std::string_view databasePath) {
    return "Microsoft Access closed the temporary copy of the " + str(databasePath) +
           " database without compacting it. The database has not been changed." + str(kCancelled);
}

std::string verificationFailed(std::string_view databasePath) {
    return "There was an error while attempting to compact the " + str(databasePath) +
           " database." + str(kCancelled);
}

std::string verificationNotSeen(std::string_view databasePath) {
    return paragraphs("Microsoft Access was not seen to open the compacted copy of the " +
                          str(databasePath) +
                          " database to verify it, so the database has been left as it was.",
                      "If Microsoft Access is set to open databases exclusively, it keeps no "
                      "lock file; change its default open mode to Shared, then run Compact And "
                      "Repair again.");
}

std::string emptyCopy(std::string_view databasePath) {
    return "The compacted copy of the " + str(databasePath) +
           " database is empty, so the database has been left as it was.";
}

std::string databaseNotFreed(std::string_view databasePath, uint32_t minutes) {
    return "The " + str(databasePath) +
           " database was opened while it was being compacted and was not closed within " +
           minutesText(minutes) + ". The database has not been changed." + str(kCancelled);
}

std::string databaseChanged(std::string_view databasePath) {
    return "The " + str(databasePath) +
           " database was changed while it was being compacted, so it has not been replaced by "
           "its compacted copy." +
           str(kCancelled);
}

std::string compactionError(std::string_view databasePath, std::string_view description) {
    return paragraphs("The following error was encountered while compacting the " +
                          str(databasePath) + " database. ",
                      description);
}

std::string restorePointWarning(int32_t number, std::string_view description) {
    return paragraphs(
        paragraphs("The following error was encountered while removing an old restore point. ",
                   std::to_string(number) + ": " + str(description)),
        "This error will have no effect on the Compact And Repair operation.");
}

}  // namespace orv::compact
