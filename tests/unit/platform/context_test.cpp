#include <gtest/gtest.h>

#include "platform/context.h"
#include "platform/error.h"
#include "platform/sim/machine.h"
#include "platform/text.h"

namespace orv {
namespace {

TEST(PlatformContext, FixtureInstallsAndRestores) {
    EXPECT_THROW(platform::current(), std::logic_error);
    {
        platform::sim::ScopedMachine machine;
        EXPECT_EQ(&platform::current(), &machine->platform());
    }
    EXPECT_THROW(platform::current(), std::logic_error);
}

TEST(OptText, NoValueComparesAsEmptyButIsDistinct) {
    OptText none;
    OptText empty(std::string{});
    EXPECT_FALSE(none.hasValue());
    EXPECT_TRUE(empty.hasValue());
    EXPECT_EQ(none, empty);
    EXPECT_EQ(none, "");
    EXPECT_EQ(none.str(), "");
}

TEST(RuntimeErrorTable, ConventionalTexts) {
    EXPECT_EQ(RuntimeError(err::kFileNotFound).description(), "File not found");
    EXPECT_EQ(RuntimeError(err::kInvalidProcedureCall).description(),
              "Invalid procedure call or argument");
    EXPECT_EQ(RuntimeError(err::kPermissionDenied).number(), 70);
}

}  // namespace
}  // namespace orv
