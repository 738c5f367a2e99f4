// The Windows file system backend against the real API: the error numbers it maps, the
// names it keeps and the forced deletes it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "contract/backend.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/win32/filesystem.h"
#include "platform/win32/win32_support.h"

namespace orv::platform {
namespace {

class Win32FileSystemTest : public ::testing::Test {
  protected:
    std::unique_ptr<contract::Backend> backend_ = contract::makeBackend();
    std::string dir_ = backend_->scratchFolder();
    FileSystem& fs_ = files();

    std::string at(std::string_view name) const { return dir_ + "\\" + std::string(name); }
};

// A text in the system's code page, as the system itself converts it.
std::string inSystemCodePage(std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    const int needed =
        ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

std::vector<std::string> namesOf(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Win32FileSystemTest, FailuresCarryTheProgramsNumbers) {
    fs_.writeFile(at("present.txt"), "x");
    fs_.createFolder(at("Sub"));
    fs_.writeFile(at("locked.txt"), "x");
    fs_.setAttributes(at("locked.txt"), kAttrReadOnly);
    struct Row {
        const char* what;
        std::function<void()> call;
        int32_t number;
    };
    const std::array<Row, 9> rows{{
        {"read a missing file", [&] { fs_.readFile(at("missing.txt")); }, err::kFileNotFound},
        {"read in a missing folder", [&] { fs_.readFile(at("Nope\\x.txt")); }, err::kPathNotFound},
        {"list a missing folder", [&] { fs_.list(at("Nope")); }, err::kPathNotFound},
        {"list a file", [&] { fs_.list(at("present.txt")); }, err::kPathNotFound},
        {"create an existing folder", [&] { fs_.createFolder(at("Sub")); },
         err::kFileAlreadyExists},
        {"create below a missing folder", [&] { fs_.createFolder(at("Nope\\Sub")); },
         err::kPathNotFound},
        {"copy onto a file without overwrite",
         [&] { fs_.copyFile(at("present.txt"), at("locked.txt"), false); },
         err::kFileAlreadyExists},
        {"delete a read-only file unforced", [&] { fs_.deleteFile(at("locked.txt"), false); },
         err::kPermissionDenied},
        {"delete a missing file", [&] { fs_.deleteFile(at("missing.txt"), true); },
         err::kFileNotFound},
    }};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            row.call();
            ADD_FAILURE() << "no failure";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), row.number) << e.description();
            EXPECT_EQ(e.description(), errorText(row.number));
        }
    }
    fs_.setAttributes(at("locked.txt"), kAttrNormal);
}

TEST_F(Win32FileSystemTest, NamesOutsideAsciiSurviveTheRoundTrip) {
    const std::string folder = at("Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC");  // "Zoë 日本"
    fs_.createFolder(folder);
    fs_.writeFile(folder + "\\caf\xC3\xA9.txt", "bytes\r\n\0end");
    EXPECT_EQ(namesOf(fs_.list(dir_)),
              std::vector<std::string>{"Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC"});
    EXPECT_EQ(namesOf(fs_.list(folder)), std::vector<std::string>{"caf\xC3\xA9.txt"});
    const auto entry = fs_.stat(folder + "\\CAF\xC3\x89.TXT");  // case differs: "CAFÉ.TXT"
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, "caf\xC3\xA9.txt");  // the stored case
}

