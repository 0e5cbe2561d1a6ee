/*
 * Checks two services of a view: registering bindings, which needs an assigned view model, and
 * scheduling actions some frames ahead. Each Frame() call moves the engine on by one step, and the
 * shared Log() records what ran and in what order. Assigning null as the view model drops the
 * actions still pending.
 */
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "ViewTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

TEST_F(ViewTest, BindingsAreRegisteredOnlyWhileWired) {
    auto extra = Bindings::ReadableBindingFactory::Create(
        b->count, System::Action<std::int32_t>::Static([](std::int32_t) {}));
    // No view model is assigned yet, so adding must raise; the test leaves the message open.
    EXPECT_NE(Raised([&] { view->AddBinding(extra); }), "");
    view->set_viewModel(a);
    EXPECT_EQ(view->AddBinding(extra).Get(), extra.Get());
    EXPECT_EQ(Raised([&] { view->AddBinding(extra); }),
              "System.ArgumentException: Item has already been added");
    view->RemoveBinding(extra.Get());
    EXPECT_EQ(Raised([&] { view->RemoveBinding(extra.Get()); }),
              "System.ArgumentException: Item is not present in the collection");
}

TEST_F(ViewTest, ScheduledActionsRunFramesAheadUntilUnwired) {
    view->Schedule(0, System::Action<>::Static([] { Log().push_back("now"); }));
    EXPECT_EQ(Log(), (Strings{"now"}));
    EXPECT_EQ(view->ScheduledCount(), 0);
    // The longer delay is queued first, so the order "one", "two" shows that the frame count
    // decides, not the order of the calls.
    view->Schedule(2, System::Action<>::Static([] { Log().push_back("two"); }));
    view->Schedule(1, System::Action<>::Static([] { Log().push_back("one"); }));
    // The counter includes the action that ran at once: one immediate plus two pending makes 3.
    EXPECT_EQ(view->_actionsCounter, 3);
    EXPECT_EQ(view->ScheduledCount(), 2);
    Log().clear();
    Frame();
    EXPECT_EQ(Log(), (Strings{"one"}));
    Frame();
    EXPECT_EQ(Log(), (Strings{"one", "two"}));
    EXPECT_EQ(view->ScheduledCount(), 0);
    // Unwiring cancels what has not yet run.
    view->set_viewModel(a);
    view->Schedule(2, System::Action<>::Static([] { Log().push_back("cancelled"); }));
    view->set_viewModel(nullptr);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "cancelled"), 0);
    // Cancelling does not turn the counter back: 3 earlier calls plus the cancelled one.
    EXPECT_EQ(view->_actionsCounter, 4);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
