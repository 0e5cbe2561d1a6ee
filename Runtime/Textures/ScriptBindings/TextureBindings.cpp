/*
 * Carries calls from script code to native textures. A call receives script wrapper objects and
 * plain integers, turns the wrapper into a native object through one of the OrRaise helpers, and
 * then forwards to the texture's own methods. Pixel calls pass through a further check that the
 * pixels are still readable. Trouble reaches the script as a raised exception, or in some cases as
 * a logged error and a null result. The table near the end pairs script names with bodies; the
 * module queues its registration, and the calls become reachable by name once the registration
 * list has run.
 */
#include "Textures/ScriptBindings/TextureBindings.h"

#include "AssetBundles/WWW.h"
#include "AssetBundles/WWWCached.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Layout.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using OndraEngine::Color;

// The class ID given to the helper is what makes the static_cast valid, so the two must change
// together. A wrapper whose native texture has been destroyed raises a null reference exception
// here. Asking for the base class lets Texture2D wrappers through as well.
Texture& TextureOrRaise(ScriptingObjectPtr wrapper) {
    return *static_cast<Texture*>(ScriptingObjectToObjectOrRaise(wrapper, ClassID_Texture));
}

Texture2D& Texture2DOrRaise(ScriptingObjectPtr wrapper) {
    return *static_cast<Texture2D*>(ScriptingObjectToObjectOrRaise(wrapper, ClassID_Texture2D));
}

// Pixel access needs the pixels kept for scripts.
Texture2D& ReadableTexture2DOrRaise(ScriptingObjectPtr wrapper) {
    // The object is resolved before its flag is read, so a destroyed texture raises the null
    // reference exception and not the message below. That message also needs a live object for its
    // name.
    Texture2D& texture = Texture2DOrRaise(wrapper);
    if (!texture.IsReadable())
        RaiseEngineException("Texture '%s' is not readable, the texture memory can not be "
                             "accessed from scripts. You can make the texture readable in the "
                             "Texture Import Settings.",
                             texture.GetName());
    return texture;
}

Color ToScript(const ColorRGBAf& c) {
    return Color{c.r, c.g, c.b, c.a};
}

// Null without a manager, which GetPixels turns into a logged error and a null array.
ScriptingClassPtr ColorClass() {
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr ? manager->GetEngineClass("Color", true) : nullptr;
}

// --- OndraEngine.Texture ---

int32_t Texture_Internal_GetWidth(ScriptingObjectPtr texture) {
    return TextureOrRaise(texture).GetDataWidth();
}

int32_t Texture_Internal_GetHeight(ScriptingObjectPtr texture) {
    return TextureOrRaise(texture).GetDataHeight();
}

void Texture_set_filterMode(ScriptingObjectPtr self, int32_t mode) {
    TextureOrRaise(self).SetFilterMode(mode);
}

void Texture_set_wrapMode(ScriptingObjectPtr self, int32_t mode) {
    TextureOrRaise(self).SetWrapMode(mode);
}

// --- OndraEngine.Texture2D ---

void Texture2D_Internal_Create(ScriptingObjectPtr self, int32_t width, int32_t height,
                               int32_t format, int32_t mipmap, int32_t linear, intptr_t native) {
    // The order matters: initialise, set the colour space, bind the wrapper, then awake. Binding
    // follows the parameter check, so a refused call leaves the script object without a native
    // texture.
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseEngineException("%s", "Failed to create texture because of invalid parameters.");
    texture->Reset();
    if (!texture->InitTexture(width, height, format,
                              ScriptingBoolArgument(mipmap) ? Texture2D::kMipmapMask : 0, 1,
                              native)) {
        // Raising leaves this function at once, so the half-made texture has to be destroyed
        // first; nothing else refers to it yet.
        DestroySingleObject(texture);
        RaiseEngineException("%s", "Failed to create texture because of invalid parameters.");
    }
    // The flag is inverted on the way: linear gives 0, and not linear gives 1, which means sRGB.
    texture->SetStoredColorSpace(ScriptingBoolArgument(linear) ? 0 : 1);
    ConnectScriptingWrapperToObject(self, texture);
    texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
}

