/*
 * Connects script calls on sprites to the native Sprite and SpriteRenderer. Each binding turns its
 * script wrapper into the native object, raising a script exception if that fails, then reads or
 * sets a value and converts between native and script types. One table pairs the script names with
 * the functions; the module queues a registration function, which hands that table to the script
 * run time when it is called.
 */
#include "Sprites/ScriptBindings/SpriteBindings.h"

#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpritesModule.h"
#include "engine-api/Values/ValueTypes.h"

namespace {

using OndraEngine::Rect;
using OndraEngine::Vector2;
using OndraEngine::Vector4;

// A null or destroyed sprite raises the null-reference script exception.
Sprite& SpriteOrRaise(ScriptingObjectPtr wrapper) {
    // The class ID makes the static_cast valid, and the reference returned is not owned by the
    // caller.
    return *static_cast<Sprite*>(ScriptingObjectToObjectOrRaise(wrapper, ClassID_Sprite));
}

Rect ToScript(const Rectf& r) {
    return Rect(r.x, r.y, r.width, r.height);
}

Vector4 ToScript(const Vector4f& v) {
    return Vector4{v.x, v.y, v.z, v.w};
}

Rect Sprite_get_rect(ScriptingObjectPtr self) {
    return ToScript(SpriteOrRaise(self).GetRect());
}

float Sprite_get_pixelsPerUnit(ScriptingObjectPtr self) {
    return SpriteOrRaise(self).GetPixelsToUnits();
}

ScriptingObjectPtr Sprite_get_texture(ScriptingObjectPtr self) {
    // Goes through the instance ID, so a texture that has been destroyed resolves to null and the
    // script gets null instead of an exception.
    const int id = SpriteOrRaise(self).GetRenderData().texture.GetInstanceID();
    Object* texture = ResolveInstanceID(id);
    return texture != nullptr ? GetScriptingWrapperForObject(texture) : nullptr;
}

Rect Sprite_get_textureRect(ScriptingObjectPtr self) {
    const SpriteRenderData& rd = SpriteOrRaise(self).GetRenderData();
    // Raising leaves the function by an exception, so a tightly packed sprite's rectangle does not
    // reach the script.
    if (rd.IsTightlyPacked())
        RaiseEngineException("%s", "Sprite is not rectangle-packed. TextureRect is invalid.");
    return ToScript(rd.textureRect);
}

Vector4 Sprite_get_border(ScriptingObjectPtr self) {
    return ToScript(SpriteOrRaise(self).GetBorder());
}

Vector4 DataUtility_GetInnerUV(ScriptingObjectPtr sprite) {
    return ToScript(SpriteOrRaise(sprite).GetInnerUV());
}

Vector4 DataUtility_GetOuterUV(ScriptingObjectPtr sprite) {
    return ToScript(SpriteOrRaise(sprite).GetOuterUV());
}

Vector4 DataUtility_GetPadding(ScriptingObjectPtr sprite) {
    return ToScript(SpriteOrRaise(sprite).GetPadding());
}

void DataUtility_Internal_GetMinSize(ScriptingObjectPtr sprite, Vector2* out) {
    // The sprite is resolved before out is looked at, so a missing sprite raises even when out is
    // null.
    const Vector2f size = SpriteOrRaise(sprite).GetMinSize();
    if (out != nullptr)
        *out = Vector2{size.x, size.y};
}

// The renderer resolves the sprite itself: a null sprite passes 0, a destroyed one its old ID.
void SpriteRenderer_SetSprite_INTERNAL(ScriptingObjectPtr self, ScriptingObjectPtr sprite) {
    ScriptingObjectToOrRaise<SpriteRenderer>(self)->SetSprite(
        PPtr<Sprite>(ScriptingObjectToInstanceID(sprite)));
}

// The function addresses go in with their signatures unchecked against the script side: a changed
// parameter or return type here must be matched in the script declaration, and in callers that
// cast the function by name.
const InternalCallEntry kSpriteCalls[] = {
    InternalCallEntry("OndraEngine.Sprite::get_rect", &Sprite_get_rect),
    InternalCallEntry("OndraEngine.Sprite::get_pixelsPerUnit", &Sprite_get_pixelsPerUnit),
    InternalCallEntry("OndraEngine.Sprite::get_texture", &Sprite_get_texture),
    InternalCallEntry("OndraEngine.Sprite::get_textureRect", &Sprite_get_textureRect),
    InternalCallEntry("OndraEngine.Sprite::get_border", &Sprite_get_border),
    InternalCallEntry("OndraEngine.SpriteRenderer::SetSprite_INTERNAL",
                      &SpriteRenderer_SetSprite_INTERNAL),
    InternalCallEntry("OndraEngine.Sprites.DataUtility::GetInnerUV", &DataUtility_GetInnerUV),
    InternalCallEntry("OndraEngine.Sprites.DataUtility::GetOuterUV", &DataUtility_GetOuterUV),
    InternalCallEntry("OndraEngine.Sprites.DataUtility::GetPadding", &DataUtility_GetPadding),
    InternalCallEntry("OndraEngine.Sprites.DataUtility::Internal_GetMinSize",
                      &DataUtility_Internal_GetMinSize),
};

void AddSpriteBindings() {
    // Queues the function without running it, so the table is registered when the registration
    // list is processed.
    AddInternalCallRegistration(&RegisterSpriteBindings);
}

} // namespace

std::span<const InternalCallEntry> SpriteInternalCalls() {
    // The span views a constant array of static storage, so it stays valid and callers need not
    // copy it.
    return kSpriteCalls;
}

void RegisterSpriteBindings() {
    RegisterInternalCalls(kSpriteCalls);
}

const EngineModule& SpriteBindingsModule() {
    // Both are static because the module keeps referring to the list of needs after this function
    // returns.
    static const EngineModuleAccessor needs[] = {&SpritesModule, &FerroxModule};
    static const EngineModule module{
        .name = "sprite-bindings", .needs = needs, .registerClasses = &AddSpriteBindings};
    return module;
}
