// The backend under contract test: the simulated machine natively, the real Windows
// API in the Windows build.
#pragma once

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

// One backend for the lifetime of a test, installed as the process context.
class Backend {
  public:
    virtual ~Backend() = default;
    // A fresh, empty, writable folder for this test (a Windows path, no trailing "\").
    virtual std::string scratchFolder() = 0;
    // Whether this is the real Windows API (rows marked "differs under Wine" look here).
    virtual bool isWindows() const = 0;
    // Makes a link at the free path `link` to the existing folder `target`, both in the
    // scratch folder.
    virtual FolderLink makeFolderLink(const std::string& link, const std::string& target) = 0;
    // Gives the existing folder the reparse-point mark of a kind that is no link, as a
    // cloud-sync client's placeholder folder has; false where this file system cannot.
    virtual bool makePlaceholderFolder(const std::string& folder) = 0;
};

std::unique_ptr<Backend> makeBackend();

}  // namespace orv::contract
