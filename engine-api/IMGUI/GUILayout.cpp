// OndraEngine.GUILayout.
#include "engine-api/IMGUI/GUILayout.h"

#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUILayoutUtility.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/IMGUI/IMGUIChecks.h"
#include "engine-api/Input/Input.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace LayoutFrontParts {
using Type = GUILayoutOption::Type;
// Turns automatic-layout calls into a rectangle request followed by the matching GUI control.
// Public overloads wrap strings and images in the shared GUIContent temporaries, take missing
// styles from the current skin and pass on to one Do method or one full Begin overload. Begin
// calls open a group through GUILayoutUtility and the matching End calls close it, so they have to
// be paired and nested properly. Spaces read the direction of the current top-level group, which
// the Begin calls set.
ferrox::Ref<GUILayoutOption> Option(Type type, float value) {
    return GUILayoutOption::New(type, ferrox::Box(value));
}
// The boxed type matters: ApplyOptions unboxes sizes as float and stretch weights as int32, so a
// stretch option has to come through this overload.
ferrox::Ref<GUILayoutOption> Option(Type type, std::int32_t value) {
    return GUILayoutOption::New(type, ferrox::Box(value));
}
GUILayoutOptions One(ferrox::Ref<GUILayoutOption> option) {
    auto options = GUILayoutOptions::New(1);
    options[0] = std::move(option);
    return options;
}
// Returns a counted reference, which keeps the skin alive until the end of the caller's expression
// while a style pointer is read from it.
ferrox::Ref<GUISkin> Skin() {
    ferrox::Ref<GUISkin> skin = GUI::get_skin();
    if (skin == nullptr)
        IMGUIChecks::RaiseNullReference();
    return skin;
}
// Hands out a raw pointer kept alive by the thread-local reference. The next call on the same
// thread replaces that reference, so pass the result on at once instead of storing it.
System::Type* TypeOf(const ferrox::Class* cls) {
    static thread_local ferrox::Ref<System::Type> held;
    held = ferrox::TypeObjectOf(cls);
    return held.Get();
}
} // namespace LayoutFrontParts

using LayoutFrontParts::Option;

ferrox::Ref<GUILayoutOption> GUILayout::Width(float width) {
    return Option(GUILayoutOption::Type::fixedWidth, width);
}
ferrox::Ref<GUILayoutOption> GUILayout::Height(float height) {
    return Option(GUILayoutOption::Type::fixedHeight, height);
}
ferrox::Ref<GUILayoutOption> GUILayout::MinWidth(float minWidth) {
    return Option(GUILayoutOption::Type::minWidth, minWidth);
}
ferrox::Ref<GUILayoutOption> GUILayout::ExpandWidth(bool expand) {
    // The explicit int32 selects the integer overload of Option; true gives weight 1, false weight
    // 0, which turns stretching off.
    return Option(GUILayoutOption::Type::stretchWidth, std::int32_t(expand ? 1 : 0));
}
ferrox::Ref<GUILayoutOption> GUILayout::ExpandHeight(bool expand) {
    return Option(GUILayoutOption::Type::stretchHeight, std::int32_t(expand ? 1 : 0));
}

void GUILayout::Label(OndraEngine::Texture* image, const GUILayoutOptions& options) {
    DoLabel(GUIContent::Temp(image).Get(), LayoutFrontParts::Skin()->m_label.Get(), options);
}
void GUILayout::Label(System::String* text, const GUILayoutOptions& options) {
    DoLabel(GUIContent::Temp(text).Get(), LayoutFrontParts::Skin()->m_label.Get(), options);
}
void GUILayout::Label(System::String* text, GUIStyle* style, const GUILayoutOptions& options) {
    DoLabel(GUIContent::Temp(text).Get(), style, options);
}
// Measuring and drawing use the same content and style, so the reserved rectangle fits what is
// drawn.
void GUILayout::DoLabel(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options) {
    GUI::Label(GUILayoutUtility::GetRect(content, style, options), content, style);
}
bool GUILayout::Button(System::String* text, const GUILayoutOptions& options) {
    return DoButton(GUIContent::Temp(text).Get(), LayoutFrontParts::Skin()->m_button.Get(),
                    options);
}
bool GUILayout::DoButton(GUIContent* content, GUIStyle* style, const GUILayoutOptions& options) {
    return GUI::Button(GUILayoutUtility::GetRect(content, style, options), content, style);
}

