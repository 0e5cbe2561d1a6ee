/*
 * Gives script code its view of sprites by passing each member straight to an engine call bound by
 * name. No result is cached, so each read asks the engine again, and the describe blocks at the
 * end record the members under the names scripts look up. The UV and size helpers are static and
 * take the sprite as an argument, where the sprite's own members pass themselves.
 */
#include "engine-api/Drawing/Sprites.h"

#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace SpriteCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// Self is the object the member was called on for these getters, and the sprite argument for the
// DataUtility calls further down.
constinit InternalCall<Rect(Self)> s_GetRect{"OndraEngine.Sprite::get_rect()"};
constinit InternalCall<float(Self)> s_GetPixelsPerUnit{"OndraEngine.Sprite::get_pixelsPerUnit()"};
constinit InternalCall<Self(Self)> s_GetTexture{"OndraEngine.Sprite::get_texture()"};
constinit InternalCall<Rect(Self)> s_GetTextureRect{"OndraEngine.Sprite::get_textureRect()"};
constinit InternalCall<Vector4(Self)> s_GetBorder{"OndraEngine.Sprite::get_border()"};
// The first Self is the renderer, the second the sprite it is to show.
constinit InternalCall<void(Self, Self)> s_SetSprite{
    "OndraEngine.SpriteRenderer::SetSprite_INTERNAL(OndraEngine.Sprite)"};
constinit InternalCall<Vector4(Self)> s_InnerUV{
    "OndraEngine.Sprites.DataUtility::GetInnerUV(OndraEngine.Sprite)"};
constinit InternalCall<Vector4(Self)> s_OuterUV{
    "OndraEngine.Sprites.DataUtility::GetOuterUV(OndraEngine.Sprite)"};
constinit InternalCall<Vector4(Self)> s_Padding{
    "OndraEngine.Sprites.DataUtility::GetPadding(OndraEngine.Sprite)"};
// Unlike its neighbours this call hands its result back through a pointer, so the caller provides
// the storage.
constinit InternalCall<void(Self, Vector2*)> s_MinSize{
    "OndraEngine.Sprites.DataUtility::Internal_GetMinSize(OndraEngine.Sprite,OndraEngine.Vector2&"
    ")"};
} // namespace SpriteCalls
} // namespace

using namespace SpriteCalls;

Rect Sprite::get_rect() {
    return s_GetRect(this);
}
float Sprite::get_pixelsPerUnit() {
    return s_GetPixelsPerUnit(this);
}
ferrox::Ref<Texture2D> Sprite::get_texture() {
    // The engine call returns a plain object reference, which As turns into the declared texture
    // type.
    return As<Texture2D>(s_GetTexture(this));
}
Rect Sprite::get_textureRect() {
    return s_GetTextureRect(this);
}
Vector4 Sprite::get_border() {
    return s_GetBorder(this);
}

void SpriteRenderer::set_sprite(Sprite* value) {
    // Null is not checked here; it goes on to the engine call as it is.
    s_SetSprite(this, value);
}

namespace Sprites {
Vector4 DataUtility::GetInnerUV(Sprite* sprite) {
    return s_InnerUV(sprite);
}
Vector4 DataUtility::GetOuterUV(Sprite* sprite) {
    return s_OuterUV(sprite);
}
Vector4 DataUtility::GetPadding(Sprite* sprite) {
    return s_Padding(sprite);
}
Vector2 DataUtility::GetMinSize(Sprite* sprite) {
    // Zeroed first, so the result is (0, 0) unless the call writes to it.
    Vector2 size{};
    s_MinSize(sprite, &size);
    return size;
}

FERROX_DESCRIBE(DataUtility) {
    // These are recorded as static because they have no receiver; the sprite is an ordinary
    // parameter.
    FERROX_METHOD(builder, GetInnerUV, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetOuterUV, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetPadding, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetMinSize, ferrox::kMethodStatic);
}
} // namespace Sprites

FERROX_DESCRIBE(Sprite) {
    FERROX_METHOD(builder, get_rect);
    FERROX_METHOD(builder, get_pixelsPerUnit);
    FERROX_METHOD(builder, get_texture);
    FERROX_METHOD(builder, get_textureRect);
    FERROX_METHOD(builder, get_border);
}

FERROX_DESCRIBE(SpriteRenderer) {
    FERROX_METHOD(builder, set_sprite);
}

} // namespace OndraEngine
