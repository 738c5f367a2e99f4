// Simulated file system: in memory, with Windows path rules.
#pragma once

#include "platform/filesystem.h"
#include "platform/sim/not_built.h"

namespace orv::platform::sim {

class SimFileSystem final : public FileSystem {
  public:
    std::vector<DirEntry> find(std::string_view) override { notBuilt("find"); }
    std::vector<DirEntry> list(std::string_view) override { notBuilt("list"); }
    std::optional<DirEntry> stat(std::string_view) override { notBuilt("stat"); }
    void createFolder(std::string_view) override { notBuilt("createFolder"); }
    void removeFolder(std::string_view) override { notBuilt("removeFolder"); }
    void deleteFolderTree(std::string_view, bool) override { notBuilt("deleteFolderTree"); }
    void deleteFile(std::string_view, bool) override { notBuilt("deleteFile"); }
    void copyFile(std::string_view, std::string_view, bool) override { notBuilt("copyFile"); }
    void replaceFile(std::string_view, std::string_view) override { notBuilt("replaceFile"); }
    void appendToFile(std::string_view, std::string_view) override { notBuilt("appendToFile"); }
    std::string readFile(std::string_view) override { notBuilt("readFile"); }
    void writeFile(std::string_view, std::string_view) override { notBuilt("writeFile"); }
    void setAttributes(std::string_view, uint32_t) override { notBuilt("setAttributes"); }
};

}  // namespace orv::platform::sim
