// Whole OnGUI passes through the GUI manager and the scripting bridge: a script behaviour's
// OnGUI runs with the script-side frame, automatic layout and the end-of-pass exception rule.
#include "IMGUITest.h"

#include "IMGUI/GUIManager.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace imguitest {

// Exposes OnGUI to the script runtime. What OnGUI does is chosen by each test through the static
// s_Body, so one registered class serves them all.
FERROX_DESCRIBE(GUIScript) {
    FERROX_METHOD(builder, OnGUI);
}

} // namespace imguitest

void RegisterIMGUITestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<imguitest::GUIScript>(image, "IMGUITests");
}

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;
// Not the core's ::GameObject, declared by headers the batch's other files include.
using OndraEngine::GameObject;

// Holds one object carrying a GUIScript and drives it with real events. The base fixture comes up
// first and goes down last, so the object lives wholly within it.
class GUIPassTest : public IMGUITest {
protected:
    void SetUp() override {
        IMGUITest::SetUp();
        go = GameObject::New(S("Console").Get());
        go->AddComponent<imguitest::GUIScript>();
    }
    void TearDown() override {
        // The bodies capture locals of the test by reference, and those are gone by now. Clearing
        // the static keeps a later OnGUI call from running a dead lambda.
        imguitest::GUIScript::s_Body = nullptr;
        OndraEngine::Object::DestroyImmediate(go.Get());
        IMGUITest::TearDown();
    }
    // Sends a single repaint event. The manager runs OnGUI for Layout before Repaint, so one call
    // here can run s_Body more than once.
    void Repaint() {
        InputEvent event;
        event.type = InputEvent::kRepaint;
        GetGUIManagerPtr()->DoGUIEvent(event, 0);
    }
    ferrox::Ref<GameObject> go;
};

TEST_F(GUIPassTest, ExitGUIEndsThePassSilentlyAndOtherExceptionsAreLogged) {
    int runs = 0;
    imguitest::GUIScript::s_Body = [&] {
        ++runs;
        ferrox::Throw<ExitGUIException>("");
    };
    Repaint();
    // Not an exact count, since one event may call OnGUI several times.
    EXPECT_GT(runs, 0);
    EXPECT_EQ(Logged(), "");
    imguitest::GUIScript::s_Body = [] { ferrox::corlib::ThrowInvalidOperation("console broke"); };
    Repaint();
    EXPECT_NE(Logged().find("console broke"), std::string::npos) << Logged();
    // Both throws left OnGUI early, yet the depth must be back at 0.
    EXPECT_EQ(GUIUtility::Internal_GetGUIDepth(), 0);
}

TEST_F(GUIPassTest, LayoutThenRepaintPlacesLayoutControls) {
    std::vector<std::pair<int, Rect>> seen;
    imguitest::GUIScript::s_Body = [&] {
        auto style = OndraEngine::GUIStyle::New();
        GUILayoutUtility::GetRect(60, 20, style.Get(), nullptr);
        const Rect second = GUILayoutUtility::GetRect(60, 25, style.Get(), nullptr);
        seen.emplace_back(static_cast<int>(OndraEngine::Event::get_current()->get_type()), second);
    };
    Repaint();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen.front().first, static_cast<int>(EventType::Layout));
    EXPECT_EQ(seen.back().first, static_cast<int>(EventType::Repaint));
    // The first rectangle is 20 high and the default style adds no gap, so the second starts at y
    // = 20. Rectangles seen during Layout are not checked.
    EXPECT_EQ(seen.back().second.y(), 20.0f);
    EXPECT_EQ(seen.back().second.height(), 25.0f);
}

TEST_F(GUIPassTest, GUICallsOutsideOnGUIRaise) {
    EXPECT_EQ(Raised([] { GUILayout::Space(4); }),
              "System.ArgumentException: You can only call GUI functions from inside OnGUI.");
}

} // namespace TARNWICK_TEST_UNIT
