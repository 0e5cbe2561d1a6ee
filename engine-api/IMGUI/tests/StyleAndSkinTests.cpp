// Script-side GUI styles and skins: wrappers over the native style, lookups, the error style.
#include "IMGUITest.h"

#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptFields/ScriptFieldCommands.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIContent.h"
#include "IMGUI/GUIStyle.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Textures/Texture2D.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "ferrox/runtime/Array.h"

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;

namespace {
::GUIStyle& Native(const ferrox::Ref<OndraEngine::GUIStyle>& style) {
    // There is no null check, so use this only on styles whose constructor has run. The reference
    // points at the native record itself: writes through it bypass the script-side setters and are
    // seen by the script wrapper at once.
    return *static_cast<::GUIStyle*>(style->m_Ptr);
}
ferrox::Ref<GUISkin> NewSkin() {
    return ScriptableObject::CreateInstance<GUISkin>();
}
} // namespace

using GUIStyleTest = IMGUITest;
using GUISkinTest = IMGUITest;

TEST_F(GUIStyleTest, StateWrappersAreCachedAndPointIntoTheirStyle) {
    auto style = OndraEngine::GUIStyle::New();
    auto normal = style->get_normal();
    // The getter hands back the same wrapper each time, so object identity can be compared and
    // edits made through an earlier reference stay visible.
    EXPECT_EQ(normal.Get(), style->get_normal().Get());
    auto copy = OndraEngine::GUIStyle::New(style.Get());
    EXPECT_NE(copy->get_hover().Get(), style->get_hover().Get());
    // m_Ptr points at a record inside the owning native style, so two styles can't share one even
    // when the second was copied from the first.
    EXPECT_NE(copy->get_hover()->m_Ptr, style->get_hover()->m_Ptr);

    // The copy was taken before this write. Its green stays at the default 0, which shows that the
    // native data was duplicated and not shared.
    normal->set_textColor(Color(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(Native(style).m_Normal.m_TextColor.g, 0.5f);
    EXPECT_EQ(Native(copy).m_Normal.m_TextColor.g, 0.0f);

    // A standalone state changes no style.
    auto standalone = ferrox::New<OndraEngine::GUIStyleState>();
    // ferrox::New only allocates the object. Ctor gives the state its native record, and without
    // it the setter below would raise GetRef.
    standalone->Ctor();
    standalone->set_textColor(Color(1, 1, 1, 1));
    EXPECT_EQ(Native(style).m_Normal.m_TextColor.g, 0.5f);
    // A null source style together with a native record marks a state that owns its record. A
    // wrapper fetched from a style has its source set instead.
    EXPECT_EQ(standalone->m_SourceStyle, nullptr);
}

TEST_F(GUIStyleTest, DroppingABorrowedStateFreesNothing) {
    auto style = OndraEngine::GUIStyle::New();
    style->get_onActive()->set_textColor(Color(0, 1, 0, 1));
    style->m_OnActive = nullptr; // the only reference to the wrapper goes
    EXPECT_EQ(Native(style).m_OnActive.m_TextColor.g, 1.0f);
    // The getter builds a fresh wrapper after the cached one was dropped, and it must find the
    // same record inside the style, colour included.
    EXPECT_EQ(style->get_onActive()->m_Ptr, &Native(style).m_OnActive);
}

// A cycle collection clears the fields of its garbage before the finalisers run, so a state
// wrapper of a style's record meets its finaliser with no source style: it still frees nothing
// of the style's, while a standalone state frees its own record.
TEST_F(GUIStyleTest, AStateWrapperWithoutItsStyleFreesNothingOfTheStyle) {
    auto style = OndraEngine::GUIStyle::New();
    auto normal = style->get_normal();
    normal->set_textColor(Color(1, 0, 0, 1));
    normal->m_SourceStyle = nullptr; // as the collector leaves it
    // Cleanup is called directly, so the result doesn't depend on when the collector would run the
    // finaliser.
    normal->Cleanup();
    // The pointer is left as it was: with no source style to consult, the wrapper must still
    // recognise that the record isn't its own to free.
    EXPECT_EQ(normal->m_Ptr, &Native(style).m_Normal);
    EXPECT_EQ(Native(style).m_Normal.m_TextColor.r, 1.0f);
    auto standalone = ferrox::New<OndraEngine::GUIStyleState>();
    standalone->Ctor();
    standalone->Cleanup();
    // A freed record is also forgotten, so a second Cleanup would have nothing left to free.
    EXPECT_EQ(standalone->m_Ptr, nullptr);
    // The record lies in the middle of the style's memory, so handing it to the allocator would
    // have logged this message.
    EXPECT_EQ(log->Count("no allocator owns"), 0);
}

TEST_F(GUIStyleTest, OffsetsUseTheNativeOrder) {
    auto style = OndraEngine::GUIStyle::New();
    // The three values differ, so an accessor that returned the wrong record would put its number
    // in the wrong native field and fail one of the checks below.
    style->get_margin()->set_left(3);
    style->get_padding()->set_left(5);
    style->get_border()->set_bottom(7);
    EXPECT_EQ(Native(style).m_Margin.m_Left, 3);
    EXPECT_EQ(Native(style).m_Padding.m_Left, 5);
    EXPECT_EQ(Native(style).m_Border.m_Bottom, 7);
    // Offset wrappers are cached like state wrappers: two calls give the same object.
    EXPECT_EQ(style->get_margin().Get(), style->get_margin().Get());
}

TEST_F(GUIStyleTest, PointerLookupsCheckTheirIndex) {
    auto style = OndraEngine::GUIStyle::New();
    // There are eight states, so 8 is the first index past the end. With 1 << 30, an unchecked
    // index multiplied by the record size could wrap in 32-bit arithmetic and land back inside the
    // style.
    for (int bad : {-1, 8, 1 << 30})
        EXPECT_EQ(Raised([&] { style->GetStyleStatePtr(bad); }),
                  "System.IndexOutOfRangeException: Index was outside the bounds of the array.")
            << bad;
    // Four offsets exist, so 3 is the last valid index and 4 the first bad one.
    for (int bad : {-1, 4})
        EXPECT_EQ(Raised([&] { style->GetRectOffsetPtr(bad); }),
                  "System.IndexOutOfRangeException: Index was outside the bounds of the array.")
            << bad;
    // The last valid index of both lookups must reach the last record, which fixes the end of the
    // order as well as the limit.
    EXPECT_EQ(style->GetRectOffsetPtr(3), &Native(style).m_Overflow);
    EXPECT_EQ(style->GetStyleStatePtr(7), &Native(style).m_OnFocused);
}

TEST_F(GUIStyleTest, PropertiesReachTheNativeStyle) {
    auto style = OndraEngine::GUIStyle::New();
    style->set_name(S("box").Get());
    style->set_wordWrap(true);
    style->set_stretchHeight(true);
    style->set_stretchWidth(false);
    style->set_fontSize(17);
    style->set_richText(false);
    style->set_alignment(TextAnchor::LowerRight);
    style->set_contentOffset(Vector2(2, 3));
    EXPECT_EQ(Native(style).m_Name, "box");
    EXPECT_TRUE(style->get_wordWrap());
    EXPECT_TRUE(style->get_stretchHeight());
    EXPECT_FALSE(style->get_stretchWidth());
    EXPECT_EQ(Native(style).m_FontSize, 17);
    EXPECT_FALSE(Native(style).m_RichText);
    // TextAnchor counts row by row from the upper left, three to a row, so the lower right is 2 *
    // 3 + 2 = 8.
    EXPECT_EQ(Native(style).m_Alignment, 8);
    EXPECT_EQ(Native(style).m_ContentOffset.y, 3.0f);
    EXPECT_EQ(Text(style->ToString()), "GUIStyle 'box'");
    // A style that was never named prints empty quotes; its name isn't treated as a missing
    // reference.
    EXPECT_EQ(Text(OndraEngine::GUIStyle::New()->ToString()), "GUIStyle ''");
}

// The first row meets every condition, and each later row breaks exactly one: no wrapping, a fixed
// height, or an image without text. A fixed height of 0 counts as none.
TEST_F(GUIStyleTest, HeightDependsOnWidthOnlyForWrappedTextWithoutFixedHeight) {
    struct Case {
        bool wrap;
        float fixedHeight;
        int imagePosition;
        bool expected;
    } cases[] = {{true, 0, kImageLeft, true},
                 {false, 0, kImageLeft, false},
                 {true, 20, kImageLeft, false},
                 {true, 0, kImageOnly, false}};
    for (const Case& c : cases) {
        auto style = OndraEngine::GUIStyle::New();
        style->set_wordWrap(c.wrap);
        // Written straight to the native style, so the getter has to consult the native values for
        // its answer.
        Native(style).m_FixedHeight = c.fixedHeight;
        Native(style).m_ImagePosition = c.imagePosition;
        EXPECT_EQ(style->get_isHeightDependantOnWidth(), c.expected);
    }
}

TEST_F(GUIStyleTest, LineHeightIsTheFontsRounded) {
    auto style = OndraEngine::GUIStyle::New();
    EXPECT_EQ(style->get_lineHeight(), std::round(Native(style).GetLineHeight()));

    // Halves go away from zero.
    ::Font* font = NewGridFont();
    // Native references are held as instance IDs, so the font must stay alive for as long as the
    // style is measured with it.
    Native(style).m_Font.SetInstanceID(font->GetInstanceID());
    // 12.5 and 14.5 are the telling rows: rounding halves to even would give 12 and 14, where 13
    // and 15 are expected. 13.5 gives 14 under either rule.
    const struct {
        float spacing;
        float expected;
    } cases[] = {{12.5f, 13}, {13.5f, 14}, {14.5f, 15}, {13.4f, 13}, {13.6f, 14}, {0, 0}};
    for (const auto& c : cases) {
        font->SetLineSpacingValue(c.spacing);
        // The style stays the same while the font's spacing changes, so the line height must be
        // worked out anew on each call and not remembered.
        EXPECT_EQ(style->get_lineHeight(), c.expected) << c.spacing;
    }
    DestroySingleObject(font);
}

// What a loaded style refers to natively becomes script references, state by state.
TEST_F(GUIStyleTest, ObjectReferencesFollowTheNativeStyle) {
    ::Font* font = NewGridFont();
    auto* texture = static_cast<::Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->InitTexture(4, 4, kTexFormatARGB32, 0);
    auto style = OndraEngine::GUIStyle::New();
    auto hover = style->get_hover(); // made before the native references are set
    Native(style).m_Font.SetInstanceID(font->GetInstanceID());
    Native(style).m_Hover.m_Background.SetInstanceID(texture->GetInstanceID());
    Native(style).m_OnFocused.m_Background.SetInstanceID(texture->GetInstanceID());
    // Setting the native reference alone doesn't reach the script side. The wrapper keeps its own
    // background reference until CreateObjectReferences runs.
    EXPECT_EQ(hover->get_background(), nullptr);

    // Fills in the font and the state backgrounds from the native IDs. It must update wrappers
    // that already exist, such as hover, as well as states first fetched afterwards, such as
    // onFocused.
    style->CreateObjectReferences();
    // The wrapper looked up for a native object is the very one the style must hold, so the checks
    // compare addresses and not contents.
    System::Object* fontWrapper = GetScriptingWrapperForObject(font);
    System::Object* textureWrapper = GetScriptingWrapperForObject(texture);
    EXPECT_EQ(static_cast<System::Object*>(style->m_FontInternal.Get()), fontWrapper);
    EXPECT_EQ(static_cast<System::Object*>(hover->get_background().Get()), textureWrapper);
    EXPECT_EQ(static_cast<System::Object*>(style->get_onFocused()->get_background().Get()),
              textureWrapper);
    EXPECT_EQ(style->get_normal()->get_background(), nullptr);

    // Setting a background writes the native reference and the script one.
    hover->set_background(nullptr);
    // Instance ID 0 stands for no object.
    EXPECT_EQ(Native(style).m_Hover.m_Background.GetInstanceID(), 0);
    EXPECT_EQ(hover->get_background(), nullptr);
    style->get_normal()->set_background(As<OndraEngine::Texture2D>(textureWrapper).Get());
    EXPECT_EQ(Native(style).m_Normal.m_Background.GetInstanceID(), texture->GetInstanceID());

    // The test created these native objects, so it destroys them itself, after the last line that
    // resolves their IDs.
    DestroySingleObject(texture);
    DestroySingleObject(font);
}

TEST_F(GUIStyleTest, MeasuresThroughTheNativeStyle) {
    auto style = OndraEngine::GUIStyle::New();
    style->get_padding()->set_left(4);
    auto content = OndraEngine::GUIContent::New(S("abc").Get());
    const Vector2 size = style->CalcSize(content.Get());
    // The expected size comes from the same native style, so the padding counts on both sides.
    // What is being tested is that the script content reaches the native measurement unchanged.
    const Vector2f native = Native(style).CalcSize(::GUIContent::TempFromScripting(
        reinterpret_cast<const uint16_t*>(u"abc"), 3, nullptr, 0, 0, false));
    EXPECT_EQ(size.x, native.x);
    EXPECT_EQ(size.y, native.y);
    // Three characters of the grid font at 10 pixels each, plus 4 of left padding, make at least
    // 34.
    EXPECT_GT(size.x, 30.0f);
    float minWidth = -1, maxWidth = -1;
    style->CalcMinMaxWidth(content.Get(), &minWidth, &maxWidth);
    EXPECT_GE(maxWidth, minWidth);
    EXPECT_GT(style->CalcHeight(content.Get(), 100), 0.0f);
    const Vector2 cursor = style->GetCursorPixelPosition(Rect(0, 0, 200, 20), content.Get(), 2);
    // Index 2 lies after "ab", so the cursor must be to the right of the 4 pixel padding.
    EXPECT_GT(cursor.x, 4.0f);
}

TEST_F(GUIStyleTest, DrawWithNullContentLogsAndDrawsNothing) {
    auto style = OndraEngine::GUIStyle::New();
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       // Null content is reported in the log and not raised: the pass still
                       // returns an empty string, and the next call runs.
                       style->Draw(Rect(0, 0, 10, 10), nullptr, 5);
                       // This overload takes no content at all, which is not the same as null
                       // content. It must log nothing, so the log holds a single line.
                       style->Draw(Rect(0, 0, 10, 10), false, false, false, false);
                   }),
              "");
    EXPECT_EQ(Logged(), "Style.Draw may not be called with GUIContent that is null.\n");
}

