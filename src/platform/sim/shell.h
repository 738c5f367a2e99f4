// Simulated shell: records every start, answers as scripted, and hands starts of
// registered programs (a stand-in Microsoft Access, say) to their handlers.
//
// A start that no script forces is answered from the simulated file system, as the
// shell would: an existing program or document starts (a result above 32), a missing
// file in an existing folder gives 2 and a missing folder 3. A file given in double
// quotes is looked up without them. The special folders start at the usual places of a
// user named "user" and can be moved or made to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell.h"

namespace orv::platform::sim {

class Machine;

// One call of the shell, as the program made it.
struct ShellStart {
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
    int32_t showCommand = 0;
    uint64_t atMilliseconds = 0;  // virtual time of the call
};

class SimShell final : public Shell {
  public:
    // What a registered program does when it is started; returns the shell's result.
    using ProgramHandler = std::function<std::intptr_t(const ShellStart&)>;

    // The result of a start that succeeded without a registered program.
    static constexpr std::intptr_t kStarted = 42;

    explicit SimShell(Machine& machine);
    std::intptr_t execute(std::string_view verb, std::string_view file, std::string_view parameters,
                          std::string_view directory, int32_t showCommand) override;
    std::optional<std::string> specialFolder(int32_t csidl) override;

    // Every start, in order.
    const std::vector<ShellStart>& starts() const { return starts_; }
    // Hands starts of this file (path compared without regard to case) to a handler,
    // when the file exists in the simulated file system. A later registration of the
    // same file replaces the earlier one.
    void registerProgram(std::string file, ProgramHandler handler);
    // The next start returns this result, whatever the file (0 to 32 fail it).
    void failNextStart(std::intptr_t result);
    // A special folder's path; no value makes its location call fail.
    void setSpecialFolder(int32_t csidl, std::optional<std::string> path);
    // The folders the special folders start at (desktop, programs, application data).
    static std::vector<std::pair<int32_t, std::string>> defaultSpecialFolders();

  private:
    // Whether anything (file or folder) is at the path in the simulated file system.
    bool exists(std::string_view path);

    Machine& machine_;
    std::vector<ShellStart> starts_;
    std::vector<std::pair<std::string, ProgramHandler>> programs_;
    std::optional<std::intptr_t> nextResult_;
    std::map<int32_t, std::optional<std::string>> specialFolders_;
};

}  // namespace orv::platform::sim
