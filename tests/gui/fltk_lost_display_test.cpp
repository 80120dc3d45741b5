// The dialog module when its X server ends while a dialog is up: the call
// showing it gives back kLevelswapDialogDisplayLost instead of Xlib ending the
// process, so does every later call, and the process goes on to its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/program_run.h"
#include "support/x_server.h"

namespace levelswap::test_support {
namespace {

TEST(FltkDialogModule, DisplayEndingUnderADialogLeavesThatCallAndEveryLaterOneWithDisplayLost) {
  for (const std::string dialog : {"prompt", "message"}) {
    SCOPED_TRACE(dialog);
    // A server of the test's own, since the test ends it.
    auto server = std::make_unique<PrivateXServer>();
    Program probe({{LOST_DISPLAY_PROBE, LEVELSWAP_DIALOG_MODULE, dialog}, "."});
    ASSERT_NE(WaitForWindow("Lost display probe"), "") << probe.Output();
    server.reset();
    EXPECT_EQ(probe.Wait(), 0) << probe.Output();
    EXPECT_NE(probe.Output().find("first: display lost\n"
                                  "prompt: display lost\n"
                                  "message: display lost\n"
                                  "display closed\n"),
              std::string::npos)
        << probe.Output();
  }
}

}  // namespace
}  // namespace levelswap::test_support