TEST_F(GUIStyleTest, DrawsItsTextOnRepaint) {
    auto style = OndraEngine::GUIStyle::New();
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       style->Draw(Rect(5, 6, 100, 20),
                                   OndraEngine::GUIContent::New(S("hi").Get()).Get(), 3);
                   }),
              "");
    // Exactly one text is drawn for the one Draw call.
    ASSERT_EQ(s_Renderer.texts.size(), 1u);
}

TEST_F(GUIStyleTest, AHandleWithoutNativeStyleRaisesGetRef) {
    // With no constructor run there is no native style behind the handle. Property reads,
    // measuring and copying must turn that into a script exception and not dereference a null
    // pointer.
    auto bare = ferrox::New<OndraEngine::GUIStyle>(); // constructor never ran
    EXPECT_EQ(Raised([&] { bare->get_name(); }), "System.NullReferenceException: GetRef");
    EXPECT_EQ(Raised([&] { bare->CalcSize(OndraEngine::GUIContent::get_none().Get()); }),
              "System.NullReferenceException: GetRef");
    // Here the new style is sound and the source is the bare one: copying needs the source's
    // native style.
    EXPECT_EQ(Raised([&] { OndraEngine::GUIStyle::New(bare.Get()); }),
              "System.NullReferenceException: GetRef");
    auto state = ferrox::New<OndraEngine::GUIStyleState>();
    EXPECT_EQ(Raised([&] { state->set_textColor(Color(1, 1, 1, 1)); }),
              "System.NullReferenceException: GetRef");
}

