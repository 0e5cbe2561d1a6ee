/*
 * Checks how a wired view ends, either because its view model is destroyed or because its game
 * object is. Both ways lead through Unwire while the view model is still assigned, which shows in
 * the log as a count raised by 100.
 */
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "ViewTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

TEST_F(ViewTest, TheViewModelsDestructionUnwiresTheView) {
    view->set_viewModel(a);
    Log().clear();
    a->Destroy();
    EXPECT_EQ(Log(), (Strings{"show A 100", "Unwire A"}));
    EXPECT_EQ(view->get_viewModel(), nullptr);
    Log().clear();
    a->Destroy(); // no longer listened to
    EXPECT_TRUE(Log().empty());
}

TEST_F(ViewTest, DestroyRunsHooksAroundTheUnwiring) {
    view->Destroy(); // unbound: only the hooks
    EXPECT_EQ(Log(), (Strings{"OnDestroying", "OnDestroyed"}));
    view->set_viewModel(a);
    Log().clear();
    // The hooks and the unwiring run during the call itself; the object is checked as gone after
    // the next frame.
    DestructibleFerroxBehaviour::Destroy(go.Get());
    EXPECT_EQ(Log(), (Strings{"OnDestroying", "show A 100", "Unwire A", "OnDestroyed"}));
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(go));
    DestructibleFerroxBehaviour::Destroy(go.Get()); // destroyed: nothing
    DestructibleFerroxBehaviour::Destroy(nullptr);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
