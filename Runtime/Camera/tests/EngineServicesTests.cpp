/*
 * Checks the fixed-size callback lists and that the player's moments reach the lists registered
 * for them. Record<N> appends its number to g_Calls, so the vector shows which callbacks ran and
 * in what order.
 */
#include "Camera/EngineServices.h"
#include "Player/EngineCallbacks.h"

#include "CameraTestWorld.h"

#include <string>
#include <vector>

namespace {

std::vector<int> g_Calls;
// Each N makes a separate function with its own address, which is how the list tells callbacks
// apart.
template <int N> void Record() {
    g_Calls.push_back(N);
}

class EngineServicesTest : public CameraWorldTest {
protected:
    void SetUp() override {
        CameraWorldTest::SetUp();
        g_Calls.clear();
    }
};

TEST_F(EngineServicesTest, SeventhRegistrationIsIgnoredAndUnregisterClearsEverySlot) {
    CallbackArray list;
    list.Register(&Record<1>);
    list.Register(&Record<2>);
    // A duplicate is not merged; it takes a slot of its own and runs twice.
    list.Register(&Record<1>);
    list.Register(&Record<3>);
    list.Register(&Record<4>);
    list.Register(&Record<5>);
    list.Register(&Record<6>); // seventh: no slot left
    list.Invoke();
    EXPECT_EQ(g_Calls, (std::vector<int>{1, 2, 1, 3, 4, 5}));
    list.Unregister(&Record<1>);
    EXPECT_EQ(list.Get(0), nullptr);
    EXPECT_EQ(list.Get(2), nullptr);
    g_Calls.clear();
    list.Register(&Record<7>); // the first free slot is 0
    list.Invoke();
    // Slot 2 is still empty and is skipped.
    EXPECT_EQ(g_Calls, (std::vector<int>{7, 2, 3, 4, 5}));
}

TEST_F(EngineServicesTest, PlayerMomentsInvokeTheirLists) {
    GetGlobalCallbacks().lists[kCallbackDidLoadLevel].Register(&Record<10>);
    GetGlobalCallbacks().lists[kCallbackDidUnloadScene].Register(&Record<20>);
    GetGlobalCallbacks().lists[kCallbackInitializedEngineGraphics].Register(&Record<50>);
    GetGlobalEngineCallbacks().afterGraphicsInitialized.Invoke();
    GetGlobalEngineCallbacks().didLoadLevel.Invoke();
    GetGlobalEngineCallbacks().didUnloadScene.Invoke();
    // The order follows the invocations, not the registrations.
    EXPECT_EQ(g_Calls, (std::vector<int>{50, 10, 20}));
}

} // namespace