TEST_F(GUIStyleTest, NameConversionWithoutSkinGivesTheErrorStyle) {
    // The current skin is static and outlives the test, so it is saved and put back straight after
    // the conversion, ahead of the checks.
    ferrox::Ref<GUISkin> saved = GUISkin::current;
    GUISkin::current = nullptr;
    auto style = OndraEngine::GUIStyle::op_Implicit(S("button").Get());
    GUISkin::current = saved;
    // The fallback is the shared error style itself and not a copy, so a change to it would show
    // wherever it is used.
    EXPECT_EQ(style.Get(), GUISkin::get_error().Get());
    EXPECT_EQ(Logged(), "Unable to use a named GUIStyle without a current skin. Most likely you "
                        "need to move your GUIStyle initialization code to OnGUI\n");
}

TEST_F(GUISkinTest, BuildingTheCacheNamesTheFixedStyles) {
    auto skin = NewSkin();
    // Building the cache also writes the cache name into each fixed style, which is why the button
    // has a name below without any set_name.
    skin->Apply();
    // Lookups ignore case: "Button" and "BUTTON" both find the style stored as "button".
    auto button = skin->GetStyle(S("Button").Get());
    EXPECT_EQ(button.Get(), skin->get_button().Get());
    EXPECT_EQ(Text(button->get_name()), "button");
    EXPECT_EQ(skin->FindStyle(S("BUTTON").Get()).Get(), button.Get());
    EXPECT_EQ(Text(skin->get_scrollView()->get_name()), "scrollview");
    // Enumeration: window right after label, then textfield and textarea.
    std::vector<std::string> names;
    for (const auto& style : skin->Styles())
        names.push_back(Text(style->get_name()));
    // A skin without custom styles has 20 fixed ones. The positions below are part of the
    // contract, so a fixed style inserted or moved shifts these indices.
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[3], "label");
    EXPECT_EQ(names[4], "window");
    EXPECT_EQ(names[5], "textfield");
    EXPECT_EQ(names[19], "scrollview");
    // Setting a style, even to the one it holds, rebuilds and renames it to its cache name.
    button->set_name(S("Renamed").Get());
    // set_name changes the style but not the cache's keys, so the new name is unknown to the skin
    // until a rebuild.
    EXPECT_EQ(skin->FindStyle(S("renamed").Get()), nullptr);
    skin->set_button(button.Get());
    EXPECT_EQ(Text(button->get_name()), "button");
    // No name finds no style.
    EXPECT_EQ(skin->FindStyle(nullptr), nullptr);
}

