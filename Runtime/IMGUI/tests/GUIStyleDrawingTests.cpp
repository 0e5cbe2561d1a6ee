// Style drawing and measuring, and the native label and button: rectangles, state choice,
// colours, clipping, sizes and clicks, with a recording renderer and a static grid font.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Fonts/Font.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "IMGUI/GUIContent.h"
#include "IMGUI/GUIRenderServices.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/IMGUIControls.h"
#include "IMGUI/IMGUIModule.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/LogCapture.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/Texture2D.h"

namespace {

// The arguments of one DrawTexture call. The texture is kept as a plain pointer because tests
// compare identity, not contents.
struct DrawnTexture {
    Rectf rect;
    Texture* texture;
    ColorRGBA32 color;
    int left, right, top, bottom;
};
// The entry is borrowed, not copied, so a test may read it only while the generator still exists;
// the fixture flushes the generators at shutdown.
struct DrawnText {
    Rectf rect;
    TextMeshGenerator* entry;
};

// Stands in for the real renderer and appends every texture and text call. The lists grow until a
// test clears them, so tests that draw repeatedly look at back() or clear first.
class RecordingRenderer : public NullGUIRenderServices {
public:
    void DrawTexture(const Rectf& rect, Texture& texture, ColorRGBA32 color, int left, int right,
                     int top, int bottom) override {
        textures.push_back({rect, &texture, color, left, right, top, bottom});
    }
    void DrawText(const Rectf& rect, TextMeshGenerator& entry, Font*) override {
        texts.push_back({rect, &entry});
        // The clip rectangle is global and goes back to the visible rectangle once Draw is done,
        // so it has to be read during the call.
        clipAtText = GetGUIClipRect();
    }
    std::vector<DrawnTexture> textures;
    std::vector<DrawnText> texts;
    Rectf clipAtText{0, 0, 0, 0};
};

// Sets up a world with the object model and IMGUI modules, a font with fixed widths and the
// recording renderer. Tests steer drawing by changing m_Event and the clip, focus and enabled
// fields of the global GUI state.
class GUIStyleDrawingTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &IMGUIModule()};
        // The lambda captures the fixture and installs pointers to its members, which is why
        // shutdown has to take the renderer out again.
        options.init = [this] {
            m_Font = NewGridFont();
            SetDefaultGUIFont(m_Font);
            GUIRenderServicesSlot().Install(&m_Renderer);
            CreateGUIState();
            m_State = &GetGUIState();
            // The state works on m_Event itself, so tests can edit the event in place and read
            // back a change to kUsed.
            m_State->SetCurrentEvent(&m_Event);
            m_Event.type = InputEvent::kRepaint;
            // Culling and the clip width checks below are measured against this 1000 x 1000 area.
            m_State->clip.visibleRect = Rectf(0, 0, 1000, 1000);
            m_State->clip.mouseInside = true;
        };
        options.shutdown = [] {
            GUIRenderServicesSlot().Reset();
            SetDefaultGUIFont(nullptr);
            DestroyGUIState();
            TextMeshGenerator::FlushAll();
        };
        return options;
    }

    // Each printable ASCII character advances 10, a space 5, and a line is 12 high. Text sizes can
    // therefore be worked out by hand: "abc" is 30 x 12.
    static Font* NewGridFont() {
        auto* font = static_cast<Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->SetFontSize(10);
        font->SetLineSpacingValue(12);
        for (uint32_t c = 32; c < 127; ++c)
            font->AddCharacterInfo(c, Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 8, 8, -10),
                                   c == ' ' ? 5.0f : 10.0f, false, 10, 0);
        return font;
    }
    static Texture2D* NewTexture(int w, int h) {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->InitTexture(w, h, kTexFormatAlpha8, 0, 1);
        return texture;
    }
    // The image travels as an instance ID, with 0 for no image, so the style has to look the
    // texture up by that ID.
    static GUIContent Content(const char* text, Texture* image = nullptr, const char* tip = "") {
        GUIContent c;
        c.text = UTF16String::FromUTF8(text);
        c.tooltip = UTF16String::FromUTF8(tip);
        c.image = image != nullptr ? image->GetInstanceID() : 0;
        return c;
    }

    Font* m_Font = nullptr;
    RecordingRenderer m_Renderer;
    GUIState* m_State = nullptr;
    InputEvent m_Event;
};

} // namespace

