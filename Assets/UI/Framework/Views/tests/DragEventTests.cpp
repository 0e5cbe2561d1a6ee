// The drag event provider over the kit's touch records, timed by frames of the fake clock.
#include "EngineApiTest.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Class.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

using namespace NguiComponents;
using Strings = std::vector<std::string>;

// Created on the first call and shared by the callbacks, which capture nothing and so need a place
// they can reach by name. It outlives a test, which is why SetUp clears it.
Strings& Seen() {
    static Strings seen;
    return seen;
}

class DragEventTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Seen().clear();
        go = OndraEngine::GameObject::New(S("DragEventProvider").Get());
        provider = go->AddComponent<DragEventProvider>();
        // Passed as the target object of the callbacks. They ignore it and write to Seen(), so
        // null is enough.
        ferrox::Ref<System::Object> none;
        provider->add_onLongTap(LongTapEvent::Bind(none, [](System::Object*, OndraEngine::Vector2 p,
                                                            ferrox::Ref<OndraEngine::GameObject>) {
            Seen().push_back("long " + std::to_string(static_cast<int>(p.x)));
        }));
        provider->add_onLongTapLate(LongTapEvent::Bind(
            none, [](System::Object*, OndraEngine::Vector2, ferrox::Ref<OndraEngine::GameObject>) {
                Seen().push_back("late");
            }));
        provider->add_onPress(
            PressEvent::Bind(none, [](System::Object*, bool down, OndraEngine::Vector2,
                                      ferrox::Ref<OndraEngine::GameObject>) {
                Seen().push_back(down ? "press" : "release");
            }));
    }
    void TearDown() override {
        // Touch records are static state of the kit and would carry over into the next test. The
        // ids 0 to 3 include the three that the tests press, also when a test leaves them pressed.
        for (int id = 0; id < 4; ++id)
            UICamera::RemoveTouch(id);
        UICamera::currentTouch = nullptr;
        UICamera::genericEventHandler = nullptr;
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<UICamera::MouseOrTouch> Press(std::int32_t id, float x = 5) {
        auto touch = UICamera::AddTouch(id);
        // OnPress is given no touch, so the record, its position and the current id have to be in
        // place before the call. They stay current afterwards, and a following OnDrag belongs to
        // this touch.
        touch->pos = {x, 0};
        UICamera::currentTouchID = id;
        UICamera::currentTouch = touch;
        provider->OnPress(true);
        return touch;
    }
    void Release(std::int32_t id) {
        UICamera::currentTouchID = id;
        UICamera::currentTouch = UICamera::GetTouch(id);
        provider->OnPress(false);
        // Comes after OnPress(false), so that the record still exists while the provider handles
        // the release.
        UICamera::RemoveTouch(id);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<DragEventProvider> provider;
};

TEST_F(DragEventTest, LongTapsByHoldTime) {
    struct Case {
        int frames; // of 0.02 s
        float moved;
        Strings seen;
    };
    // A frame lasts 0.02 s, so 25 frames stay short of the long tap and 35 frames pass it. The
    // late event has not come by 0.7 s and the release brings it; at 60 frames it came by itself
    // and the release must not send it again. The distance limit lies between 31.6 and 31.7.
    const Case cases[] = {
        {25, 0, {"press", "release"}},                       // 0.5 s
        {35, 0, {"press", "long 5", "late", "release"}},     // 0.7 s: late at the release
        {60, 0, {"press", "long 5", "late", "release"}},     // 1.2 s: late at 1.0 s
        {60, 31.7f, {"press", "release"}},                   // moved too far by 0.6 s
        {60, 31.6f, {"press", "long 5", "late", "release"}}, // just within
    };
    for (const Case& c : cases) {
        Seen().clear();
        auto touch = Press(0);
        // Set before the first frame passes, so the distance already counts whenever the provider
        // looks at it during the hold.
        touch->totalDelta = {c.moved, 0};
        Frames(c.frames);
        Release(0);
        EXPECT_EQ(Seen(), c.seen) << c.frames << " frames, moved " << c.moved;
        // Another 1.2 s, longer than both hold times. A timer that outlived the release would add
        // an entry within it.
        Frames(60); // nothing left over
        EXPECT_EQ(Seen(), c.seen) << c.frames << " frames, moved " << c.moved;
    }
}

TEST_F(DragEventTest, MovesFollowTheKitsTouchCount) {
    ferrox::Ref<System::Object> none;
    provider->add_onDrag(DragDeltaEvent::Bind(none, [](System::Object*, OndraEngine::Vector2 d) {
        Seen().push_back("drag " + std::to_string(static_cast<int>(d.x)));
    }));
    provider->add_onSingleMove(SingleMoveEvent::Bind(none, [](System::Object*, TouchDelta t) {
        Seen().push_back("single " + std::to_string(static_cast<int>(t.thisPos.x)) + " " +
                         std::to_string(static_cast<int>(t.prevPos.x)));
    }));
    provider->add_onDoubleMove(
        DoubleMoveEvent::Bind(none, [](System::Object*, TouchDelta a, TouchDelta b) {
            Seen().push_back("double " + std::to_string(static_cast<int>(a.prevPos.x)) + " " +
                             std::to_string(static_cast<int>(b.prevPos.x)));
        }));
    auto t0 = Press(0, 10);
    t0->delta = {3, 0};
    // Gives both a plain drag and a single move. The move reports 10 as the previous position and
    // 10 + 3 = 13 as the new one.
    provider->OnDrag({3, 0});
    auto t1 = Press(1, 20);
    provider->OnDrag({1, 0}); // caused by touch 1; reports touches 0 and 1
    Press(2, 30);
    // With three touches down neither the single nor the double move fits, and only the plain drag
    // goes out.
    provider->OnDrag({2, 0});
    EXPECT_EQ(Seen(), (Strings{"press", "drag 3", "single 13 10", "press", "drag 1", "double 10 20",
                               "press", "drag 2"}));
}

TEST_F(DragEventTest, GenericProcessingSetsAndAlwaysClearsTheKitsHandler) {
    provider->EnableGenericEventProcessing();
    EXPECT_EQ(UICamera::genericEventHandler.Get(), go.Get());
    auto other = OndraEngine::GameObject::New(S("Other").Get());
    // Another object takes over the handler in between. Disabling clears the field all the same,
    // without asking whether it still points to the provider's own object.
    UICamera::genericEventHandler = other;
    provider->DisableGenericEventProcessing();
    EXPECT_FALSE(UICamera::genericEventHandler);
    OndraEngine::Object::DestroyImmediate(other.Get());
}

TEST_F(DragEventTest, TheServiceInterfaceReachesTheProvider) {
    // Registered as the provider's interface in the script image.
    EXPECT_TRUE(ferrox::IsSubclassOf(ferrox::ClassOf<DragEventProvider>(),
                                     ferrox::ClassOf<IDragEventProvider>()));
    EXPECT_TRUE(ferrox::ClassOf<IDragEventProvider>()->IsInterface());
    // Subscriptions go through the interface while clicks and drags are sent to the provider
    // itself, so each entry shows that both lead to the same events.
    IDragEventProvider& service = *provider;
    ferrox::Ref<System::Object> none;
    auto clicked = DragEvent::Bind(none, [](System::Object*) { Seen().push_back("click"); });
    service.add_onClick(clicked);
    service.add_onDrag(DragDeltaEvent::Bind(none, [](System::Object*, OndraEngine::Vector2 d) {
        Seen().push_back("drag " + std::to_string(static_cast<int>(d.x)));
    }));
    provider->OnClick();
    provider->OnDrag({3, 0});
    service.remove_onClick(DragEvent::Bind(none, [](System::Object*) { Seen().push_back("x"); }));
    provider->OnClick(); // a different callback removes nothing
    // This is the callback that was added, so the removal takes effect and the last click logs
    // nothing. That leaves two clicks out of three calls.
    service.remove_onClick(clicked);
    provider->OnClick();
    EXPECT_EQ(Seen(), (std::vector<std::string>{"click", "drag 3", "click"}));
    service.EnableGenericEventProcessing();
    EXPECT_EQ(UICamera::genericEventHandler.Get(), go.Get());
    service.DisableGenericEventProcessing();
    EXPECT_FALSE(UICamera::genericEventHandler);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
