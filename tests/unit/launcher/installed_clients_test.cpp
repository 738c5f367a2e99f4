#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "launcher/installed_clients.h"

namespace orv::launcher {
namespace {

TEST(InstalledClients, FindsTheComputerByWholeNameOnly) {
    struct Row {
        std::string_view list;
        std::string_view name;
        bool listed;
    };
    constexpr std::array kRows{
        Row{"PC1", "PC1", true},
        Row{"PC10 PC22", "PC1", false},  // part of a longer name
        Row{"PC10 PC22", "PC2", false},
        Row{"PC10 PC22", "C10", false},
        Row{"PC10 PC22", "PC22", true},
        Row{"PC10 PC22", "pc10", false},  // letter case counts
        Row{"PC10 PC22", "PC10 PC22", false},
        Row{"PC10 PC1 PC22", "PC1", true},
        Row{"PC10  PC1", "PC1", true},  // a doubled blank written by hand
        Row{"PC10\tPC1", "PC1", true},
        Row{"", "PC1", false},
        Row{"PC1", "", false},  // no computer name: nothing to find
        Row{"PC1-OLD", "PC1", false},
        Row{"XPC1", "PC1", false},
    };
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(testing::Message()
                     << "row " << i << ": [" << row.list << "] / [" << row.name << "]");
        EXPECT_EQ(IsClientListed(row.list, row.name), row.listed);
    }
}

TEST(InstalledClients, AddsTheComputerOnceWithOneBlank) {
    struct Row {
        std::string_view list;
        std::string_view name;
        std::string_view result;
    };
    constexpr std::array kRows{
        Row{"", "PC1", "PC1"},  // no leading blank on the first entry
        Row{"PC10 PC22", "PC1", "PC10 PC22 PC1"},
        Row{"PC10 PC1 PC22", "PC1", "PC10 PC1 PC22"},
        Row{"PC10", "pc10", "PC10 pc10"},
        Row{"PC10", "", "PC10"},
    };
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(testing::Message()
                     << "row " << i << ": [" << row.list << "] + [" << row.name << "]");
        EXPECT_EQ(WithClientListed(row.list, row.name), row.result);
    }
}

}  // namespace
}  // namespace orv::launcher