// Both text entry points pass -1 as maxLength and differ only in the multiline flag.
ferrox::StringRef GUILayout::TextField(System::String* text, GUIStyle* style,
                                       const GUILayoutOptions& options) {
    return DoTextField(text, -1, false, style, options);
}
ferrox::StringRef GUILayout::TextArea(System::String* text, GUIStyle* style,
                                      const GUILayoutOptions& options) {
    return DoTextField(text, -1, true, style, options);
}

// Measures the field with any text being composed, draws it with the plain text, and reads the
// result from the content object. For example, with "ab" typed and "c" being composed, the
// rectangle is sized for "abc" but the control receives "ab".
ferrox::StringRef GUILayout::DoTextField(System::String* text, std::int32_t maxLength,
                                         bool multiline, GUIStyle* style,
                                         const GUILayoutOptions& options) {
    // The control ID is taken first because the focus test below compares it with the keyboard
    // control.
    const std::int32_t id = GUIUtility::GetControlID(FocusType::Keyboard);
    // Holds the original string, since the shared temporary is about to be overwritten with the
    // composed text.
    ferrox::StringRef plain(text);
    ferrox::Ref<GUIContent> content = GUIContent::Temp(text);
    const bool focused = GUIUtility::get_keyboardControl() == id;
    if (focused) {
        // The composition string may be null, in which case the empty string stands in for the
        // concatenation.
        ferrox::StringRef composing = Input::get_compositionString();
        content = GUIContent::Temp(
            System::Strings::Concat(plain.Get(), composing != nullptr ? composing.Get()
                                                                      : ferrox::EmptyString().Get())
                .Get());
    }
    const Rect rect = GUILayoutUtility::GetRect(content.Get(), style, options);
    // Puts the plain text back into the shared temporary; otherwise the uncommitted composition
    // would be passed to the control as if it were already part of the text.
    if (focused)
        content = GUIContent::Temp(plain.Get());
    GUI::DoTextField(rect, id, content.Get(), multiline, maxLength, style, nullptr, 0);
    // The text is read from the content passed to the control, so changes the control makes to
    // that object reach the caller.
    return content->get_text();
}

// Reserves room along the group's own direction only. Space(8) in a vertical group asks for 0 by 8
// with a fixed height of 8; in a horizontal group it asks for 8 by 0 with a fixed width of 8.
void GUILayout::Space(float pixels) {
    GUIUtility::CheckOnGUI();
    if (GUILayoutUtility::Current()->topLevel->isVertical)
        GUILayoutUtility::GetRect(0, pixels, GUILayoutUtility::get_spaceStyle().Get(),
                                  LayoutFrontParts::One(Height(pixels)));
    else
        GUILayoutUtility::GetRect(pixels, 0, GUILayoutUtility::get_spaceStyle().Get(),
                                  LayoutFrontParts::One(Width(pixels)));
}

void GUILayout::FlexibleSpace() {
    GUIUtility::CheckOnGUI();
    ferrox::Ref<GUILayoutOption> option =
        GUILayoutUtility::Current()->topLevel->isVertical ? ExpandHeight(true) : ExpandWidth(true);
    // Replaces the weight of 1 so that the space outweighs ordinary stretching controls. With 100
    // spare pixels beside one control of weight 1, the space gets 100 * 10000 / 10001, about
    // 99.99. The value stays an int32 because ApplyOptions unboxes it as one.
    option->value = ferrox::Box(std::int32_t(10000));
    GUILayoutUtility::GetRect(0, 0, GUILayoutUtility::get_spaceStyle().Get(),
                              LayoutFrontParts::One(option));
}