// The cache starts with the 20 fixed styles, then takes the custom ones by name. A known name
// replaces the entry in its place, and a new name is appended.
TEST_F(GUISkinTest, CustomStylesReplaceByNameAndKeepThePlace) {
    auto skin = NewSkin();
    auto customBox = OndraEngine::GUIStyle::New();
    customBox->set_name(S("Box").Get());
    auto first = OndraEngine::GUIStyle::New();
    first->set_name(S("panel").Get());
    auto second = OndraEngine::GUIStyle::New();
    // Same name as the style before it apart from case, so it takes over that entry.
    second->set_name(S("PANEL").Get());
    auto array = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GUIStyle>>::New(4);
    array[0] = customBox;
    array[1] = first;
    // An empty slot, as an unfilled array element would be, is skipped without an error.
    array[2] = nullptr;
    array[3] = second;
    skin->set_customStyles(array.Get());
    EXPECT_EQ(skin->FindStyle(S("box").Get()).Get(), customBox.Get());
    // Replacement happens in the cache alone. The skin's own box property still gives the fixed
    // style, so the property and the lookup by name can differ.
    EXPECT_NE(skin->get_box().Get(), customBox.Get());
    EXPECT_EQ(skin->FindStyle(S("panel").Get()).Get(), second.Get());
    auto styles = skin->Styles();
    // 20 fixed styles plus one: Box takes over an existing entry, the null adds nothing, and the
    // two panels share a single entry.
    ASSERT_EQ(styles.size(), 21u);
    EXPECT_EQ(styles[0].Get(), customBox.Get());
    EXPECT_EQ(styles[20].Get(), second.Get());
    // Custom styles keep the spelling of their names. Only fixed styles are renamed to the cache
    // name.
    EXPECT_EQ(Text(customBox->get_name()), "Box");

    // Changing the returned array reaches the cache only at the next rebuild.
    auto late = OndraEngine::GUIStyle::New();
    late->set_name(S("late").Get());
    // The getter returns the skin's own array and not a copy, so this write lands in the skin, but
    // no setter runs to notice it.
    skin->get_customStyles()[2] = late;
    EXPECT_EQ(skin->FindStyle(S("late").Get()), nullptr);
    // Any style setter rebuilds the whole cache, custom styles included, even when it is given the
    // value already held.
    skin->set_box(skin->get_box().Get());
    EXPECT_EQ(skin->FindStyle(S("late").Get()).Get(), late.Get());
}