// This texture was made by the engine, so its wrapper is fetched from the native object.
// Internal_Create goes the other way and binds a native object to a wrapper that exists already.
ScriptingObjectPtr Texture2D_get_whiteTexture() {
    return GetScriptingWrapperForObject(GetWhiteTexture());
}

// The colour arrives by pointer here, while GetPixel returns its colour by value; the script side
// has to match each form.
void Texture2D_INTERNAL_CALL_SetPixel(ScriptingObjectPtr self, int32_t x, int32_t y,
                                      const Color* color) {
    Texture2D& texture = ReadableTexture2DOrRaise(self);
    texture.SetPixel(0, x, y, ColorRGBAf(color->r, color->g, color->b, color->a));
}

Color Texture2D_GetPixel(ScriptingObjectPtr self, int32_t x, int32_t y) {
    return ToScript(ReadableTexture2DOrRaise(self).GetPixel(0, x, y));
}

Color Texture2D_GetPixelBilinear(ScriptingObjectPtr self, float u, float v) {
    return ToScript(ReadableTexture2DOrRaise(self).GetPixelBilinear(0, u, v));
}

void Texture2D_SetPixels(ScriptingObjectPtr self, int32_t x, int32_t y, int32_t blockWidth,
                         int32_t blockHeight, ScriptingArrayPtr colors, int32_t mipLevel) {
    Texture2D& texture = ReadableTexture2DOrRaise(self);
    // A null array counts as an empty one. In both cases data stays null, so no address of element
    // 0 is taken from an array without elements, and the native call still runs with a count of 0.
    const int32_t count = colors != nullptr ? GetScriptingArrayLength(colors) : 0;
    // Script colours and engine colours share their layout: four floats.
    static_assert(sizeof(Color) == sizeof(ColorRGBAf));
    const auto* data =
        count != 0
            ? static_cast<const ColorRGBAf*>(GetScriptingArrayElementPtr(colors, 0, sizeof(Color)))
            : nullptr;
    texture.SetPixels(x, y, blockWidth, blockHeight, count, data, mipLevel, 0);
}

ScriptingArrayPtr Texture2D_GetPixels(ScriptingObjectPtr self, int32_t x, int32_t y,
                                      int32_t blockWidth, int32_t blockHeight, int32_t mipLevel) {
    Texture2D& texture = ReadableTexture2DOrRaise(self);
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits, but here gives
    // 4294967296 and is refused. Each side is also tested for its sign, since -2 x -3 gives a
    // harmless-looking 6.
    const int64_t count = int64_t{blockWidth} * blockHeight;
    if (blockWidth < 0 || blockHeight < 0 || count > INT32_MAX)
        RaiseArgumentException("%s", "GetPixels block size is out of range");
    ScriptingClassPtr colorClass = ColorClass();
    if (colorClass == nullptr) {
        ONDRA_ERROR("GetPixels: the script class OndraEngine.Color is missing");
        return nullptr;
    }
    // A block with a zero side yields an empty array, and the native read is skipped because there
    // is no element to write to.
    ScriptingArrayPtr colors = CreateScriptingArray(colorClass, static_cast<int32_t>(count));
    if (colors != nullptr && count != 0)
        texture.GetPixels(
            x, y, blockWidth, blockHeight, mipLevel, 0,
            static_cast<ColorRGBAf*>(GetScriptingArrayElementPtr(colors, 0, sizeof(Color))));
    return colors;
}

// The readable check applies to this call too, so once a texture has been made unreadable a second
// Apply raises.
void Texture2D_Apply(ScriptingObjectPtr self, int32_t updateMipmaps, int32_t makeNoLongerReadable) {
    ReadableTexture2DOrRaise(self).Apply(ScriptingBoolArgument(updateMipmaps),
                                         ScriptingBoolArgument(makeNoLongerReadable));
}

