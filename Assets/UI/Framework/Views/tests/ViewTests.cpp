/*
 * Checks how a view changes its view model: the old one is unwired while its bindings still work,
 * then the new one is wired. A guard rejects an assignment made from inside Wire or Unwire. The
 * test view's Unwire adds 100 to the count, so the numbers in the log show when it ran and how
 * often.
 */
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "ViewTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

TEST_F(ViewTest, AssigningAnotherViewModelUnwiresWhileTheOldBindingsLive) {
    view->set_viewModel(a);
    EXPECT_EQ(Log(), (Strings{"Wire A", "show A 0"}));
    Log().clear();
    view->set_viewModel(a); // the same one: nothing
    EXPECT_TRUE(Log().empty());
    view->set_viewModel(b);
    EXPECT_EQ(Log(), (Strings{"show A 100", "Unwire A", "Wire B", "show B 0"}));
    Log().clear();
    a->count->set_value(7); // A's binding is gone
    b->count->set_value(8);
    EXPECT_EQ(Log(), (Strings{"show B 8"}));
    EXPECT_EQ(view->get_viewModel().Get(), b.Get());
}

TEST_F(ViewTest, ReentrantAssignmentFailsAndLeavesTheViewUsable) {
    view->onWire = ItemView::OnWire::Reassign;
    EXPECT_EQ(Raised([&] { view->set_viewModel(a); }),
              "System.InvalidOperationException: Trying to assign viewModel while assigning "
              "viewModel");
    // The failed wiring is undone: no view model, its binding disposed, the guard cleared.
    EXPECT_EQ(view->get_viewModel(), nullptr);
    Log().clear();
    a->count->set_value(1);
    EXPECT_TRUE(Log().empty());
    view->onWire = ItemView::OnWire::Throw;
    // Wire adds its binding and then throws; the next assignment must still work.
    EXPECT_EQ(Raised([&] { view->set_viewModel(b); }),
              "System.InvalidOperationException: wire failed");
    view->onWire = ItemView::OnWire::Bind;
    Log().clear();
    view->set_viewModel(a);
    EXPECT_EQ(Log(), (Strings{"Wire A", "show A 1"}));
    // Re-entry from Unwire fails too; the view stays wired to A.
    view->reassignInUnwire = true;
    Log().clear();
    // Unwire has already raised the count from 1 to 101 when its nested assignment fails, and that
    // write stays.
    EXPECT_EQ(Raised([&] { view->set_viewModel(b); }),
              "System.InvalidOperationException: Trying to assign viewModel while assigning "
              "viewModel");
    view->reassignInUnwire = false;
    EXPECT_EQ(view->get_viewModel().Get(), a.Get());
    Log().clear();
    view->set_viewModel(b);
    // 101 plus 100 from this second Unwire gives 201. B still shows 0: its failed wiring above
    // ended without Unwire, which would have added 100.
    EXPECT_EQ(Log(), (Strings{"show A 201", "Unwire A", "Wire B", "show B 0"}));
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
