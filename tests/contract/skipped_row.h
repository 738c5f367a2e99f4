// A row of a test's table that the backend under test cannot run is said so in the
// test's output, as a skipped test is, not passed over in silence.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

namespace orv::contract {

// Prints "[  SKIPPED ] Suite.Test, row "<row>": <why>" beside gtest's own lines.
inline void reportSkippedRow(std::string_view row, std::string_view why) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::printf("[  SKIPPED ] %s.%s, row \"%.*s\": %.*s\n", test->test_suite_name(), test->name(),
                static_cast<int>(row.size()), row.data(), static_cast<int>(why.size()), why.data());
    std::fflush(stdout);
}

}  // namespace orv::contract
