#include "Camera/EngineServices.h"
#include "Player/EngineCallbacks.h"

#include "CameraTestWorld.h"

#include <string>
#include <vector>

namespace {

std::vector<int> g_Calls;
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
    EXPECT_EQ(g_Calls, (std::vector<int>{7, 2, 3, 4, 5}));
}

TEST_F(EngineServicesTest, PlayerMomentsInvokeTheirLists) {
    GetGlobalCallbacks().lists[kCallbackDidLoadLevel].Register(&Record<10>);
    GetGlobalCallbacks().lists[kCallbackDidUnloadScene].Register(&Record<20>);
    GetGlobalCallbacks().lists[kCallbackInitializedEngineGraphics].Register(&Record<50>);
    GetGlobalEngineCallbacks().afterGraphicsInitialized.Invoke();
    GetGlobalEngineCallbacks().didLoadLevel.Invoke();
    GetGlobalEngineCallbacks().didUnloadScene.Invoke();
    EXPECT_EQ(g_Calls, (std::vector<int>{50, 10, 20}));
}

TEST_F(EngineServicesTest, PoolTextsAllocateNothingAndOwnedBlocksAreShared) {
    ConstantString a;
    a.Assign("TextMesh", MemLabelId(3));
    EXPECT_FALSE(a.IsOwned());
    EXPECT_STREQ(a.c_str(), "TextMesh");
    a.Assign("", MemLabelId(3));
    EXPECT_FALSE(a.IsOwned());

    ConstantString b;
    b.Assign("Main Camera", MemLabelId(7));
    ASSERT_TRUE(b.IsOwned());
    EXPECT_EQ(b.GetRefCount(), 1);
    {
        ConstantString c(b);
        EXPECT_EQ(c.c_str(), b.c_str()); // the same block
        EXPECT_EQ(b.GetRefCount(), 2);
    }
    EXPECT_EQ(b.GetRefCount(), 1);
    b.ResetToEmpty();
    EXPECT_FALSE(b.IsOwned());
    EXPECT_STREQ(b.c_str(), "");
}

TEST_F(EngineServicesTest, ModuleTableRunsBuiltinsOnceThenEveryInitialiser) {
    static std::vector<std::string> order;
    order.clear();
    BuiltinModuleRegistrations& r = GetBuiltinModuleRegistrations();
    r.navMesh = [] {
        order.push_back("nav");
        RegisterRuntimeModule({nullptr, [](void*) { order.push_back("nav.init"); }});
    };
    r.audio = [] {
        order.push_back("audio");
        RegisterRuntimeModule(
            {nullptr, [](void*) {
                 order.push_back("audio.init");
                 // An initialiser may register another module.
                 RegisterRuntimeModule({nullptr, [](void*) { order.push_back("late.init"); }});
             }});
    };
    r.ui = [] { order.push_back("ui"); };
    SetInternalCallRegistration([] { order.push_back("calls"); });
    RunInternalCallRegistrationAndModules();
    EXPECT_EQ(order, (std::vector<std::string>{"calls", "nav", "audio", "ui", "nav.init",
                                               "audio.init", "late.init"}));
    EXPECT_EQ(GetRuntimeModuleCount(), 3);
}

} // namespace
