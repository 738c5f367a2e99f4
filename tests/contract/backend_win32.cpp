#include <memory>
#include <string>

#include "contract/backend.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "platform/win32/machine.h"
#include "platform/win32/system.h"

namespace orv::contract {

namespace {

// The real Windows API. Each test gets its own folder under the user's temporary folder,
// removed with everything in it when the test ends.
class Win32Backend final : public Backend {
  public:
    ~Win32Backend() override {
        if (scratch_.empty()) {
            return;
        }
        try {
            platform::files().deleteFolderTree(scratch_, true);
        } catch (const RuntimeError&) {
            // A file still held open stays behind in the temporary folder.
        }
    }

    std::string scratchFolder() override {
        if (scratch_.empty()) {
            static int counter = 0;
            scratch_ = platform::win32::temporaryFolder() + "\\orv-contract-" +
                       std::to_string(platform::system().processId()) + "-" +
                       std::to_string(++counter);
            platform::files().createFolder(scratch_);
        }
        return scratch_;
    }
    bool isWindows() const override { return true; }

  private:
    platform::win32::ScopedWin32Machine machine_;
    std::string scratch_;
};

}  // namespace

std::unique_ptr<Backend> makeBackend() {
    return std::make_unique<Win32Backend>();
}

}  // namespace orv::contract
