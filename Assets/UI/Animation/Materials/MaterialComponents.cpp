/*
 * Gives widgets override materials and keeps a renderer quad in step with a widget. The three
 * installers share one path: copy the configured material, put the widget's current texture on the
 * copy, then hand it to set_overrideMaterial, so the configured asset itself is not modified. They
 * differ in where the texture comes from: the label and sprite components read the widget's own
 * material, MaterialChanger the one being drawn. QuadWidget works apart from them and relies on
 * Awake having cached its material before Update or SetTexture runs.
 */
#include "UI/Animation/Materials/MaterialComponents.h"

#include "UI/Animation/Materials/MaterialsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

namespace Vorn::UIAnimation {

ferrox::Ref<OndraEngine::Material> CopyMaterial(OndraEngine::Material* source) {
    // Tests through the engine's own conversion, not a bare pointer comparison, so a destroyed
    // material is refused like a null one.
    if (!OndraEngine::Object::op_Implicit(source))
        ferrox::RaiseNullReference();
    auto copy = ferrox::New<OndraEngine::Material>();
    copy->CtorWithMaterial(source);
    return copy;
}

namespace {

// The texture the widget's own material draws (not an override's).
ferrox::Ref<OndraEngine::Texture> OwnTexture(ferrox::Ref<OndraEngine::Material> own) {
    return OndraEngine::IsAlive(own) ? own->get_mainTexture() : nullptr;
}

} // namespace

FERROX_DESCRIBE(CustomLabelMaterial) {
    // The same field list declares the members in the header, so a field added there is recorded
    // here as well.
    VORN_CUSTOMLABELMATERIAL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}

void CustomLabelMaterial::Start() {
    // A missing widget ends quietly, but with a widget present a missing Material still raises in
    // CopyMaterial.
    if (!OndraEngine::IsAlive(Sprite))
        return;
    ferrox::Ref<OndraEngine::Material> m = CopyMaterial(Material.Get());
    // The qualified call bypasses the virtual get_material, which would return a live override and
    // so its texture. If the own material is gone, null replaces the texture copied from Material.
    m->set_mainTexture(OwnTexture(Sprite->UILabel::get_material()).Get());
    Sprite->set_overrideMaterial(m);
}

FERROX_DESCRIBE(CustomSpriteMaterial) {
    VORN_CUSTOMSPRITEMATERIAL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}

void CustomSpriteMaterial::Start() {
    if (!OndraEngine::IsAlive(Sprite))
        return;
    ferrox::Ref<OndraEngine::Material> m = CopyMaterial(Material.Get());
    m->set_mainTexture(OwnTexture(Sprite->UISprite::get_material()).Get());
    Sprite->set_overrideMaterial(m);
}

FERROX_DESCRIBE(QuadWidget) {
    VORN_QUADWIDGET_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, SetTexture);
}

void QuadWidget::Awake() {
    _rend = get_gameObject()->GetComponent<OndraEngine::Renderer>();
    if (!OndraEngine::IsAlive(_rend))
        ferrox::RaiseNullReference();
    // Fetched once; a material given to the renderer later is not picked up by Update or
    // SetTexture.
    _mat = _rend->get_material();
}

void QuadWidget::Start() {
    if (!OndraEngine::IsAlive(Widget))
        ferrox::RaiseNullReference();
    // The size is read only here, so later resizing is not followed, unlike the colour. A 200 by
    // 50 widget gives the scale (200, 50, 1).
    get_transform()->set_localScale(
        {static_cast<float>(Widget->get_width()), static_cast<float>(Widget->get_height()), 1.0f});
}

void QuadWidget::Update() {
    if (!OndraEngine::IsAlive(Widget) || !OndraEngine::IsAlive(_mat))
        ferrox::RaiseNullReference();
    _mat->SetColor(ferrox::NewString("_Color").Get(), Widget->get_color());
}

void QuadWidget::SetTexture(ferrox::Ref<OndraEngine::Texture> texture) {
    if (!OndraEngine::IsAlive(_mat))
        ferrox::RaiseNullReference();
    _mat->set_mainTexture(texture.Get());
}

} // namespace Vorn::UIAnimation

FERROX_DESCRIBE(MaterialChanger) {
    VORN_MATERIALCHANGER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
}

void MaterialChanger::Awake() {
    using Vorn::UIAnimation::IOverridableMaterial;
    IOverridableMaterial* target = nullptr;
    for (ferrox::Ref<OndraEngine::FerroxBehaviour> behaviour :
         get_gameObject()->GetComponents<OndraEngine::FerroxBehaviour>()) {
        // The interface is unrelated to FerroxBehaviour, so only a run-time cast can find it. The
        // first match wins.
        target = dynamic_cast<IOverridableMaterial*>(behaviour.Get());
        if (target != nullptr)
            break;
    }
    if (target == nullptr)
        ferrox::RaiseNullReference();
    // Must be read before the override is installed: for a widget not drawn yet this falls back to
    // get_material(), which would then return the new override.
    ferrox::Ref<OndraEngine::Material> drawn = target->get_dynamicMaterial();
    if (!OndraEngine::IsAlive(drawn))
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Material> m = Vorn::UIAnimation::CopyMaterial(Material.Get());
    m->set_mainTexture(drawn->get_mainTexture().Get());
    target->set_overrideMaterial(m);
}

void Vorn::UIAnimation::RegisterOverridableMaterialClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IOverridableMaterial>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<UILabelCustom>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<UISpriteCustom>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<UITextureCustom>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<UILabelTexturedCustom>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<UITextureMaskedCustom>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<CustomLabelMaterial>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<CustomSpriteMaterial>(image, kUIAnimationNamespace);
    ferrox::RegisterClass<QuadWidget>(image, kUIAnimationNamespace);
    // Declared outside Vorn::UIAnimation, hence not registered under kUIAnimationNamespace like
    // the others.
    ferrox::RegisterClass<MaterialChanger>(image, "");
}
