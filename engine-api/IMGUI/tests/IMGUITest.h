// A booted engine with the scripting bridge, the native immediate-mode GUI and the real engine
// script image: the script-side GUI classes are tested through their registered bodies. A grid
// font (every character 10 pixels wide, lines 12 high) makes text metrics exact, and a
// recording renderer keeps what styles draw. Pass runs one OnGUI pass the way the scripting
// bridge brackets a script's OnGUI.
#pragma once

#include "Core/Math/Vector2.h"
#include "IMGUI/GUIRenderServices.h"
#include "IMGUI/GUIState.h"
#include "Input/InputEvent.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Text/TextMeshGenerator.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Font;
class FerroxManager;
class Texture;

inline ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
inline std::string Text(const System::String* text) {
    return text == nullptr ? std::string("<null>") : ferrox::ToUtf8(text);
}
inline std::string Text(const ferrox::StringRef& text) {
    return Text(text.Get());
}
namespace ferrox {
class Image;
}
// The tests' own script classes (a behaviour with OnGUI), image "IMGUITests".
void RegisterIMGUITestClasses(ferrox::Image& image);

namespace imguitest {
// A behaviour whose OnGUI runs the test's body.
class GUIScript : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(GUIScript, OndraEngine::FerroxBehaviour)
public:
    GUIScript() = default;
    void OnGUI() {
        if (s_Body)
            s_Body();
    }
    static inline std::function<void()> s_Body;
};
} // namespace imguitest

// A font whose printable ASCII characters are `advance` pixels wide, lines 12 high; under the
// given instance ID when not 0.
Font* NewGridFont(int instanceID = 0, float advance = 10);

// "" when the call returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call);

struct DrawnTexture {
    Rectf rect;
    Texture* texture;
};
struct DrawnText {
    Rectf rect;
    std::string text; // ASCII units; others as '?'
};

class RecordingGUIRenderer : public NullGUIRenderServices {
public:
    void DrawTexture(const Rectf& rect, Texture& texture, ColorRGBA32, int, int, int,
                     int) override {
        textures.push_back({rect, &texture});
    }
    void DrawText(const Rectf& rect, TextMeshGenerator& text, Font*) override {
        std::string units;
        for (int i = 0; i < text.GetText().Length(); ++i)
            units.push_back(text.GetText()[i] < 128 ? char(text.GetText()[i]) : '?');
        texts.push_back({rect, units});
    }
    void Clear() {
        textures.clear();
        texts.clear();
    }
    std::vector<DrawnTexture> textures;
    std::vector<DrawnText> texts;
};

class IMGUITest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    std::string Logged() const;

    // One GUI event: the bridge's bracket around OnGUI (clip reset, the script's GUI state,
    // GUIUtility.BeginGUI, the body, GUIUtility.EndGUI or EndGUIFromException). Returns
    // "" or the exception that left the pass and was not swallowed.
    std::string Pass(int type, Vector2f mouse, const std::function<void()>& body, int layout = 0,
                     int modifiers = 0);
    std::string Pass(int type, const std::function<void()>& body) {
        return Pass(type, Vector2f(0, 0), body);
    }
    // The event type the pass left in the native record.
    int LastEventType() const { return m_LastType; }

    static inline EngineWorld* s_World = nullptr;
    static inline FerroxManager* s_Manager = nullptr;
    static inline Font* s_Font = nullptr;
    static inline RecordingGUIRenderer s_Renderer;
    std::unique_ptr<EngineLogCapture> log;
    GUIKeyboardState keyboard;
    int m_LastType = 0;
};
