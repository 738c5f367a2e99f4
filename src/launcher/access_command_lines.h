// Every Microsoft Access command line of the program, and starting Access with one.
//
// A command line is the text before the path, the path between two double quotes, and
// the text after it; nothing else is quoted or escaped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::launcher {

// The parameters for MSACCESS.EXE and the show command to start it with.
struct AccessCommand {
    std::string parameters;
    int32_t showCommand = 0;

    friend bool operator==(const AccessCommand&, const AccessCommand&) = default;
};

// The local front end, for normal use: "/runtime "<path>" /cmd opendatabase", shown normally.
AccessCommand OpenLocalFrontEnd(std::string_view localFrontEnd);
// The server front end, read-only, shown normally: without "/runtime" when the path ends
// in "accdb" (exact case), with it otherwise.
AccessCommand OpenServerFrontEndReadOnly(std::string_view serverFrontEnd);
// The configuration of the server front end with the workgroup file, minimised.
AccessCommand ConfigureServerFrontEndWithWorkgroup(std::string_view workgroupFile,
                                                   std::string_view serverFrontEnd);
// The configuration of the server front end without a workgroup, minimised.
AccessCommand ConfigureServerFrontEnd(std::string_view serverFrontEnd);
// Compacting a temporary copy in place, minimised.
AccessCommand CompactDatabase(std::string_view temporaryCopy);
// Verifying a freshly compacted temporary copy, minimised.
AccessCommand VerifyCompactedDatabase(std::string_view temporaryCopy);

// The server folder without its "\Upgrade" path components (each "\Upgrade", exact case,
// that is followed by "\" or ends the text): the folder that holds the workgroup files
// while an upgrade is put in an "Upgrade" subfolder. "S:\App\Upgrade" gives "S:\App";
// "S:\App\Upgraded" and "S:\App\upgrade" stay as they are.
std::string WorkgroupBaseFolder(std::string_view serverFolder);
// The configure run's command line for the server front end serverFolder + "\" +
// frontEndName: with the workgroup base folder + "\zyv.mdw" when base folder +
// "\zyvdata.mdb" exists, without a workgroup otherwise.
AccessCommand ConfigureDatabase(std::string_view serverFolder, std::string_view frontEndName);

// Starts the installed Access with the command through the shell ("Open", never
// elevated) and returns at once. False when the shell refused, which the shell service
// has already told the user about.
bool StartMSAccess(const AccessCommand& command);

}  // namespace orv::launcher