void GUILayout::BeginHorizontal(const GUILayoutOptions& options) {
    BeginHorizontal(GUIContent::get_none().Get(), GUIStyle::get_none().Get(), options);
}
void GUILayout::BeginHorizontal(GUIStyle* style, const GUILayoutOptions& options) {
    BeginHorizontal(GUIContent::get_none().Get(), style, options);
}
// Opens a plain group and draws its background box first, so that the controls placed inside are
// drawn over it.
void GUILayout::BeginHorizontal(GUIContent* content, GUIStyle* style,
                                const GUILayoutOptions& options) {
    ferrox::Ref<GUILayoutGroup> group = GUILayoutUtility::BeginLayoutGroup(
        style, options, LayoutFrontParts::TypeOf(ferrox::ClassOf<GUILayoutGroup>()));
    // A new group starts out vertical, so the direction has to be set before any child or space is
    // placed in it.
    group->isVertical = false;
    // The comparison is by identity with the shared none objects. A separate but equally empty
    // style or content still draws a box.
    if (style != GUIStyle::get_none().Get() || content != GUIContent::get_none().Get())
        GUI::Box(group->rect, content, style);
}
void GUILayout::EndHorizontal() {
    GUILayoutUtility::EndLayoutGroup();
}

void GUILayout::BeginVertical(const GUILayoutOptions& options) {
    BeginVertical(GUIContent::get_none().Get(), GUIStyle::get_none().Get(), options);
}
void GUILayout::BeginVertical(GUIContent* content, GUIStyle* style,
                              const GUILayoutOptions& options) {
    ferrox::Ref<GUILayoutGroup> group = GUILayoutUtility::BeginLayoutGroup(
        style, options, LayoutFrontParts::TypeOf(ferrox::ClassOf<GUILayoutGroup>()));
    // Restates the group's default, so the direction does not depend on how the group was
    // obtained.
    group->isVertical = true;
    if (style != GUIStyle::get_none().Get())
        GUI::Box(group->rect, content, style);
}
void GUILayout::EndVertical() {
    GUILayoutUtility::EndLayoutGroup();
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, const GUILayoutOptions& options) {
    // The local reference keeps the skin alive while three style pointers taken from it are in
    // use.
    ferrox::Ref<GUISkin> skin = LayoutFrontParts::Skin();
    return BeginScrollView(scrollPosition, false, false, skin->m_horizontalScrollbar.Get(),
                           skin->m_verticalScrollbar.Get(), skin->m_ScrollView.Get(), options);
}

// Opens a GUIScrollGroup in the layout and a GUI scroll view over it. The layout supplies both the
// visible rectangle and the content size; the returned position is whatever GUI::BeginScrollView
// yields.
Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal,
                                   bool alwaysShowVertical, GUIStyle* horizontalScrollbar,
                                   GUIStyle* verticalScrollbar, GUIStyle* background,
                                   const GUILayoutOptions& options) {
    GUIUtility::CheckOnGUI();
    ferrox::Ref<GUIScrollGroup> group = As<GUIScrollGroup>(
        GUILayoutUtility::BeginLayoutGroup(
            background, nullptr, LayoutFrontParts::TypeOf(ferrox::ClassOf<GUIScrollGroup>()))
            .Get());
    // A plain group recorded where a scroll view now opens is the same mismatch.
    if (group == nullptr)
        ferrox::Throw<System::ArgumentException>(
            "GUILayout: Mismatched LayoutGroup." +
            ferrox::corlib::EnumName(Event::get_current()->get_type()));
    // Settings are written during the Layout event only; other events use the group as the layout
    // pass left it.
    if (Event::get_current()->get_type() == EventType::Layout) {
        // Children are placed from 0,0 because the scroll view has its own content coordinates,
        // matching the Rect(0, 0, ...) passed below.
        group->resetCoords = true;
        group->isVertical = true;
        group->stretchWidth = 1;
        group->stretchHeight = 1;
        group->verticalScrollbar = ferrox::Ref<GUIStyle>(verticalScrollbar);
        group->horizontalScrollbar = ferrox::Ref<GUIStyle>(horizontalScrollbar);
        // Set before sizes are computed, so GUIScrollGroup::SetHorizontal already leaves room for
        // a vertical bar that is requested from the start.
        group->needsVerticalScrollbar = alwaysShowVertical;
        group->needsHorizontalScrollbar = alwaysShowHorizontal;
        // Options were withheld from BeginLayoutGroup (null above) and come last here, so they
        // override the weights of 1. A fixed width, for instance, sets stretchWidth back to 0.
        group->ApplyOptions(options);
    }
    return GUI::BeginScrollView(group->rect, scrollPosition,
                                Rect(0, 0, group->clientWidth, group->clientHeight),
                                alwaysShowHorizontal, alwaysShowVertical, horizontalScrollbar,
                                verticalScrollbar, background);
}

