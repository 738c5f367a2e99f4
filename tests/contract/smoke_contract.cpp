#include <gtest/gtest.h>

#include "contract/backend.h"
#include "platform/context.h"

namespace orv::contract {

TEST(BackendContract, InstallsAContext) {
    auto backend = makeBackend();
    EXPECT_NO_THROW(platform::current());
}

}  // namespace orv::contract
