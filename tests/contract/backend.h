// The backend under contract test: the simulated machine natively, the real Windows
// API in the Windows build.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/context.h"

namespace orv::contract {

// What makeFolderLink could make.
enum class FolderLink {
    None,  // this file system makes no folder links
    Link,  // a junction, or the simulated link
    // Under Wine, which makes neither junctions nor symbolic links (FSCTL_SET_REPARSE_POINT
    // is not supported, CreateSymbolicLinkW claims success and makes nothing): a symbolic
    // link of the host system. Wine lists it as a folder with the link mark, but with its
    // target's times, and RemoveDirectory refuses it while its target holds anything.
    HostLinkUnderWine,
};

// One backend for the lifetime of a test, installed as the process context. It leaves
// nothing behind: at its end the programs that the test started have ended, and its
// scratch folder and registry keys are gone; what it cannot remove fails the test, named.
class Backend {
  public:
    virtual ~Backend() = default;
    // A fresh, empty, writable folder for this test (a Windows path, no trailing "\"),
    // under a name that no folder had before, in the user's temporary folder.
    virtual std::string scratchFolder() = 0;
    // The same in the user's profile folder, which the other test programs leave as it is
    // while they run; they change the temporary folder whenever they make or remove their
    // scratch folders in it. For the folder picker, which finds a folder by the times of
    // last change that its parents had when it listed them.
    virtual std::string quietScratchFolder() = 0;
    // A key of this test's own below `parent` in HKEY_CURRENT_USER, new and empty: `stem`,
    // or the first of "stem-2", "stem-3", ... that no key has. Removed with all it holds
    // when the test ends, and `parent` with it when this made it. Its path, for the
    // registry.
    virtual std::string registryKey(const std::string& parent, const std::string& stem) = 0;
    // Milliseconds on a clock that only goes forward, from an arbitrary start: the time
    // that passed between two readings, whatever the system's date and time did between
    // them. The simulated machine's virtual time; the time since the system started on
    // Windows.
    virtual int64_t steadyMilliseconds() = 0;
    // Whether this is the real Windows API, on Windows or under Wine.
    virtual bool isWindows() const = 0;
    // Whether this is the Windows API under Wine: rows marked "differs under Wine" are
    // skipped, or take Wine's answer, here only.
    virtual bool underWine() const = 0;
    // Makes a link at the free path `link` to the existing folder `target`, both in the
    // scratch folder.
    virtual FolderLink makeFolderLink(const std::string& link, const std::string& target) = 0;
    // Gives the existing folder the reparse-point mark of a kind that is no link, as a
    // cloud-sync client's placeholder folder has; false where this file system cannot.
    virtual bool makePlaceholderFolder(const std::string& folder) = 0;
};

std::unique_ptr<Backend> makeBackend();

}  // namespace orv::contract
