// OndraEngine.UserAuthorizationDialog (see the header).
#include "engine-api/IMGUI/UserAuthorizationDialog.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Display/Screen.h"
#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUILayout.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/IMGUIChecks.h"
#include "engine-api/Objects/ScriptableObject.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"

namespace OndraEngine {

namespace {

// Runs the permission window from placement to answer. Start loads the icon and computes the
// window's rectangle, or denies the request when the screen is too small. OnGUI then builds a
// skin, puts it in force around one GUI::Window call and restores the former skin. The window
// function reads the requested mode on each run, shows the matching message and turns a button
// click into a reply. windowRect and warningIcon are the state carried from Start into the
// drawing, so Start has to run first.
constexpr Color kGrey(0.9f, 0.9f, 0.9f, 1.0f);
constexpr Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The type object stays in a local reference so that it outlives the lookup. The name string is a
// temporary that lives until the end of the full expression, which covers the call too.
ferrox::Ref<Texture2D> BuiltinTexture(const char* name) {
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<Texture2D>());
    return As<Texture2D>(
        Resources::GetBuiltinResource(type.Get(), ferrox::NewString(name).Get()).Get());
}

// Arguments run left, right, top, bottom, so a call ending in 18, 8 means 18 at the top and 8 at
// the bottom.
void SetOffset(RectOffset* offset, std::int32_t left, std::int32_t right, std::int32_t top,
               std::int32_t bottom) {
    offset->set_left(left);
    offset->set_right(right);
    offset->set_top(top);
    offset->set_bottom(bottom);
}

// A null background skips only the texture and leaves that property as it was; the text colour is
// set either way. The label style depends on this.
void SetState(GUIStyleState* state, const char* background, Color textColor) {
    if (background != nullptr)
        state->set_background(BuiltinTexture(background).Get());
    state->set_textColor(textColor);
}

void BeginHorizontal() {
    GUILayout::BeginHorizontal(GUILayoutOptions());
}
void BeginVertical() {
    GUILayout::BeginVertical(GUILayoutOptions());
}

} // namespace

void UserAuthorizationDialog::Start() {
    warningIcon = BuiltinTexture("WarningSign.psd");
    const std::int32_t screenWidth = Screen::get_width();
    const std::int32_t screenHeight = Screen::get_height();
    // Either dimension alone is enough to deny: 320 x 480 fails because 320 < 385, although 480 is
    // more than 155. A screen of exactly 385 x 155 passes.
    if (screenWidth < width || screenHeight < height) {
        Debug::LogError(ferrox::NewString("Screen is to small to display authorization dialog. "
                                          "Authorization denied.")
                            .Get());
        Application::ReplyToUserAuthorizationRequest(false);
    }
    // 192 and 77 are half of 385 and 155, rounded down, so the window is centred. On 1024 x 768
    // this gives 512 - 192 = 320 and 384 - 77 = 307. They are written out as numbers, so a change
    // to width or height needs a matching change here. The rectangle is also set after a denial.
    windowRect =
        Rect(static_cast<float>(screenWidth / 2 - 192), static_cast<float>(screenHeight / 2 - 77),
             static_cast<float>(width), static_cast<float>(height));
}

// Creates a new skin object on each call and edits the styles its getters return in place; nothing
// is assigned back to the skin. Styles other than box, button, label and window keep what the new
// skin gave them.
ferrox::Ref<GUISkin> UserAuthorizationDialog::MakeDialogSkin() {
    auto skin =
        As<GUISkin>(ScriptableObject::CreateInstance(ferrox::NewString("GUISkin").Get()).Get());
    // Checked before the first style is fetched, so a failed creation or conversion surfaces as a
    // null-reference error and not as a call through a null pointer.
    if (skin == nullptr)
        IMGUIChecks::RaiseNullReference();

    ferrox::Ref<GUIStyle> box = skin->get_box();
    SetState(box->get_normal().Get(), "GameSkin/box.png", kGrey);
    SetOffset(box->get_border().Get(), 6, 6, 6, 6);
    SetOffset(box->get_padding().Get(), 6, 6, 4, 4);
    SetOffset(box->get_margin().Get(), 4, 4, 4, 4);

    ferrox::Ref<GUIStyle> button = skin->get_button();
    SetState(button->get_normal().Get(), "GameSkin/button.png", kGrey);
    // Hover alone gets white text; normal and active stay grey, so the caption brightens under the
    // pointer.
    SetState(button->get_hover().Get(), "GameSkin/button hover.png", kWhite);
    SetState(button->get_active().Get(), "GameSkin/button active.png", kGrey);
    SetOffset(button->get_border().Get(), 6, 6, 6, 6);
    SetOffset(button->get_padding().Get(), 8, 8, 4, 4);
    SetOffset(button->get_margin().Get(), 4, 4, 4, 4);

    ferrox::Ref<GUIStyle> label = skin->get_label();
    // The label has no image of its own, hence the null name.
    SetState(label->get_normal().Get(), nullptr, kGrey);
    SetOffset(label->get_padding().Get(), 6, 6, 4, 4);
    SetOffset(label->get_margin().Get(), 4, 4, 4, 4);
    label->set_alignment(TextAnchor::UpperLeft);

    ferrox::Ref<GUIStyle> window = skin->get_window();
    SetState(window->get_normal().Get(), "GameSkin/window.png", kWhite);
    SetOffset(window->get_border().Get(), 8, 8, 18, 8);
    SetOffset(window->get_padding().Get(), 8, 8, 20, 5);
    window->set_alignment(TextAnchor::UpperCenter);
    // Works together with the top padding of 20: the padding keeps the contents below the title,
    // and the negative offset lifts the title back up, to 20 - 18 = 2 pixels from the top.
    window->set_contentOffset(Vector2(0, -18));
    return skin;
}