TEST_F(GUISkinTest, ANullCustomArrayIsLoggedAndTheFixedStylesStay) {
    auto skin = NewSkin();
    skin->set_customStyles(nullptr);
    // The null array is logged, and the rebuild still ends with a usable cache of fixed styles.
    EXPECT_EQ(Logged(), "custom styles is null\n");
    EXPECT_EQ(skin->Styles().size(), 20u);
}

TEST_F(GUISkinTest, MissingStyleInAPassWarnsWithTheEventType) {
    auto skin = NewSkin();
    skin->set_name(S("GameSkin").Get());
    ferrox::Ref<OndraEngine::GUIStyle> found;
    // A missing style is a warning and not an exception: the pass returns an empty string and the
    // caller gets a style it can draw with.
    EXPECT_EQ(Pass(InputEvent::kRepaint, [&] { found = skin->GetStyle(S("nothing").Get()); }), "");
    EXPECT_EQ(found.Get(), GUISkin::get_error().Get());
    EXPECT_EQ(Logged(), "Unable to find style 'nothing' in skin 'GameSkin' Repaint\n");
    // The error style is made to be seen: red text, stretched in height.
    EXPECT_TRUE(found->get_stretchHeight());
    EXPECT_EQ(Native(found).m_Normal.m_TextColor.r, 1.0f);
    EXPECT_EQ(Native(found).m_Normal.m_TextColor.g, 0.0f);
}