void GUILayout::EndScrollView() {
    EndScrollView(true);
}
// Closes both things BeginScrollView opened: the layout group and the GUI scroll view.
void GUILayout::EndScrollView(bool handleScrollWheel) {
    GUILayoutUtility::EndLayoutGroup();
    GUI::EndScrollView(handleScrollWheel);
}

// Registers the methods by name for the runtime. Overloads share one name and are told apart by
// the signature in the cast, so a new overload needs its own entry here.
FERROX_DESCRIBE(GUILayout) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, Width, kMethodStatic);
    FERROX_METHOD(builder, Height, kMethodStatic);
    FERROX_METHOD(builder, MinWidth, kMethodStatic);
    FERROX_METHOD(builder, ExpandWidth, kMethodStatic);
    FERROX_METHOD(builder, ExpandHeight, kMethodStatic);
    using Options = const GUILayoutOptions&;
    builder.Def<static_cast<void (*)(OndraEngine::Texture*, Options)>(&GUILayout::Label)>(
        "Label", kMethodStatic);
    builder.Def<static_cast<void (*)(System::String*, Options)>(&GUILayout::Label)>("Label",
                                                                                    kMethodStatic);
    builder.Def<static_cast<void (*)(System::String*, GUIStyle*, Options)>(&GUILayout::Label)>(
        "Label", kMethodStatic);
    FERROX_METHOD(builder, DoLabel, kMethodStatic);
    FERROX_METHOD(builder, Button, kMethodStatic);
    FERROX_METHOD(builder, DoButton, kMethodStatic);
    FERROX_METHOD(builder, TextField, kMethodStatic);
    FERROX_METHOD(builder, TextArea, kMethodStatic);
    FERROX_METHOD(builder, DoTextField, kMethodStatic);
    FERROX_METHOD(builder, Space, kMethodStatic);
    FERROX_METHOD(builder, FlexibleSpace, kMethodStatic);
    builder.Def<static_cast<void (*)(Options)>(&GUILayout::BeginHorizontal)>("BeginHorizontal",
                                                                             kMethodStatic);
    builder.Def<static_cast<void (*)(GUIStyle*, Options)>(&GUILayout::BeginHorizontal)>(
        "BeginHorizontal", kMethodStatic);
    builder
        .Def<static_cast<void (*)(GUIContent*, GUIStyle*, Options)>(&GUILayout::BeginHorizontal)>(
            "BeginHorizontal", kMethodStatic);
    FERROX_METHOD(builder, EndHorizontal, kMethodStatic);
    builder.Def<static_cast<void (*)(Options)>(&GUILayout::BeginVertical)>("BeginVertical",
                                                                           kMethodStatic);
    builder.Def<static_cast<void (*)(GUIContent*, GUIStyle*, Options)>(&GUILayout::BeginVertical)>(
        "BeginVertical", kMethodStatic);
    FERROX_METHOD(builder, EndVertical, kMethodStatic);
    builder.Def<static_cast<Vector2 (*)(Vector2, Options)>(&GUILayout::BeginScrollView)>(
        "BeginScrollView", kMethodStatic);
    builder.Def<static_cast<Vector2 (*)(Vector2, bool, bool, GUIStyle*, GUIStyle*, GUIStyle*,
                                        Options)>(&GUILayout::BeginScrollView)>("BeginScrollView",
                                                                                kMethodStatic);
    builder.Def<static_cast<void (*)()>(&GUILayout::EndScrollView)>("EndScrollView", kMethodStatic);
    builder.Def<static_cast<void (*)(bool)>(&GUILayout::EndScrollView)>("EndScrollView",
                                                                        kMethodStatic);
}

} // namespace OndraEngine