TEST_F(GUIStyleDrawingTest, ContentRectsScaleImagesAndPlaceText) {
    const ContentRects left = CalcContentRects(Rectf(0, 0, 200, 40), Vector2f(64, 64),
                                               Vector2f(30, 12), kImageLeft, 0, Vector2f(0, 0));
    // The 64 x 64 image is too tall for the 40 high rectangle and is shrunk in proportion to 40 x
    // 40.
    EXPECT_EQ(left.image.width, 40);
    EXPECT_EQ(left.image.height, 40);
    // Image width 40 plus a gap of 1 before the text.
    EXPECT_EQ(left.text.x - left.image.x, 41);
    EXPECT_EQ(left.text.y, 14); // (40 - 12) / 2, not rounded
    // Alignment counts row by row from upper left (0) to lower right (8). For the image above the
    // text, the block is 30 + 12 = 42 high, so it starts at 10 + (100 - 42) / 2 = 39 and the text
    // follows at 69. Alignment 99 acts like upper left, and the unknown image position 7 gives two
    // empty rectangles.
    struct Case {
        int position, alignment;
        Rectf image, text;
    } cases[] = {
        {kImageAbove, 4, Rectf(85, 39, 30, 30), Rectf(80, 69, 40, 12)},
        {kImageOnly, 8, Rectf(170, 80, 30, 30), Rectf(0, 0, 0, 0)},
        {kTextOnly, 2, Rectf(0, 0, 0, 0), Rectf(160, 10, 40, 12)},
        {kTextOnly, 99, Rectf(0, 0, 0, 0), Rectf(0, 10, 40, 12)},
        {7, 0, Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        const ContentRects r =
            CalcContentRects(Rectf(0, 10, 200, 100), Vector2f(30, 30), Vector2f(40, 12), c.position,
                             c.alignment, Vector2f(0, 0));
        EXPECT_EQ(r.image.x, c.image.x) << c.position << "/" << c.alignment;
        EXPECT_EQ(r.image.y, c.image.y) << c.position << "/" << c.alignment;
        EXPECT_EQ(r.image.width, c.image.width) << c.position << "/" << c.alignment;
        EXPECT_EQ(r.text.x, c.text.x) << c.position << "/" << c.alignment;
        EXPECT_EQ(r.text.y, c.text.y) << c.position << "/" << c.alignment;
        EXPECT_EQ(r.text.width, c.text.width) << c.position << "/" << c.alignment;
    }
}

TEST_F(GUIStyleDrawingTest, DrawSnapsFixesOverflowsAndCullsVertically) {
    GUIStyle style;
    style.m_Normal.m_Background = PPtr<Texture2D>(NewTexture(8, 8));
    style.m_Border = RectOffset{1, 2, 3, 4};
    style.m_Overflow = RectOffset{1, 1, 2, 2};
    const GUIContent empty = Content("");
    style.Draw(*m_State, Rectf(10.4f, 20.6f, 50.2f, 10), empty, false, false, false, false);
    ASSERT_EQ(m_Renderer.textures.size(), 1u);
    const DrawnTexture& d = m_Renderer.textures[0];
    // The edges are rounded, not the size: left 10.4 to 10 and right 60.6 to 61 give a width of
    // 51. The overflow of 1 on both sides then makes x = 9 and width = 53.
    EXPECT_EQ(d.rect.x, 9);
    EXPECT_EQ(d.rect.y, 19);
    EXPECT_EQ(d.rect.width, 53);
    // Top 20.6 and bottom 30.6 round to 21 and 31; an overflow of 2 above and below turns the
    // height of 10 into 14 and y into 19.
    EXPECT_EQ(d.rect.height, 14);
    // The border goes to the renderer unchanged, in the order left, right, top, bottom.
    EXPECT_EQ(d.left, 1);
    EXPECT_EQ(d.bottom, 4);
    EXPECT_EQ(d.color, ColorRGBA32(255, 255, 255, 255));
    style.m_FixedWidth = 100;
    style.Draw(*m_State, Rectf(-500, 0, 5, 5), empty, false, false, false, false); // left: drawn
    // The fixed width replaces the 5 passed in before the overflow is added: 100 + 1 + 1. The
    // rectangle ends far left of the visible area and is drawn all the same.
    EXPECT_EQ(m_Renderer.textures.back().rect.width, 102);
    style.Draw(*m_State, Rectf(0, -50, 5, 5), empty, false, false, false, false); // above: culled
    // The count stays at 2 because the last rectangle, even with its overflow, ends above y = 0.
    EXPECT_EQ(m_Renderer.textures.size(), 2u);
}

TEST_F(GUIStyleDrawingTest, StateChoiceFollowsBackgrounds) {
    Texture2D* bg = NewTexture(4, 4);
    GUIStyle style;
    style.m_Normal.m_TextColor = ColorRGBAf{1, 0, 0, 1};
    style.m_OnNormal.m_Background = PPtr<Texture2D>(bg);
    style.m_Active.m_Background = PPtr<Texture2D>(bg);
    // A state is chosen only if its background allows it. Hover without a background falls back to
    // normal, and focus without a focused background uses hover. Active needs the pointer over the
    // control as well, and a disabled GUI ignores hover, active and focus but still honours "on".
    struct Case {
        bool hoverBg, focusBg, enabled, isHover, isActive, on, focus;
        GUIStyleState* expected;
    } cases[] = {
        {false, false, true, true, false, false, false, &style.m_Normal},
        {true, false, true, true, false, false, false, &style.m_Hover},
        {true, false, true, false, false, false, true, &style.m_Hover},
        {true, true, true, false, false, false, true, &style.m_Focused},
        {true, false, true, true, true, false, false, &style.m_Active},
        {true, false, true, false, true, false, false, &style.m_Normal},
        {false, false, false, false, false, true, false, &style.m_OnNormal},
        {true, true, false, true, true, false, true, &style.m_Normal},
    };
    for (const Case& c : cases) {
        style.m_Hover.m_Background = PPtr<Texture2D>(c.hoverBg ? bg : nullptr);
        style.m_Focused.m_Background = PPtr<Texture2D>(c.focusBg ? bg : nullptr);
        m_State->enabled = c.enabled;
        // Comparing addresses tells the states apart even though several of them share the same
        // texture.
        EXPECT_EQ(&style.GetStyleState(*m_State, c.isHover, c.isActive, c.on, c.focus), c.expected)
            << c.hoverBg << c.focusBg << c.enabled << c.isHover << c.isActive << c.on << c.focus;
    }
}

// The flags come from the pointer, the clip area, the hot and keyboard controls; each state has
// its own background, so the drawn texture tells which state was chosen.
TEST_F(GUIStyleDrawingTest, DrawWithStateDerivesFlagsAndTooltips) {
    // One texture per state, since the renderer sees only the texture and not the state it came
    // from.
    Texture2D* normal = NewTexture(4, 4);
    Texture2D* hover = NewTexture(4, 4);
    Texture2D* active = NewTexture(4, 4);
    Texture2D* focused = NewTexture(4, 4);
    GUIStyle style;
    style.m_Normal.m_Background = PPtr<Texture2D>(normal);
    style.m_Hover.m_Background = PPtr<Texture2D>(hover);
    style.m_Active.m_Background = PPtr<Texture2D>(active);
    style.m_Focused.m_Background = PPtr<Texture2D>(focused);
    const GUIContent content = Content("x", nullptr, "tip");
    const Rectf rect(10, 10, 50, 20);
    constexpr int32_t kID = 5;
    // The last three fields are side effects, and they do not simply follow the drawn state. With
    // another control hot, the normal state is drawn, yet the mouse is still owned and the tooltip
    // set. A hot control shows its tooltip even with the pointer away. A disabled one keeps the
    // hover tooltip but loses the focus tooltip.
    struct Case {
        const char* what;
        Vector2f mouse;
        bool clipInside, enabled, focusShown;
        int32_t hot, keyboard;
        Texture2D* expected;
        bool ownsMouse, hoverTip, focusTip;
    } cases[] = {
        {"over, nothing hot", {20, 15}, true, true, true, 0, 0, hover, true, true, false},
        {"over, outside the clip area",
         {20, 15},
         false,
         true,
         true,
         0,
         0,
         normal,
         false,
         false,
         false},
        {"over and hot", {20, 15}, true, true, true, kID, 0, active, true, true, false},
        {"over, another control hot", {20, 15}, true, true, true, 9, 0, normal, true, true, false},
        {"hot, pointer away", {200, 200}, true, true, true, kID, 0, normal, false, true, false},
        {"hot, over but clipped", {20, 15}, false, true, true, kID, 0, normal, false, true, false},
        {"right edge is outside", {60, 15}, true, true, true, 0, 0, normal, false, false, false},
        {"keyboard focus", {200, 200}, true, true, true, 0, kID, focused, false, false, true},
        {"focus not shown", {200, 200}, true, true, false, 0, kID, normal, false, false, false},
        {"disabled, over and hot",
         {20, 15},
         true,
         false,
         true,
         kID,
         kID,
         normal,
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        m_Event.mousePosition = c.mouse;
        m_State->clip.mouseInside = c.clipInside;
        m_State->enabled = c.enabled;
        m_State->focusShown = c.focusShown;
        m_State->shared->hotControl = c.hot;
        m_State->keyboardControl = c.keyboard;
        // DrawWithState may set this flag and the two tooltips, so all three are cleared for each
        // case; otherwise a true from one case would leak into the next.
        m_State->guiOwnsMouse = false;
        m_State->hoverTooltip.reset();
        m_State->focusTooltip.reset();
        m_Renderer.textures.clear();
        style.DrawWithState(*m_State, rect, content, kID, false);
        // Exactly one texture is required before the next line indexes the list.
        ASSERT_EQ(m_Renderer.textures.size(), 1u) << c.what;
        EXPECT_EQ(m_Renderer.textures[0].texture, c.expected) << c.what;
        EXPECT_EQ(m_State->guiOwnsMouse, c.ownsMouse) << c.what;
        EXPECT_EQ(m_State->hoverTooltip != nullptr, c.hoverTip) << c.what;
        EXPECT_EQ(m_State->focusTooltip != nullptr, c.focusTip) << c.what;
    }
    m_State->shared->hotControl = 0;
    m_State->keyboardControl = 0;
    m_State->enabled = true;
}

TEST_F(GUIStyleDrawingTest, DisabledGUIHalvesAlpha) {
    GUIStyle style;
    style.m_Normal.m_Background = PPtr<Texture2D>(NewTexture(4, 4));
    style.m_Normal.m_TextColor = ColorRGBAf{1, 1, 1, 1};
    m_State->enabled = false;
    style.Draw(*m_State, Rectf(0, 0, 100, 20), Content("ab"), false, false, false, false);
    ASSERT_EQ(m_Renderer.textures.size(), 1u);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(m_Renderer.textures[0].color.a, 128);
    ASSERT_EQ(m_Renderer.texts.size(), 1u);
    const TextMeshGenerator* entry = m_Renderer.texts[0].entry;
    // Two characters of 10 each: a disabled GUI changes the colour, not the layout.
    EXPECT_EQ(entry->GetRect().width, 20);
}

TEST_F(GUIStyleDrawingTest, TextClippingCutsAtTheContentRectangle) {
    GUIStyle style;
    style.m_TextClipping = 1;
    style.m_Padding = RectOffset{5, 5, 0, 0};
    style.Draw(*m_State, Rectf(0, 0, 40, 20), Content("abcdef"), false, false, false, false);
    // Padding leaves a content rectangle from 5 to 35. The text is 6 x 10 = 60 wide and does not
    // fit in 30, so the clip rectangle is narrowed to the content.
    EXPECT_EQ(m_Renderer.clipAtText.x, 5);
    EXPECT_EQ(m_Renderer.clipAtText.width, 30);
    EXPECT_EQ(GetGUIClipRect().width, 1000); // back to the visible rectangle
    // Here 20 of text fits in 390 of content, and the clip rectangle is left alone even though
    // clipping is on.
    style.Draw(*m_State, Rectf(0, 0, 400, 20), Content("ab"), false, false, false, false);
    EXPECT_EQ(m_Renderer.clipAtText.width, 1000); // fits: the visible rectangle
}

TEST_F(GUIStyleDrawingTest, ClipMatrixMapsTheRectangleOntoTheInnerTexels) {
    SetGUIClipRect(Rectf(10, 20, 100, 50));
    const Matrix4x4f& m = GetGUIClipMatrix();
    // The left edge, x = 10, maps to 1/16 and the right edge, x = 110, to 15/16. That makes the
    // scale 0.875 / 100 = 0.00875 and the offset 0.0625 - 0.0875 = -0.025.
    EXPECT_FLOAT_EQ(m.Get(0, 0) * 10 + m.Get(0, 3), 0.0625f);
    EXPECT_FLOAT_EQ(m.Get(0, 0) * 110 + m.Get(0, 3), 0.9375f);
    EXPECT_FLOAT_EQ(m.Get(1, 1) * 70 + m.Get(1, 3), 0.9375f);
    SetGUIClipRect(Rectf(0, 0, 0, 10));
    // A zero width is not special-cased: the scale becomes infinite, and code using the matrix has
    // to expect that.
    EXPECT_TRUE(std::isinf(GetGUIClipMatrix().Get(0, 0)));
}

TEST_F(GUIStyleDrawingTest, Measuring) {
    Texture2D* image = NewTexture(64, 32);
    GUIStyle style;
    style.m_Padding = RectOffset{2, 3, 4, 5};
    // Padding adds 2 + 3 = 5 to the width and 4 + 5 = 9 to the height. Empty text still counts as
    // one line, 12 + 9 = 21, unless only the image is shown. Image left gives 64 + 30 + 5 = 99,
    // without the gap of 1 that placing the content adds; image above gives the wider of the two,
    // 64 + 5 = 69, and 32 + 12 + 9 = 53.
    struct Case {
        const char* text;
        Texture* image;
        int position;
        float w, h;
    } cases[] = {
        {"abc", nullptr, kImageLeft, 35, 21}, {"", nullptr, kImageLeft, 5, 21},
        {"", nullptr, kImageOnly, 5, 9},      {"abc", image, kImageLeft, 99, 41},
        {"abc", image, kImageAbove, 69, 53},  {"abc", image, kTextOnly, 35, 21},
    };
    for (const Case& c : cases) {
        style.m_ImagePosition = c.position;
        const Vector2f size = style.CalcSize(Content(c.text, c.image));
        EXPECT_EQ(size.x, c.w) << c.text << " " << c.position;
        EXPECT_EQ(size.y, c.h) << c.text << " " << c.position;
    }
    style.m_ImagePosition = kImageLeft;
    // A fixed size replaces the measured one on its own axis, padding included; the other axis is
    // still measured.
    style.m_FixedWidth = 100;
    EXPECT_EQ(style.CalcSize(Content("abc")).x, 100);
    EXPECT_EQ(style.CalcSize(Content("abc")).y, 21);
    style.m_FixedHeight = 7;
    EXPECT_EQ(style.CalcSize(Content("abc")).y, 7);
    // Zero means not fixed, so the wrapping checks below measure real widths again.
    style.m_FixedWidth = style.m_FixedHeight = 0;

    style.m_WordWrap = true;
    float minWidth = 0, maxWidth = 0;
    style.CalcMinMaxWidth(Content("aaaaaaaaaaaaaaaaaaaa"), minWidth, maxWidth);
    EXPECT_EQ(minWidth, 37);
    // The width of the text on a single line: 20 x 10 + 5 of padding.
    EXPECT_EQ(maxWidth, 205);
    // Wrapped at width minus padding: 40 - 5 fits three characters a line.
    EXPECT_EQ(style.CalcHeight(Content("aaaaaaa"), 40), 36 + 9);
    // Font line spacing without padding; the wrapped height above is three of these lines plus 9.
    EXPECT_EQ(style.GetLineHeight(), 12);
}

TEST_F(GUIStyleDrawingTest, CursorPositionInsideThePadding) {
    GUIStyle style;
    style.m_Padding = RectOffset{5, 5, 3, 3};
    style.m_ContentOffset = Vector2f(1, 0);
    const Vector2f p = style.GetCursorPixelPosition(Rectf(100, 50, 80, 30), Content("abc"), 2);
    // Rectangle left, padding, two characters of 10, then the content offset: 126.
    EXPECT_EQ(p.x, 100 + 5 + 20 + 1);
    EXPECT_EQ(p.y, 53);
}

TEST_F(GUIStyleDrawingTest, ButtonClicks) {
    GUIStyle style;
    const Rectf rect(10, 10, 50, 20);
    const GUIContent content = Content("OK");
    GUIKeyboardState ks;
    // Feeds one event through a complete pass. All steps share ks, so the button gets the same ID
    // each time and a press can be matched with a later release.
    auto Step = [&](int type, Vector2f at, uint16_t character = 0) {
        m_Event.type = type;
        m_Event.mousePosition = at;
        m_Event.character = character;
        m_State->SetObjectGUIState(&ks);
        const bool clicked = IMGUI::DoButton(*m_State, rect, content, style);
        m_State->EndOnGUI();
        return clicked;
    };
    const Vector2f inside(20, 15), outside(200, 200);
    EXPECT_FALSE(Step(InputEvent::kMouseDown, inside));
    EXPECT_EQ(m_Event.type, InputEvent::kUsed);
    // The button is the only control, so its ID is the first entry.
    const int32_t id = ks.ids.at(0).id;
    // The press makes the button hot; this is what the release checks, and the click is reported
    // only then.
    EXPECT_EQ(m_State->shared->hotControl, id);
    m_State->changed = false;
    EXPECT_TRUE(Step(InputEvent::kMouseUp, inside));
    EXPECT_EQ(m_Event.type, InputEvent::kUsed);
    EXPECT_EQ(m_State->shared->hotControl, 0);
    EXPECT_TRUE(m_State->changed);
    // Press inside, release outside: no click, the release is still used.
    m_State->changed = false;
    Step(InputEvent::kMouseDown, inside);
    // The event does not update the clip state here, so the test has to move the pointer out of
    // the clip area by hand.
    m_State->clip.mouseInside = false;
    EXPECT_FALSE(Step(InputEvent::kMouseUp, outside));
    EXPECT_EQ(m_Event.type, InputEvent::kUsed);
    EXPECT_EQ(m_State->shared->hotControl, 0);
    EXPECT_FALSE(m_State->changed);
    // A release inside without a press on this button does nothing.
    m_State->clip.mouseInside = true;
    // The release before already cleared the hot control, so this one is neither a click nor used.
    EXPECT_FALSE(Step(InputEvent::kMouseUp, inside));
    EXPECT_EQ(m_Event.type, InputEvent::kMouseUp);
    EXPECT_FALSE(m_State->changed);
    m_State->clip.mouseInside = true;
    // A press outside changes nothing.
    EXPECT_FALSE(Step(InputEvent::kMouseDown, outside));
    EXPECT_EQ(m_Event.type, InputEvent::kMouseDown);
    // Space clicks only with keyboard focus; Return never.
    EXPECT_FALSE(Step(InputEvent::kKeyDown, inside, 32));
    // The steps before ran without keyboard focus, so Space was ignored there. The ID from the
    // first press is still valid.
    m_State->keyboardControl = id;
    EXPECT_FALSE(Step(InputEvent::kKeyDown, inside, 13));
    EXPECT_TRUE(Step(InputEvent::kKeyDown, inside, 32));
    EXPECT_EQ(ks.ids.size(), 1u);
}

TEST_F(GUIStyleDrawingTest, LabelTooltipsAndNullContent) {
    GUIStyle style;
    const GUIContent tip = Content("label", nullptr, "help");
    m_Event.mousePosition = Vector2f(5, 5);
    IMGUI::DoLabel(*m_State, Rectf(0, 0, 50, 20), tip, style);
    ASSERT_NE(m_State->hoverTooltip, nullptr);
    EXPECT_TRUE(*m_State->hoverTooltip == UTF16String::FromUTF8("help"));
    m_State->hoverTooltip.reset();
    // The pointer at (5, 5) is still over the label, but the visible area now starts at (10, 10),
    // so no tooltip may be set.
    m_State->clip.visibleRect = Rectf(10, 10, 100, 100);
    IMGUI::DoLabel(*m_State, Rectf(0, 0, 50, 20), tip, style);
    EXPECT_EQ(m_State->hoverTooltip, nullptr);
    // The capture has to exist before the call that logs the error.
    EngineLogCapture log;
    const GUIContent& none = GUIContent::TempFromScripting(nullptr, 0, nullptr, 0, 0, true);
    EXPECT_EQ(log.CountExact("GUIContent is null. Use GUIContent.none."), 1);
    EXPECT_TRUE(none.text.Empty());
    const uint16_t chars[] = {'h', 'i'};
    const GUIContent& borrowed = GUIContent::TempFromScripting(chars, 2, nullptr, 0, 12345, false);
    // The text points straight at the caller's array, so that array must outlive every use of the
    // content.
    EXPECT_EQ(borrowed.text.Data(), chars);
    EXPECT_EQ(borrowed.image, 0); // nothing behind that ID
}