TEST_F(Win32FileSystemTest, StatGivesStoredNameSizeAndFolderBit) {
    fs_.writeFile(at("Mixed Case.TXT"), std::string(70000, 'a'));
    fs_.createFolder(at("Folder"));
    const auto file = fs_.stat(at("mixed case.txt"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->name, "Mixed Case.TXT");
    EXPECT_EQ(file->size, 70000u);
    EXPECT_FALSE(file->isFolder());
    EXPECT_GT(file->modified, 0);
    const auto folder = fs_.stat(at("Folder\\"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->isFolder());
    EXPECT_FALSE(fs_.stat(at("missing")).has_value());
    EXPECT_FALSE(fs_.stat(at("Nope\\missing")).has_value());
    EXPECT_FALSE(fs_.stat(at("*.TXT")).has_value());
}

TEST_F(Win32FileSystemTest, ReadsAndWritesExactBytes) {
    const std::string bytes("line 1\r\n\0\xFF\x80 tail", 16);
    fs_.writeFile(at("data.bin"), bytes);
    EXPECT_EQ(fs_.readFile(at("data.bin")), bytes);
    fs_.writeFile(at("data.bin"), "short");
    EXPECT_EQ(fs_.readFile(at("data.bin")), "short");  // replaced, not overlaid
    fs_.appendText(at("log.txt"), "one\r\n");
    fs_.appendText(at("log.txt"), "two\r\n");
    EXPECT_EQ(fs_.readFile(at("log.txt")), "one\r\ntwo\r\n");
    const std::string big(200000, 'z');
    fs_.writeFile(at("big.bin"), big);
    EXPECT_EQ(fs_.readFile(at("big.bin")), big);
}

TEST_F(Win32FileSystemTest, WritesOverAHiddenFile) {
    fs_.writeFile(at("hidden.ini"), "old");
    fs_.setAttributes(at("hidden.ini"), kAttrHidden);
    fs_.writeFile(at("hidden.ini"), "new");
    EXPECT_EQ(fs_.readFile(at("hidden.ini")), "new");
    EXPECT_NE(fs_.stat(at("hidden.ini"))->attributes & kAttrHidden, 0u);
}

TEST_F(Win32FileSystemTest, FindMatchesWildcardsAndFindsNothingQuietly) {
    fs_.writeFile(at("a.accdb"), "");
    fs_.writeFile(at("b.accdb"), "");
    fs_.writeFile(at("c.txt"), "");
    EXPECT_EQ(namesOf(fs_.find(at("*.ACCDB"))), (std::vector<std::string>{"a.accdb", "b.accdb"}));
    EXPECT_EQ(namesOf(fs_.find(at("?.txt"))), std::vector<std::string>{"c.txt"});
    EXPECT_TRUE(fs_.find(at("*.zip")).empty());
    EXPECT_TRUE(fs_.find(at("Nope\\*.zip")).empty());
}

TEST_F(Win32FileSystemTest, ForcedTreeDeleteRemovesReadOnlyEntries) {
    fs_.createFolder(at("Tree"));
    fs_.createFolder(at("Tree\\Deep"));
    fs_.writeFile(at("Tree\\Deep\\ro.txt"), "x");
    fs_.setAttributes(at("Tree\\Deep\\ro.txt"), kAttrReadOnly | kAttrHidden);
    fs_.writeFile(at("Tree\\plain.txt"), "x");
    EXPECT_THROW(fs_.deleteFolderTree(at("Tree"), false), RuntimeError);
    EXPECT_TRUE(fs_.stat(at("Tree\\Deep\\ro.txt")).has_value());
    fs_.deleteFolderTree(at("Tree"), true);
    EXPECT_FALSE(fs_.stat(at("Tree")).has_value());
    try {
        fs_.deleteFolderTree(at("Tree"), true);
        ADD_FAILURE() << "a missing tree was deleted";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::kPathNotFound);
    }
}

// Deletion never enters a link; every other folder, reparse point or not, it empties.
TEST(FolderLinkRule, OnlyAReparsePointThatStandsForAnotherNameIsALink) {
    struct Row {
        const char* what;
        DWORD attributes;
        DWORD tag;
        bool link;
    };
    constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;
    constexpr DWORD kReparse = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const std::array rows{
        Row{"a plain folder", kFolder, 0, false},
        Row{"a plain folder, a tag left in the field", kFolder, IO_REPARSE_TAG_SYMLINK, false},
        Row{"a junction or mount point", kReparse, IO_REPARSE_TAG_MOUNT_POINT, true},
        Row{"a symbolic link", kReparse, IO_REPARSE_TAG_SYMLINK, true},
        Row{"a silo's global link", kReparse, IO_REPARSE_TAG_GLOBAL_REPARSE, true},
        Row{"a cloud placeholder", kReparse, IO_REPARSE_TAG_CLOUD, false},
        Row{"a cloud placeholder of another provider", kReparse, IO_REPARSE_TAG_CLOUD_6, false},
        // Deduplication marks files only; the tag is no link wherever it is found.
        Row{"a reparse point with the deduplication tag", kReparse, IO_REPARSE_TAG_DEDUP, false},
        Row{"a folder kept by a storage manager", kReparse, IO_REPARSE_TAG_HSM2, false},
        Row{"a reparse point of unknown tag", kReparse, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(win32::isFolderLink(row.attributes, row.tag), row.link);
    }
}

// A link is told by its own entry, as listed and as found by its own path, never by what
// it points at.
TEST_F(Win32FileSystemTest, ALinksOwnEntryTellsItIsALink) {
    fs_.createFolder(at("Target"));
    fs_.writeFile(at("Target\\kept.txt"), "kept");
    if (backend_->makeFolderLink(at("Link"), at("Target")) == contract::FolderLink::None) {
        GTEST_SKIP() << "this file system makes no folder links";
    }
    const auto entryOf = [](const std::wstring& pattern) {
        WIN32_FIND_DATAW data{};
        const win32::FindHandle handle(::FindFirstFileW(pattern.c_str(), &data));
        EXPECT_TRUE(handle);
        return data;
    };
    for (const std::wstring& pattern : {win32::toWide(at("Link")), win32::toWide(at("L*"))}) {
        const WIN32_FIND_DATAW data = entryOf(pattern);
        EXPECT_TRUE(win32::isFolderLink(data.dwFileAttributes, data.dwReserved0))
            << std::hex << data.dwFileAttributes << " " << data.dwReserved0;
    }
    const WIN32_FIND_DATAW target = entryOf(win32::toWide(at("Target")));
    EXPECT_FALSE(win32::isFolderLink(target.dwFileAttributes, target.dwReserved0));
}

TEST_F(Win32FileSystemTest, ReplaceFileTakesThePlaceOfTheTarget) {
    fs_.writeFile(at("new.accdb"), "new");
    fs_.writeFile(at("old.accdb"), "old");
    fs_.replaceFile(at("new.accdb"), at("old.accdb"));
    EXPECT_EQ(fs_.readFile(at("old.accdb")), "new");
    EXPECT_FALSE(fs_.stat(at("new.accdb")).has_value());
    EXPECT_THROW(fs_.replaceFile(at("gone.accdb"), at("old.accdb")), RuntimeError);
    EXPECT_EQ(fs_.readFile(at("old.accdb")), "new");
}

// A scanner or indexer that holds a file open refuses the replacement with the number
// that the copies into place wait on, and leaves both files as they were; once it lets go,
// the same replacement goes through.
TEST_F(Win32FileSystemTest, ReplacementRefusedWhileAFileIsHeldOpenGoesThroughAfterwards) {
    struct Row {
        const char* what;
        const char* held;
        DWORD sharing;
    };
    const std::array<Row, 4> rows{{
        {"target held without sharing", "old.accdb", 0},
        {"target held for reading and writing", "old.accdb", FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"copy held without sharing", "new.accdb", 0},
        {"copy held for reading", "new.accdb", FILE_SHARE_READ},
    }};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs_.writeFile(at("new.accdb"), "new content");
        fs_.writeFile(at("old.accdb"), "old");
        {
            win32::FileHandle holder(::CreateFileW(win32::toWide(at(row.held)).c_str(),
                                                   GENERIC_READ, row.sharing, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(holder);
            try {
                fs_.replaceFile(at("new.accdb"), at("old.accdb"));
                ADD_FAILURE() << "replaced a file that is held open";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.number(), err::kPermissionDenied);
            }
            EXPECT_EQ(fs_.stat(at("old.accdb"))->size, 3u);
            EXPECT_EQ(fs_.stat(at("new.accdb"))->size, 11u);
        }
        fs_.replaceFile(at("new.accdb"), at("old.accdb"));
        EXPECT_EQ(fs_.readFile(at("old.accdb")), "new content");
        EXPECT_FALSE(fs_.stat(at("new.accdb")).has_value());
    }
}

TEST_F(Win32FileSystemTest, RemoveFolderRefusesAFolderWithEntries) {
    fs_.createFolder(at("Full"));
    fs_.writeFile(at("Full\\x"), "");
    try {
        fs_.removeFolder(at("Full"));
        ADD_FAILURE() << "a full folder was removed";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::kPathFileAccessError);
    }
    fs_.deleteFile(at("Full\\x"), false);
    fs_.removeFolder(at("Full"));
    EXPECT_FALSE(fs_.stat(at("Full")).has_value());
}

TEST_F(Win32FileSystemTest, AppendedTextIsInTheSystemCodePage) {
    // The log is read by the same single-byte tools as the settings files.
    fs_.appendText(at("app.log"), "Caf\xC3\xA9 \xE2\x82\xAC\r\n");  // "Café €" in UTF-8
    EXPECT_EQ(fs_.readFile(at("app.log")), inSystemCodePage(L"Caf\u00E9 \u20AC\r\n"));
    if (::GetACP() == 1252) {
        EXPECT_EQ(fs_.readFile(at("app.log")), "Caf\xE9 \x80\r\n");
    }
}

}  // namespace
}  // namespace orv::platform
