// The Windows file system, through the wide file calls.
#pragma once

#include <cstdint>

#include "platform/filesystem.h"

namespace orv::platform::win32 {

// Whether an entry with these attributes and this reparse tag (its own, as a listing gives
// them) is a link that deletion removes and never enters: a reparse point that stands for
// another name, as junctions, symbolic links and mount points do. A reparse point of any
// other kind, as a cloud-sync placeholder is, is an ordinary folder. A reparse point whose
// tag could not be read (0) counts as a link.
bool isFolderLink(uint32_t attributes, uint32_t reparseTag);

class Win32FileSystem final : public FileSystem {
  public:
    std::vector<DirEntry> find(std::string_view pattern) override;
    std::vector<DirEntry> list(std::string_view folder) override;
    std::optional<DirEntry> stat(std::string_view path) override;
    void createFolder(std::string_view path) override;
    void removeFolder(std::string_view path) override;
    void deleteFolderTree(std::string_view path, bool force) override;
    void deleteFile(std::string_view path, bool force) override;
    void copyFile(std::string_view from, std::string_view to, bool overwrite) override;
    void replaceFile(std::string_view from, std::string_view to) override;
    void appendText(std::string_view path, std::string_view text) override;
    std::string readFile(std::string_view path) override;
    void writeFile(std::string_view path, std::string_view bytes) override;
    void setAttributes(std::string_view path, uint32_t attributes) override;
};

}  // namespace orv::platform::win32
