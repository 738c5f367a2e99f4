#include "platform/sim/win_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/error.h"

namespace orv::platform::sim {
namespace {

TEST(WindowsPathRules, TakesPathsApartAsWindowsReadsThem) {
    struct Row {
        const char* path;
        const char* key;
        const char* text;
        bool trailing;
    };
    const std::array rows{
        Row{"C:\\", "C:", "C:\\", true},
        Row{"c:\\Apps", "C:\\APPS", "c:\\Apps", false},
        Row{"C:\\Apps\\", "C:\\APPS", "C:\\Apps", true},
        Row{"C:\\Apps\\Front.accdb", "C:\\APPS\\FRONT.ACCDB", "C:\\Apps\\Front.accdb", false},
        Row{"C:/Apps/Front.accdb", "C:\\APPS\\FRONT.ACCDB", "C:\\Apps\\Front.accdb", false},
        Row{"C:\\Apps\\\\Sub", "C:\\APPS\\SUB", "C:\\Apps\\Sub", false},
        Row{"C:\\Apps\\.\\Sub\\..\\x", "C:\\APPS\\X", "C:\\Apps\\x", false},
        Row{"C:\\..\\x", "C:\\X", "C:\\x", false},
        Row{"C:\\Apps\\name. . ", "C:\\APPS\\NAME", "C:\\Apps\\name", false},
        Row{"\\\\Server\\Share", "\\\\SERVER\\SHARE", "\\\\Server\\Share\\", false},
        Row{"\\\\Server\\Share\\", "\\\\SERVER\\SHARE", "\\\\Server\\Share\\", true},
        Row{"\\\\Server\\Share\\Apps\\S.ini", "\\\\SERVER\\SHARE\\APPS\\S.INI",
            "\\\\Server\\Share\\Apps\\S.ini", false},
        Row{"C:\\caf\xc3\xa9", "C:\\CAF\xc3\x89", "C:\\caf\xc3\xa9", false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.path);
        const WindowsPath path = parseWindowsPath(row.path);
        EXPECT_EQ(path.key(), row.key);
        EXPECT_EQ(path.text(), row.text);
        EXPECT_EQ(path.trailingSeparator, row.trailing);
    }
}

TEST(WindowsPathRules, RefusesWhatWindowsWouldNotTake) {
    const std::array rows{
        "",           "Apps\\x",      "\\Apps\\x",    "C:",          "C:Apps",  "1:\\x",
        "\\\\Server", "\\\\Server\\", "\\\\?\\C:\\x", "\\\\.\\COM1", "C:\\a<b", "C:\\a>b",
        "C:\\a\"b",   "C:\\a|b",      "C:\\a:b",      "C:\\a\tb",    "C:\\a*",  "C:\\a?\\b",
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i]);
        try {
            parseWindowsPath(rows[i]);
            ADD_FAILURE() << "accepted";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), err::kBadFileName);
        }
    }
    EXPECT_NO_THROW(parseWindowsPath("C:\\Apps\\*.accdb", true));
    EXPECT_THROW(parseWindowsPath("C:\\A*\\x.accdb", true), RuntimeError);
    // A pattern keeps its trailing dot: "*." is not "*".
    EXPECT_EQ(parseWindowsPath("C:\\Apps\\*.", true).components.back(), "*.");
}

TEST(WindowsPathRules, FoldedNamesCompareWithoutCaseAndOrderLikeNtfs) {
    EXPECT_EQ(foldName("Settings.ini"), foldName("SETTINGS.INI"));
    EXPECT_EQ(foldName("\xc3\xa9t\xc3\xa9"), foldName("\xc3\x89T\xc3\x89"));
    EXPECT_NE(foldName("a"), foldName("b"));
    std::vector<std::string> names{"_d", "b", "C", "a1", "A", "~x", "Z", "10", "9", "[q"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return foldName(a) < foldName(b); });
    const std::vector<std::string> expected{"10", "9", "A", "a1", "b", "C", "Z", "[q", "_d", "~x"};
    EXPECT_EQ(names, expected);
}

TEST(WindowsPathRules, PatternsMatchAsFindFirstFileDoes) {
    struct Row {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const std::array rows{
        Row{"*", "Front.accdb", true},
        Row{"*", "README", true},
        Row{"*.*", "README", true},
        Row{"*.*", "Front.old.accdb", true},
        Row{"*.*", ".hidden", true},
        Row{"*.accdb", "Front.accdb", true},
        Row{"*.accdb", "Front.old.accdb", true},
        Row{"*.ACCDB", "front.accdb", true},
        Row{"*.accdb", "Front.accdbx", false},
        Row{"*.accdb", "Front.laccdb", false},
        Row{"*.", "README", true},
        Row{"*.", "Front.accdb", false},
        Row{"Front.*", "Front", true},
        Row{"Front.*", "Front.accdb", true},
        Row{"Front.*", "Frontend.accdb", false},
        Row{"?", "a", true},
        Row{"?", "ab", false},
        Row{"a?", "a", true},
        Row{"a?", "ab", true},
        Row{"a?", "abc", false},
        Row{"a??.txt", "a.txt", true},
        Row{"a??.txt", "abc.txt", true},
        Row{"a??.txt", "abcd.txt", false},
        Row{"a?b", "ab", false},
        Row{"a?b", "axb", true},
        Row{"~*", "~PC1-4242", true},
        Row{"Compact_*", "Compact_09-12-2026_14-05-07", true},
        Row{"Compact_*", "Restore", false},
        Row{"*1", "file1", true},
        Row{"*1", "file12", false},
        Row{"f*e", "fe", true},
        Row{"f*e", "file", true},
        Row{"f*e", "files", false},
        Row{"Settings.ini", "SETTINGS.INI", true},
        Row{"Settings.ini", "Settings.in", false},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.pattern << " ~ " << row.name);
        EXPECT_EQ(matchesPattern(row.pattern, row.name), row.matches);
    }
}

}  // namespace
}  // namespace orv::platform::sim
