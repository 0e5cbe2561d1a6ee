// The user-authorization dialog end to end: a pending request makes the GUI manager create the
// dialog's game object, whose script behaviour starts, draws its window with the skin built
// from the built-in textures and answers the request from its buttons.
#include "IMGUITest.h"

#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationState.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/UserAuthorizationDialog.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIManager.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/PlayerSeams.h"
#include "Textures/Texture2D.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/UserAuthorizationDialog.h"
#include "ferrox/runtime/Class.h"
#include "seams/ServiceSlot.h"

#include <algorithm>
#include <map>
#include <optional>

namespace TARNWICK_TEST_UNIT {
namespace {

struct ScreenOfSize : NullPlayerScreenModule {
    int GetScreenWidth() override { return width; }
    int GetScreenHeight() override { return height; }
    // Plain members read at call time, so a test can change the size after SetUp as long as it
    // does so before the first repaint, when the dialog starts.
    int width = 1024;
    int height = 768;
};

// Counts calls as well as keeping the last answer, so a test can tell a denial from no answer at
// all and can notice a second reply.
struct Reply {
    int calls = 0;
    bool granted = false;
};
Reply* g_Reply = nullptr;

// Ignores the operation pointer it is given and writes through g_Reply. That pointer is set only
// between SetUp and TearDown, so a reply outside that span would dereference null.
void RecordReply(void*, bool granted) {
    ++g_Reply->calls;
    g_Reply->granted = granted;
}

// These are the image names the dialog's Start and MakeDialogSkin ask for. An image added there
// has to be added here too, or the lookup finds no object made by this fixture.
const char* const kDialogTextures[] = {
    "WarningSign.psd",           "GameSkin/box.png",           "GameSkin/button.png",
    "GameSkin/button hover.png", "GameSkin/button active.png", "GameSkin/window.png"};

class AuthorizationDialogTest : public IMGUITest {
protected:
    void SetUp() override {
        IMGUITest::SetUp();
        // A fresh manager: no windows, focus or order left by another test.
        ReleaseGUIManager();
        CreateGUIManager();
        // Another test may have left a manager behind. Only one created here is marked as owned,
        // and only an owned one is destroyed in TearDown.
        if (GetPersistentManager() == nullptr) {
            CreatePersistentManager();
            m_OwnsPersistentManager = true;
        }
        BuiltinResourceManager& builtin = GetBuiltinResourceManager();
        // Fills the entry table searched below, so it has to come before the lookups.
        builtin.RegisterBuiltinResources();
        for (const char* name : kDialogTextures) {
            // Matches on name and class together, so an entry of another class with the same name
            // is not taken. The std::string conversion makes this a comparison of the text and not
            // of pointers.
            auto entry = std::find_if(builtin.GetEntries().begin(), builtin.GetEntries().end(),
                                      [&](const BuiltinResourceManager::Entry& e) {
                                          return std::string(e.name) == name &&
                                                 e.classID == ClassID_Texture2D;
                                      });
            ASSERT_NE(entry, builtin.GetEntries().end()) << name;
            ::Object* texture = CreateObjectFromClassID(ClassID_Texture2D, entry->instanceID,
                                                        kMemBaseObject, kCreateObjectDefault);
            ASSERT_NE(texture, nullptr) << name;
            // Gives the object real dimensions of 24 x 16 before it is used for drawing. It was
            // created under the entry's own instance ID, which ties it to the built-in name.
            static_cast<Texture2D*>(texture)->InitTexture(24, 16, kTexFormatARGB32, 0);
            m_Textures[name] = texture;
        }
        // The built-in font the dialog's skin falls back to.
        const auto font =
            std::find_if(builtin.GetEntries().begin(), builtin.GetEntries().end(),
                         [](const BuiltinResourceManager::Entry& e) {
                             return std::string(e.name) == "Arial.ttf" && e.classID == ClassID_Font;
                         });
        ASSERT_NE(font, builtin.GetEntries().end());
        // Narrow enough for the three buttons to fit the window's width.
        m_Font = NewGridFont(font->instanceID, 6);
        // Installs m_ScreenSize as the screen module until m_Screen is reset in TearDown.
        m_Screen.emplace(PlayerScreenModuleSlot(), m_ScreenSize);
        // Both script objects are needed: one for the behaviour the GUI manager attaches, the
        // other for the GUISkin that the dialog creates by class name.
        m_DialogScript =
            CreateFerroxScript(ferrox::ClassOf<OndraEngine::UserAuthorizationDialog>());
        m_SkinScript = CreateFerroxScript(ferrox::ClassOf<OndraEngine::GUISkin>());
        ASSERT_NE(m_DialogScript, nullptr);
        ASSERT_NE(m_SkinScript, nullptr);
        // Set last, once the assertions above have passed. An assertion that fails earlier leaves
        // SetUp and the test body does not run.
        g_Reply = &m_Reply;
    }