void UserAuthorizationDialog::OnGUI() {
    // Saved before the swap, because the skin is shared by all GUI code and has to be put back
    // once the window call returns.
    ferrox::Ref<GUISkin> previous = GUI::get_skin();
    ferrox::Ref<GUISkin> skin = MakeDialogSkin();
    GUI::set_skin(skin.Get());
    // The lambda captures nothing and receives the dialog as self; the bound reference is what
    // supplies that object to the delegate.
    auto contents = WindowFunction::Bind(ferrox::Ref<UserAuthorizationDialog>(this),
                                         [](UserAuthorizationDialog* self, std::int32_t id) {
                                             self->DoUserAuthorizationDialog(id);
                                         });
    // The returned rectangle is stored and passed in again on the next event, so the window's
    // position carries over from one call to the next.
    windowRect = GUI::Window(0, windowRect, contents.Get(),
                             ferrox::NewString("Ondra Web Player Authorization Request").Get());
    GUI::set_skin(previous.Get());
}

void UserAuthorizationDialog::DoUserAuthorizationDialog(std::int32_t /*windowID*/) {
    // The modes are bits: 1 is the camera, 2 the microphone, and 1 + 2 = 3 both. Another value,
    // such as 4, falls to the default case.
    const std::int32_t mode =
        static_cast<std::int32_t>(Application::GetUserAuthorizationRequestMode());
    GUILayout::FlexibleSpace();
    // Tints the box at 70 percent opacity. With a message shown, the tint lasts until white is set
    // again ahead of the button row.
    GUI::set_backgroundColor(Color(0.9f, 0.9f, 0.9f, 0.7f));
    ferrox::Ref<GUIStyle> boxStyle = GUIStyle::op_Implicit(ferrox::NewString("box").Get());
    GUILayout::BeginHorizontal(boxStyle.Get(), GUILayoutOptions());
    BeginVertical();
    GUILayout::Label(warningIcon.Get(), GUILayoutOptions());
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
    BeginVertical();
    // The null never reaches the label below, since each numbered case assigns a text and the
    // default case returns.
    const char* message = nullptr;
    switch (mode) {
    case 1:
        message = "The content on this site would like to use\nyour computer's web camera. The "
                  "images\nfrom your web camera may be recorded.";
        break;
    case 2:
        message = "The content on this site would like to use\nyour computer's microphone. The "
                  "sounds\nfrom your microphone may be recorded.";
        break;
    case 3:
        message = "The content on this site would like to use your\ncomputer's web camera and "
                  "microphone.\nThese images and sounds may be recorded.";
        break;
    default:
        // No device asked for: only the icon part is shown. The two open groups are closed so
        // that the window's layout reaches them (left open, the layout would place the inner
        // group alone and the icon would get no room).
        GUILayout::EndVertical();
        GUILayout::EndHorizontal();
        return;
    }
    GUILayout::Label(ferrox::NewString(message).Get(), GUILayoutOptions());
    GUILayout::FlexibleSpace();
    GUILayout::EndVertical();
    GUILayout::FlexibleSpace();
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
    GUI::set_backgroundColor(kWhite);
    BeginHorizontal();
    // The three tests are independent and not chained with else, so each event issues the same
    // controls in the same order. A reply does not end the function either: the open groups still
    // have to be closed.
    if (GUILayout::Button(ferrox::NewString("Deny").Get(), GUILayoutOptions()))
        Application::ReplyToUserAuthorizationRequest(false);
    GUILayout::FlexibleSpace();
    // This is the one reply that passes a second true; the plain Allow button leaves that argument
    // out.
    if (GUILayout::Button(ferrox::NewString("Always Allow for this Site").Get(),
                          GUILayoutOptions()))
        Application::ReplyToUserAuthorizationRequest(true, true);
    GUILayout::Space(5);
    if (GUILayout::Button(ferrox::NewString("Allow").Get(), GUILayoutOptions()))
        Application::ReplyToUserAuthorizationRequest(true);
    GUILayout::EndHorizontal();
    GUILayout::FlexibleSpace();
}

// Expands the same field list that declares the members, so the runtime's record and the C++ class
// cannot drift apart. A method the runtime should know about needs its own entry here.
FERROX_DESCRIBE(UserAuthorizationDialog) {
    ONDRA_USERAUTHORIZATIONDIALOG_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&UserAuthorizationDialog::Ctor>();
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnGUI);
    FERROX_METHOD(builder, DoUserAuthorizationDialog);
}

} // namespace OndraEngine