TEST_F(GUISkinTest, MissingStyleOutsideAPassWarnsWithoutAnEventType) {
    auto skin = NewSkin();
    skin->set_name(S("GameSkin").Get());
    ferrox::Ref<Event> saved = Event::s_Current;
    // Without a current event there is no type to report. Reading it unchecked would raise, and
    // the lookup has to cope with that.
    Event::s_Current = nullptr;
    ferrox::Ref<OndraEngine::GUIStyle> found;
    const std::string raised = Raised([&] { found = skin->GetStyle(S("nothing").Get()); });
    // Raised returns script exceptions as text, so this line is reached and the static event
    // restored even when the lookup throws.
    Event::s_Current = saved;
    EXPECT_EQ(raised, "");
    EXPECT_EQ(found.Get(), GUISkin::get_error().Get());
    // The message keeps the space before the event type, so it ends in a space here.
    EXPECT_EQ(Logged(), "Unable to find style 'nothing' in skin 'GameSkin' \n");
}

TEST_F(GUISkinTest, FindStyleOnADestroyedSkinLogsAndGivesNull) {
    auto skin = NewSkin();
    // The native side is destroyed while the reference keeps the script object, so methods can
    // still be called on it. FindStyle has to notice that state by itself.
    OndraEngine::Object::DestroyImmediate(skin.Get());
    EXPECT_EQ(skin->FindStyle(S("box").Get()), nullptr);
    EXPECT_EQ(Logged(), "GUISkin is NULL\n");
}

TEST_F(GUISkinTest, SettingsHaveTheirDefaults) {
    auto settings = NewSkin()->get_settings();
    EXPECT_TRUE(settings->m_DoubleClickSelectsWord);
    EXPECT_EQ(settings->m_CursorFlashSpeed, -1.0f);
    EXPECT_EQ(settings->m_SelectionColor.r, 0.5f);
    EXPECT_EQ(settings->m_SelectionColor.b, 1.0f);
}

