/*
 * Draws a tinted, titled box and a yellow line of text over the picture. Both styles are built
 * afresh from the current skin on every OnGUI call, so nothing is kept between calls. The skin's
 * own styles are only copied from, and the one global GUI value changed, the background colour, is
 * put back before the label is drawn.
 */
#include "ClientKit/Common/SampleOverlay.h"

#include "engine-api/IMGUI/GUI.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIStyle.h"
#include "engine-api/Math/RectOffset.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::ClientKit::Common {

namespace {

// A copy of the skin's style with the given background and text colour.
ferrox::Ref<OndraEngine::GUIStyle> StyleFrom(OndraEngine::GUIStyle* source,
                                             OndraEngine::Texture2D* background,
                                             OndraEngine::Color textColor) {
    auto style = ferrox::New<OndraEngine::GUIStyle>();
    style->Ctor(source);
    // The state is edited through this reference and never set back on the style, so the colours
    // take effect only because get_normal hands out the style's own state. Border and padding in
    // OnGUI rely on the same thing.
    ferrox::Ref<OndraEngine::GUIStyleState> normal = style->get_normal();
    normal->set_background(background);
    normal->set_textColor(textColor);
    return style;
}

ferrox::Ref<OndraEngine::Texture2D> BuiltinTexture(const char* name) {
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Texture2D>());
    return As<OndraEngine::Texture2D>(
        OndraEngine::Resources::GetBuiltinResource(type.Get(), ferrox::NewString(name).Get())
            .Get());
}

} // namespace

void SampleOverlay::OnGUI() {
    using namespace OndraEngine;
    ferrox::Ref<GUISkin> skin = GUI::get_skin();
    ferrox::Ref<Texture2D> background = BuiltinTexture("GameSkin/box.png");
    ferrox::Ref<GUIStyle> box =
        StyleFrom(skin->get_box().Get(), background.Get(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    box->set_alignment(TextAnchor::UpperCenter);
    ferrox::Ref<RectOffset> border = box->get_border();
    border->set_left(6);
    border->set_right(6);
    border->set_top(6);
    border->set_bottom(6);
    ferrox::Ref<RectOffset> padding = box->get_padding();
    padding->set_top(6);
    // With a null background the label paints text only, leaving the box behind it visible.
    ferrox::Ref<GUIStyle> label =
        StyleFrom(skin->get_label().Get(), nullptr, Color(1.0f, 0.92f, 0.3f, 1.0f));
    label->set_fontSize(20);
    // The tint is global GUI state: without saving and restoring it, whatever is drawn later would
    // be tinted too.
    const Color previous = GUI::get_backgroundColor();
    GUI::set_backgroundColor(Color(0.2f, 0.42f, 0.8f, 0.85f));
    GUI::Box(Rect(16.0f, 16.0f, 280.0f, 72.0f),
             GUIContent::New(ferrox::NewString("Tarnwick sample").Get()).Get(), box.Get());
    GUI::set_backgroundColor(previous);
    // Drawn after the box so that it lies on top. The box spans x 16 to 296 and y 16 to 88, the
    // label x 28 to 288 and y 44 to 76, so the text stays inside it, below the title at the top
    // edge.
    GUI::Label(Rect(28.0f, 44.0f, 260.0f, 32.0f),
               GUIContent::New(ferrox::NewString("Hello from OnGUI").Get()).Get(), label.Get());
}

FERROX_DESCRIBE(SampleOverlay) {
    builder.Constructor<&SampleOverlay::Ctor>();
    FERROX_METHOD(builder, OnGUI);
}

void RegisterSampleOverlay(ferrox::Image& image) {
    ferrox::RegisterClass<SampleOverlay>(image, "Vorn.ClientKit.Common");
}

} // namespace Vorn::ClientKit::Common
