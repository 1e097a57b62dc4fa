// SIGINT and SIGTERM become a stop request the frame loop reads; the process lives on to end the
// run cleanly.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/app/StopRequest.h"

namespace sq {
namespace {

TEST(StopRequest, InterruptAndTerminateAskForAStopAndNothingElseHappens) {
    for (const int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        ASSERT_TRUE(StopRequest::Install());
        StopRequest::Reset();
        EXPECT_FALSE(StopRequest::Requested());
        ASSERT_EQ(std::raise(sig), 0);  // the default action would end the test program here
        EXPECT_TRUE(StopRequest::Requested());
        StopRequest::Reset();
        EXPECT_FALSE(StopRequest::Requested());
        StopRequest::Uninstall();
    }
}

TEST(StopRequest, UninstallPutsBackTheHandlerThatWasThere) {
    static volatile std::sig_atomic_t seen = 0;
    auto* previous = std::signal(SIGTERM, [](int) { seen = 1; });
    ASSERT_TRUE(StopRequest::Install());
    StopRequest::Uninstall();
    std::raise(SIGTERM);
    EXPECT_EQ(seen, 1);
    std::signal(SIGTERM, previous);
}

}  // namespace
}  // namespace sq