TEST_F(GUISkinTest, MakeCurrentSetsTheDefaultFontAndRunsTheCallback) {
    auto skin = NewSkin();
    int calls = 0;
    // The callback captures nothing, so it reaches the local counter through this static pointer.
    // It is set again on every run because the counter lives on the stack.
    static int* s_Calls = nullptr;
    s_Calls = &calls;
    ferrox::Ref<SkinChangedDelegate> saved = GUISkin::m_SkinChanged;
    ferrox::Ref<GUISkin> savedCurrent = GUISkin::current;
    GUISkin::m_SkinChanged = SkinChangedDelegate::Bind(skin, [](GUISkin*) { ++*s_Calls; });
    skin->MakeCurrent();
    // The delegate is static too. Left in place, it would write through a pointer to a counter
    // that no longer exists.
    GUISkin::m_SkinChanged = saved;
    EXPECT_EQ(GUISkin::current.Get(), skin.Get());
    EXPECT_EQ(calls, 1);
    GUISkin::current = savedCurrent;
    // MakeCurrent also replaced the default GUI font, which is global, so the fixture's font is
    // put back for the tests that follow.
    SetDefaultGUIFont(s_Font);
}

// A skin's font becomes the default GUI font only while the skin is current.
TEST_F(GUISkinTest, TheFontReachesTheDefaultOnlyFromTheCurrentSkin) {
    ::Font* font = NewGridFont();
    auto wrapper = As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
    ferrox::Ref<GUISkin> savedCurrent = GUISkin::current;
    auto skin = NewSkin();
    ::Font* before = GetDefaultGUIFont();
    // If the new font were already the default, the checks below could pass without showing
    // anything.
    ASSERT_NE(before, font);
    skin->set_font(wrapper.Get());
    // The skin isn't current yet, so its font is stored in the skin and goes no further.
    EXPECT_EQ(GetDefaultGUIFont(), before);
    skin->MakeCurrent();
    EXPECT_EQ(GetDefaultGUIFont(), font);
    skin->set_font(nullptr); // current: back to the built-in default font
    EXPECT_NE(GetDefaultGUIFont(), font);
    // The globals are restored before the font is destroyed, so neither the current skin nor the
    // default font can lead to it afterwards.
    GUISkin::current = savedCurrent;
    SetDefaultGUIFont(s_Font);
    DestroySingleObject(font);
}

TEST_F(GUISkinTest, StylesSerializeThroughTheNativeStyle) {
    auto skin = NewSkin();
    skin->Apply();
    // Values other than the defaults, so a load that silently did nothing would be caught.
    skin->get_button()->get_padding()->set_left(7);
    skin->get_button()->set_wordWrap(true);
    auto custom = OndraEngine::GUIStyle::New();
    custom->set_name(S("dossier").Get());
    auto array = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GUIStyle>>::New(1);
    array[0] = custom;
    skin->set_customStyles(array.Get());
    // One record describes the class for both directions, so writing and reading follow the same
    // list of fields.
    ScriptCachedClassRecord record(ferrox::ClassOf<GUISkin>());
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite transfer(0);
        transfer.GetCachedWriter().InitWrite(sink);
        TransferScriptFieldsWrite(transfer, skin.Get(), ferrox::ClassOf<GUISkin>(), &record);
        // Buffered output reaches the byte vector here, so its size is final only after this call.
        transfer.GetCachedWriter().CompleteWriting();
    }
    EXPECT_GT(bytes.size(), 100u);
    auto loaded = NewSkin();
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        TransferScriptFieldsRead(transfer, loaded.Get(), ferrox::ClassOf<GUISkin>(), &record);
        // Reading must stop exactly where writing did. Stopping short or running over would mean
        // that the two sides disagree about some field's layout.
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    }
    // The transfer fills the skin's fields without the setters that rebuild the cache, so OnEnable
    // runs before anything is looked up by name.
    loaded->OnEnable();
    EXPECT_EQ(loaded->get_button()->get_padding()->left(), 7);
    EXPECT_TRUE(loaded->get_button()->get_wordWrap());
    ASSERT_NE(loaded->FindStyle(S("DOSSIER").Get()), nullptr);
    // The loaded skin owns a new style of that name: styles are stored by value, not as references
    // to the original object.
    EXPECT_NE(loaded->FindStyle(S("dossier").Get()).Get(), custom.Get());
}

} // namespace TARNWICK_TEST_UNIT