    // Undoes the setup in dependency order: the dialog goes first, then the scripts, textures and
    // font it used, and the resource table and an owned persistent manager after them.
    void TearDown() override {
        UserAuthorizationState& state = GetUserAuthorizationState();
        state.pending = 0;
        // With pending at 0, this update removes a dialog the test left open, while its script
        // still exists.
        UpdateUserAuthorizationDialog(state);
        // Clears the remaining fields too, so the global state no longer holds a pointer to this
        // fixture's m_Reply.
        state = UserAuthorizationState();
        ReleaseGUIManager();
        CreateGUIManager();
        g_Reply = nullptr;
        DestroySingleObject(m_DialogScript);
        DestroySingleObject(m_SkinScript);
        m_Screen.reset();
        for (auto& [name, texture] : m_Textures)
            DestroySingleObject(texture);
        if (m_Font != nullptr)
            DestroySingleObject(m_Font);
        GetBuiltinResourceManager().Clear();
        if (m_OwnsPersistentManager)
            DestroyPersistentManager();
        IMGUITest::TearDown();
    }

    // Only fills in the state. The dialog appears when the GUI manager next handles an event, so a
    // test has to call Repaint before looking for it.
    void Request(int modes) {
        UserAuthorizationState& state = GetUserAuthorizationState();
        state.pending = modes;
        state.pendingOperation = &m_Reply;
        state.completeOperation = &RecordReply;
        state.granted = 0;
    }

    // Each event carries button 0 and a click count of 1; only the type and the position vary.
    void Event(int type, Vector2f mouse = Vector2f(0, 0)) {
        InputEvent event;
        event.type = type;
        event.mousePosition = mouse;
        event.button = 0;
        event.clickCount = 1;
        GetGUIManagerPtr()->DoGUIEvent(event, type == InputEvent::kRepaint ? 0 : 1);
    }
    void Repaint() {
        // Drops earlier records, so the drawing checks see exactly one repaint.
        s_Renderer.Clear();
        Event(InputEvent::kRepaint);
    }
    // Both halves use the same point, because a button reports its click on the release and only
    // if that lies inside.
    void Click(Vector2f at) {
        Event(InputEvent::kMouseDown, at);
        Event(InputEvent::kMouseUp, at);
    }

    // The dialog's script object while the request is pending.
    ferrox::Ref<OndraEngine::UserAuthorizationDialog> Dialog() {
        FerroxBehaviour* native = UpdateUserAuthorizationDialog(GetUserAuthorizationState());
        // Two cases give null: there is no dialog, or its native behaviour has no script instance
        // yet.
        if (native == nullptr || native->GetInstance() == nullptr)
            return nullptr;
        return OndraEngine::As<OndraEngine::UserAuthorizationDialog>(native->GetInstance());
    }

    // The rectangles the texture of that name was drawn at in the last Repaint, in order.
    std::vector<Rectf> DrawnAt(const char* name) {
        // The name has to be one from kDialogTextures. The map's index operator would add a null
        // entry for an unknown name, and the comparison would then be made against null.
        std::vector<Rectf> rects;
        for (const DrawnTexture& drawn : s_Renderer.textures)
            if (drawn.texture == m_Textures[name])
                rects.push_back(drawn.rect);
        return rects;
    }

