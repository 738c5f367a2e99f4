// Simulated settings files: GetPrivateProfileString / WritePrivateProfileString on the
// simulated files, with the text rules of profile_text.h.
//
// readString never fails: a file that cannot be read (missing, held open by another
// process without sharing, on a drive that is not ready) gives no value, as Windows
// gives the default. readStringChecked throws the file system's failure instead. Every
// read and write works on the file afresh, so a change made behind the engine's back is
// seen at once.
//
// Writing reads the file, edits the text and writes it back in one step through
// SimFileSystem::rewriteFile, so a refused write (read-only file, folder that denies
// writes, file held open, disk full) returns the failure and leaves the file
// byte-identical. Deleting a key that is not there succeeds and changes nothing, except
// that in a missing file it leaves an empty file, as Windows does.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/profile.h"
#include "platform/sim/filesystem.h"

namespace orv::platform::sim {

class SimProfileFiles final : public ProfileFiles {
  public:
    explicit SimProfileFiles(SimFileSystem& files) : files_(files) {}

    std::optional<std::string> readString(std::string_view file, std::string_view section,
                                          std::string_view key) override;
    std::optional<std::string> readStringChecked(std::string_view file, std::string_view section,
                                                 std::string_view key) override;
    Status writeString(std::string_view file, std::string_view section, std::string_view key,
                       const std::optional<std::string>& value) override;

    // The next read or write throws this error instead of doing its work, as an
    // unexpected failure of the platform call would.
    void failNextRead(RuntimeError error) { nextReadFailure_ = std::move(error); }
    void failNextWrite(RuntimeError error) { nextWriteFailure_ = std::move(error); }
    // The next `times` reads of a file's values (either kind, the path compared as
    // Windows compares it) fail as a read that Windows could not make: readString gives
    // no value, readStringChecked throws the error. The file stays readable through the
    // file system, as a file is whose read failed after a test of it had passed.
    void failReads(std::string_view file, int times, RuntimeError error);

  private:
    struct ReadFault {
        int remaining;
        RuntimeError error;
    };
    // Throws the file's read fault when one is left, using it up.
    void throwReadFault(std::string_view file);

    SimFileSystem& files_;
    std::map<std::string, ReadFault> readFaults_;
    std::optional<RuntimeError> nextReadFailure_;
    std::optional<RuntimeError> nextWriteFailure_;
};

}  // namespace orv::platform::sim
