// A server installation on the simulated machine with the stand-in Microsoft Access, for
// the tests of the compact and repair wizard.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/access_standin.h"
#include "platform/sim/machine.h"
#include "support/install_fixture.h"

namespace orv::compact::test {

inline const std::string kOffice = "C:\\Program Files\\Microsoft Office\\root\\Office16";

// Every file below a folder, at any depth, with its content: paths relative to the folder.
using FileTree = std::map<std::string, std::string>;

// The installation itself, so that a test can also make fresh ones for the rows of a table.
class CompactBench {
  public:
    CompactBench();
    virtual ~CompactBench() = default;
    CompactBench(const CompactBench&) = delete;
    CompactBench& operator=(const CompactBench&) = delete;

    platform::sim::Machine& machine() { return m.machine(); }
    const std::string& server() const { return fx.serverFolder(); }
    std::string inServer(std::string_view name) const;

    // The server folder's files now.
    FileTree serverFiles();
    // The same without the "Restore" folder.
    FileTree serverFilesOutsideRestore();
    // The restore points' names, in listing order.
    std::vector<std::string> restorePoints();
    // The content a compaction by the stand-in gives a file.
    static std::string compacted(std::string_view content);

    // Scripts the next box: its title, answered OK.
    void expectBox(std::string title);
    // The texts of the boxes shown so far.
    std::vector<std::string> boxTexts();
    std::vector<std::string> boxTitles();

    platform::sim::ScopedMachine m;
    testsupport::InstallFixture fx{m.machine()};
    platform::sim::AccessStandIn access{m.machine(), kOffice, 16};
};

class CompactTest : public ::testing::Test, public CompactBench {};

}  // namespace orv::compact::test