    // Declared before m_Screen, so it is destroyed after it and the installed module outlives its
    // installation.
    ScreenOfSize m_ScreenSize;
    std::optional<ScopedServiceInstall<PlayerScreenModule>> m_Screen;
    FerroxScript* m_DialogScript = nullptr;
    FerroxScript* m_SkinScript = nullptr;
    // Owns the created textures by built-in name; TearDown destroys them.
    std::map<std::string, ::Object*> m_Textures;
    Reply m_Reply;
    ::Object* m_Font = nullptr;
    bool m_OwnsPersistentManager = false;
};

// The log without the errors about the built-in resources this test does not supply.
std::string DialogLog(const std::string& logged) {
    // Rebuilds the log line by line and ends each kept line with a newline, even if the last one
    // had none: "a\nb" becomes "a\nb\n". An empty log stays empty, which is what the tests compare
    // with.
    std::string kept;
    size_t start = 0;
    while (start < logged.size()) {
        const size_t end = logged.find('\n', start);
        // When no newline is left, end is npos and the length is far too large; substr cuts it at
        // the end of the string, so the last line is still read whole.
        const std::string line = logged.substr(start, end - start);
        if (line.find("could not be loaded from the resource file!") == std::string::npos)
            kept += line + "\n";
        start = end == std::string::npos ? logged.size() : end + 1;
    }
    return kept;
}

// The window's place on the screen: what the window function draws is relative to it.
constexpr float kWindowX = 320, kWindowY = 307;

// The repaint comes first, so the check covers a GUI manager that had the chance to create a
// dialog and did not.
TEST_F(AuthorizationDialogTest, NoDialogWithoutAPendingRequest) {
    Repaint();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_TRUE(s_Renderer.textures.empty());
}

TEST_F(AuthorizationDialogTest, StartCentresTheWindowAndTakesTheWarningIcon) {
    Request(kUserAuthorizationWebCam);
    Repaint();
    auto dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // (1024 / 2 - 192, 768 / 2 - 77, 385, 155); the window keeps its place.
    EXPECT_EQ(dialog->windowRect, OndraEngine::Rect(320, 307, 385, 155));
    ASSERT_NE(dialog->warningIcon, nullptr);
    EXPECT_EQ(ScriptingObjectToObject(dialog->warningIcon.Get(), ClassID_Texture2D),
              m_Textures["WarningSign.psd"]);
    // Drawing the window must not answer the request by itself.
    EXPECT_EQ(m_Reply.calls, 0);
    EXPECT_EQ(DialogLog(Logged()), "");
}

// The height of 480 would be enough, so the denial comes from the width alone. Start answers
// during the first repaint, without a click.
TEST_F(AuthorizationDialogTest, ATooSmallScreenDeniesAtOnce) {
    m_ScreenSize.width = 320;
    m_ScreenSize.height = 480;
    Request(kUserAuthorizationWebCam | kUserAuthorizationMicrophone);
    Repaint();
    EXPECT_EQ(m_Reply.calls, 1);
    EXPECT_FALSE(m_Reply.granted);
    EXPECT_EQ(GetUserAuthorizationState().pending, 0);
    // Both modes were requested, so a zero here shows that neither was granted.
    EXPECT_EQ(GetUserAuthorizationState().granted, 0);
    EXPECT_NE(
        Logged().find("Screen is to small to display authorization dialog. Authorization denied."),
        std::string::npos)
        << Logged();
    // The request is answered: the next frame has no dialog.
    Repaint();
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(AuthorizationDialogTest, TheWindowIsDrawnWithTheBuiltInSkin) {
    Request(kUserAuthorizationWebCam | kUserAuthorizationMicrophone);
    Repaint();
    // An assertion and not an expectation, because the next line indexes the first element.
    ASSERT_EQ(DrawnAt("GameSkin/window.png").size(), 1u) << Logged();
    const Rectf window = DrawnAt("GameSkin/window.png")[0];
    EXPECT_EQ(std::vector<float>({window.x, window.y, window.width, window.height}),
              std::vector<float>({320, 307, 385, 155}));
    EXPECT_EQ(DrawnAt("GameSkin/box.png").size(), 1u);
    EXPECT_EQ(DrawnAt("WarningSign.psd").size(), 1u);
    // Deny, Always Allow for this Site, Allow: left to right inside the window.
    const std::vector<Rectf> buttons = DrawnAt("GameSkin/button.png");
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_LT(buttons[0].x + buttons[0].width, buttons[1].x);
    EXPECT_LT(buttons[1].x + buttons[1].width, buttons[2].x);
    // Button rectangles are relative to the window, so they are compared with 0 and the window
    // width of 385 and not with the screen position 320.
    for (const Rectf& button : buttons) {
        EXPECT_GE(button.x, 0);
        EXPECT_LE(button.x + button.width, 385);
    }
}

TEST_F(AuthorizationDialogTest, TheMessageFollowsTheRequestedModes) {
    // A mode without a message (4 names no device) stops after the icon: neither the message
    // nor the buttons.
    const std::string title = "Ondra Web Player Authorization Request";
    const std::string buttons[] = {"Deny", "Always Allow for this Site", "Allow"};
    struct Case {
        int modes;
        const char* message;
    } cases[] = {{4, nullptr},
                 {1, "The content on this site would like to use\nyour computer's web camera. The "
                     "images\nfrom your web camera may be recorded."},
                 {2, "The content on this site would like to use\nyour computer's microphone. The "
                     "sounds\nfrom your microphone may be recorded."},
                 {3, "The content on this site would like to use your\ncomputer's web camera and "
                     "microphone.\nThese images and sounds may be recorded."}};
    for (const Case& c : cases) {
        // Overwrites the pending modes while a request is already open. The window function reads
        // the mode each time it runs, so the next repaint shows the new message.
        Request(c.modes);
        Repaint();
        // The list is in drawing order: title, message, then the buttons from left to right.
        // Comparing whole vectors also catches a text that should not be there.
        std::vector<std::string> expected{title};
        if (c.message != nullptr)
            expected.insert(expected.end(), {c.message, buttons[0], buttons[1], buttons[2]});
        std::vector<std::string> drawn;
        for (const DrawnText& text : s_Renderer.texts)
            drawn.push_back(text.text);
        EXPECT_EQ(drawn, expected) << c.modes;
        EXPECT_EQ(DrawnAt("WarningSign.psd").size(), 1u) << c.modes;
        EXPECT_EQ(DrawnAt("GameSkin/button.png").size(), c.message != nullptr ? 3u : 0u) << c.modes;
        EXPECT_EQ(DrawnAt("GameSkin/box.png").size(), 1u) << c.modes;
    }
    EXPECT_EQ(DialogLog(Logged()), "");
}

// The index counts buttons from the left: 0 denies, 1 and 2 allow. Both modes are requested, so a
// grant gives 1 + 2 = 3 and a denial 0.
TEST_F(AuthorizationDialogTest, TheButtonsAnswerTheRequest) {
    struct Case {
        int button;
        bool granted;
        int grantedModes;
    } cases[] = {{0, false, 0}, {1, true, 3}, {2, true, 3}};
    for (const Case& c : cases) {
        // Clears the count from the previous round, so the expected single call belongs to this
        // round's click.
        m_Reply = Reply();
        Request(kUserAuthorizationWebCam | kUserAuthorizationMicrophone);
        Repaint();
        const std::vector<Rectf> buttons = DrawnAt("GameSkin/button.png");
        ASSERT_EQ(buttons.size(), 3u);
        const Rectf& target = buttons[c.button];
        // Aims at the button's centre. The recorded rectangle is relative to the window while the
        // mouse position is in screen units, so the window's origin is added: a button at x 10 and
        // 40 wide is clicked at 320 + 10 + 20 = 350.
        Click(Vector2f(kWindowX + target.x + target.width / 2,
                       kWindowY + target.y + target.height / 2));
        EXPECT_EQ(m_Reply.calls, 1) << c.button;
        EXPECT_EQ(m_Reply.granted, c.granted) << c.button;
        EXPECT_EQ(GetUserAuthorizationState().granted, c.grantedModes) << c.button;
        EXPECT_EQ(GetUserAuthorizationState().pending, 0);
        // The answered dialog has to be gone before the next round makes its request, so this
        // repaint also prepares the following case.
        Repaint();
        EXPECT_EQ(Dialog(), nullptr);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