// --- OndraEngine.WWW ---

constexpr const char* kDisposedWWW = "WWW class has already been disposed.";

ScriptingObjectPtr WWW_GetTexture(ScriptingObjectPtr self, int32_t markNonReadable) {
    auto* request = static_cast<WWW*>(GetNativePointerOrRaise(self, kDisposedWWW));
    // Tested before a texture is created, so a cached request leaves no object behind.
    if (request->GetType() == kWWWCachedType) {
        ONDRA_ERROR("WWWCached data can only be accessed using the assetBundle property!");
        return nullptr;
    }
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    // The pointer is fetched again after the texture work, raising if the script object has lost
    // it meanwhile. A request that is not ready hands the loader null and size 0.
    request = static_cast<WWW*>(GetNativePointerOrRaise(self, "GetRef"));
    const bool readable = request->IsReadyToRead();
    LoadMemoryBufferIntoTexture(*texture, readable ? request->GetData() : nullptr,
                                readable ? request->GetSize() : 0, false,
                                ScriptingBoolArgument(markNonReadable));
    // Without access to the answer its pixels stay out of scripts' reach.
    if (request->GetSecurityPolicy() == 0)
        texture->SetIsReadable(false);
    GetNativePointerOrRaise(self, "GetRef");
    return GetScriptingWrapperForObject(texture);
}

// Callers look a body up by its exact string and cast it to a function pointer type. A changed
// name or signature must therefore be changed on the calling side as well, the tests included.
const InternalCallEntry kTextureCalls[] = {
    InternalCallEntry("OndraEngine.Texture::Internal_GetWidth", &Texture_Internal_GetWidth),
    InternalCallEntry("OndraEngine.Texture::Internal_GetHeight", &Texture_Internal_GetHeight),
    InternalCallEntry("OndraEngine.Texture::set_filterMode", &Texture_set_filterMode),
    InternalCallEntry("OndraEngine.Texture::set_wrapMode", &Texture_set_wrapMode),
    InternalCallEntry("OndraEngine.Texture2D::Internal_Create", &Texture2D_Internal_Create),
    InternalCallEntry("OndraEngine.Texture2D::get_whiteTexture", &Texture2D_get_whiteTexture),
    InternalCallEntry("OndraEngine.Texture2D::INTERNAL_CALL_SetPixel",
                      &Texture2D_INTERNAL_CALL_SetPixel),
    InternalCallEntry("OndraEngine.Texture2D::GetPixel", &Texture2D_GetPixel),
    InternalCallEntry("OndraEngine.Texture2D::GetPixelBilinear", &Texture2D_GetPixelBilinear),
    InternalCallEntry("OndraEngine.Texture2D::SetPixels", &Texture2D_SetPixels),
    InternalCallEntry("OndraEngine.Texture2D::GetPixels", &Texture2D_GetPixels),
    InternalCallEntry("OndraEngine.Texture2D::Apply", &Texture2D_Apply),
    InternalCallEntry("OndraEngine.WWW::GetTexture", &WWW_GetTexture),
};

// Only queues the registration; the names resolve after the list has been run.
void AddTextureBindings() {
    AddInternalCallRegistration(&RegisterTextureBindings);
}

} // namespace

// The span views the static table and copies nothing, so it stays valid while the program runs.
std::span<const InternalCallEntry> TextureInternalCalls() {
    return kTextureCalls;
}

void RegisterTextureBindings() {
    RegisterInternalCalls(kTextureCalls);
}

// Built on the first call. The needed modules are listed as accessor functions, so building this
// one does not call theirs.
const EngineModule& TextureBindingsModule() {
    static const EngineModuleAccessor needs[] = {&TexturesModule, &FerroxModule};
    static const EngineModule module{
        .name = "texture-bindings", .needs = needs, .registerClasses = &AddTextureBindings};
    return module;
}
