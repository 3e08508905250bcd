#include "platform/ui/close_on_signal.h"

#include "tests/support/wait.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// A signal that comes before the window is named is kept; one after it
// closes the window through its normal close.
TEST(CloseOnSignalTest, EarlyAndLateSignalsCloseTheWindow) {
  lv::ui::catchTerminationSignals();
  ::raise(SIGTERM);  // before any window is named
  {
    QWidget first;
    first.show();
    lv::ui::closeOnTerminationSignals(&first);
    ASSERT_TRUE(lv::test::waitUntil([&] { return !first.isVisible(); }));
  }

  QWidget second;
  second.show();
  lv::ui::closeOnTerminationSignals(&second);
  lv::test::waitUntil([] { return false; }, 50);  // nothing pending: stays open
  EXPECT_TRUE(second.isVisible());
  ::raise(SIGINT);
  EXPECT_TRUE(lv::test::waitUntil([&] { return !second.isVisible(); }));
}

}  // namespace
