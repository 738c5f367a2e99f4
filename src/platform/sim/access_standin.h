// A stand-in for Microsoft Access on the simulated machine.
//
// It puts an MSACCESS.EXE into an install folder, can register that folder under
// Access's InstallRoot key, and answers every shell start of that file: it records the
// command line, and, as scripted, opens the named database (its lock file appears and,
// on the virtual clock, goes away again), compacts it ("/compact"), or leaves "_tmp.log"
// beside it when a verification ("/cmd VerifyCompactDatabase") is to fail. It can also
// refuse to start, never create its lock (or none for a verification only), create it
// late, never remove it, or leave a compacted database empty.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform::sim {

class Machine;

// One start of the stand-in, with its command line taken apart.
struct AccessRun {
    std::string parameters;  // the whole parameter text, as passed
    int32_t showCommand = 0;
    uint64_t atMilliseconds = 0;  // virtual time of the start
    bool started = false;         // false when the start was refused
    bool databaseFound = false;   // the database named existed when Access started

    bool runtime = false;   // "/runtime"
    std::string user;       // "/user <name>"
    std::string password;   // "/pwd <password>"
    std::string workgroup;  // "/wrkgrp "<path>""
    std::string database;   // the quoted database path
    bool compact = false;   // "/compact"
    std::string command;    // the rest of the line after "/cmd "
};

// What one start of Access does. The times count from the start.
struct AccessBehaviour {
    // The shell's result; 32 or less refuses the start and nothing else happens.
    std::intptr_t shellResult = 42;
    // Whether Access keeps a lock file beside the database while it is open.
    bool createsLock = true;
    // false: "/cmd VerifyCompactDatabase" keeps no lock file, while every other command
    // line keeps one as createsLock says.
    bool verificationCreatesLock = true;
    // The lock appears this long after the start (0: at once).
    uint32_t lockAfterMilliseconds = 0;
    // Access closes the database this long after the lock appeared (or would have);
    // no value: it never closes (a hang).
    std::optional<uint32_t> closesAfterMilliseconds = 3000;
    // Whether closing removes the lock file; false leaves it behind (a crash).
    bool removesLock = true;
    // "/cmd VerifyCompactDatabase" leaves "_tmp.log" beside the database on closing.
    bool verificationFails = false;
    // "/compact" leaves the database empty (0 bytes) on closing, in place of compacting it.
    bool compactsToEmpty = false;
};

class AccessStandIn {
  public:
    // The text that a compaction appends to the database, so that a test can tell a
    // compacted file from its original.
    static constexpr std::string_view kCompactMarker = "\r\n[compacted by Microsoft Access]";

    // Creates installFolder + "\MSACCESS.EXE" (and any missing folders on its path) and
    // answers the shell's starts of it.
    AccessStandIn(Machine& machine, std::string installFolder);
    // The same, registered under InstallRoot for the version, in the native key or the
    // Wow6432Node one.
    AccessStandIn(Machine& machine, std::string installFolder, int32_t version,
                  bool wow6432Node = false);
    ~AccessStandIn();
    AccessStandIn(const AccessStandIn&) = delete;
    AccessStandIn& operator=(const AccessStandIn&) = delete;

    // The InstallRoot key of the version below HKEY_LOCAL_MACHINE (in the Wow6432Node
    // branch when asked), value "Path" = the install folder as given.
    void registerInstallRoot(int32_t version, bool wow6432Node = false);

    const std::string& installFolder() const;
    // installFolder + "\MSACCESS.EXE".
    const std::string& programFile() const;

    // The behaviour of every start that no script entry covers.
    void setDefaultBehaviour(AccessBehaviour behaviour);
    // The behaviour of the next start not yet scripted (entries are used in order).
    void scriptNextStart(AccessBehaviour behaviour);

    // Every start, refused ones included, in order.
    const std::vector<AccessRun>& runs() const;

    // The lock file Access itself keeps for a database: the last extension replaced by
    // ".laccdb" (".ldb" for ".mdb" and ".mde" files).
    static std::string lockFileFor(std::string_view database);
    // Takes a command line apart as Access does: its switches, the quoted paths and the
    // rest after "/cmd".
    static AccessRun parseCommandLine(std::string_view parameters);

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace orv::platform::sim
