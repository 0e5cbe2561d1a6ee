/*
 * Loads or builds the GUI's fallback font, skin, clip texture and clip materials on first use, and
 * draws style textures and text with them. Each getter first resolves a cached instance ID and
 * makes the object again when that fails, so callers shouldn't hold the pointers for long. Making
 * a clip material also makes the clip texture, which is bound globally together with the name of
 * the matrix that SetGUIClipRect computes. ResetGUIDefaults only forgets the IDs.
 */
#include "IMGUI/GUIDefaults.h"

#include "Camera/GUITexture.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Vector3.h"
#include "Fonts/Font.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "IMGUI/GUIRenderServices.h"
#include "IMGUI/GUIStyle.h"
#include "Player/BuiltinResourceManager.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"

#include <cstring>

namespace {

int32_t g_BuiltinFont = 0;
int32_t g_BuiltinSkins[3] = {0, 0, 0};
int32_t g_ClipTexture = 0;
// A clip material and whether its shader was looked up: a missing shader is looked up once, not
// again at every clipped draw.
struct ClipMaterial {
    // Zero together with looked set means that an earlier attempt failed; a nonzero ID that no
    // longer resolves means that the material was destroyed and may be made again.
    int32_t id = 0;
    bool looked = false;
};
ClipMaterial g_ClipMaterial;
ClipMaterial g_ClipTextMaterial;
constexpr int kClassIDFerroxBehaviour = 114;

template <class T> T* Resolve(int32_t id) {
    return id != 0 ? dynamic_cast<T*>(ResolveInstanceID(id)) : nullptr;
}

// Only the outermost ring is 0. At 16 x 16 this leaves the 14 x 14 opaque texels that the clip
// matrix maps the clip rectangle onto.
void ClipPixel(Texture2D&, uint8_t* pixel, int x, int y, int width, int height) {
    *pixel = (x != 0 && y != 0 && x != width - 1 && y != height - 1) ? 255 : 0;
}

// Gives the cached material, builds it if needed, or returns null after a failed attempt. A
// failure lasts until ResetGUIDefaults clears the cache.
Ondra::Material* MakeClipMaterial(ClipMaterial& cache, const char* shaderName) {
    if (auto* material = Resolve<Ondra::Material>(cache.id))
        return material;
    if (cache.looked && cache.id == 0)
        return nullptr; // the shader is missing: drawing goes on without the material
    // Set before the lookup, so a failed lookup also counts as done.
    cache.looked = true;
    auto* shader = dynamic_cast<Shader*>(
        GetBuiltinResourceManager().GetResource(Shader::kClassID, shaderName));
    Ondra::Material* material =
        shader != nullptr ? Ondra::Material::CreateMaterial(*shader, 13) : nullptr;
    cache.id = material != nullptr ? material->GetInstanceID() : 0;
    // Binds the global clip texture, if it isn't there yet, before anything is drawn with the new
    // material.
    GetGUIClipTexture();
    return material;
}

int PropertyID(const char* name) {
    FastPropertyName id;
    id.Init(name);
    return id.index;
}

class DefaultGUIRenderServices final : public GUIRenderServices {
public:
    void DrawTexture(const Rectf& rect, Texture& texture, ColorRGBA32 color, int left, int right,
                     int top, int bottom) override {
        // A missing material is passed on as ID 0 and the texture is still drawn, whereas DrawText
        // gives up.
        Ondra::Material* material = GetGUIClipMaterial();
        DrawGUITextureDefaultSourceRect(rect, &texture, left, right, top, bottom, color.AsUInt32(),
                                        material != nullptr ? material->GetInstanceID() : 0);
    }
    // Draws the mesh once per material pass, moved to its place by a temporary view matrix.
    void DrawText(const Rectf& textRect, TextMeshGenerator& entry, Font* font) override {
        Ondra::Material* material = GetGUIClipTextMaterial();
        // The loop below takes its passes and channel assignments from the material, so there is
        // nothing to draw with when it is null.
        if (material == nullptr)
            return;
        const ColorRGBAf white{1, 1, 1, 1};
        material->SetColor(PropertyID("_Color"), white);
        Texture* texture = font != nullptr ? font->GetTexture() : nullptr;
        // A font without a texture of its own falls back to the main texture of its material.
        // Without either, null is set, which replaces the texture of the previous font on this
        // shared material.
        if (texture == nullptr && font != nullptr && font->GetMaterial() != nullptr)
            texture = font->GetMaterial()->GetTexture(PropertyID("_MainTex"));
        material->SetTexture(PropertyID("_MainTex"), texture);
        GfxDevice& device = GetGfxDevice();
        float view[16], world[16];
        // Copies are taken because the view is replaced below and both matrices must be back in
        // place for whatever is drawn next.
        std::memcpy(view, device.GetViewMatrix(), sizeof(view));
        std::memcpy(world, device.GetWorldMatrix(), sizeof(world));
        const Vector2f offset = entry.GetTextOffset(textRect);
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(offset.x, offset.y, 0));
        // Replaces the view rather than multiplying into it. GUIClip::Apply leaves an identity
        // view on Repaint and keeps the whole clip transform in the projection, so the text offset
        // is all the view has to carry.
        device.SetViewMatrix(translate.m_Data);
        const int passes = material->GetPassCount();
        for (int pass = 0; pass < passes; ++pass) {
            // A pass that yields no channels is skipped.
            if (const ChannelAssigns* channels = material->SetPass(pass))
                entry.Render(*channels);
        }
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
    }
};

DefaultGUIRenderServices g_Renderer;

} // namespace

// Null selects the built-in Arial; if that can't be loaded either, null is what gets set.
void GUIStyle::SetDefaultFont(Font* font) {
    if (font == nullptr)
        font =
            dynamic_cast<Font*>(GetBuiltinResourceManager().GetResource(ClassID_Font, "Arial.ttf"));
    SetDefaultGUIFont(font);
}

Font* GUIStyle::GetBuiltinFont() {
    if (Font* cached = Resolve<Font>(g_BuiltinFont))
        return cached;
    auto* font =
        dynamic_cast<Font*>(GetBuiltinResourceManager().GetResource(ClassID_Font, "Arial.ttf"));
    // A failure isn't remembered, so each further call tries the load again and logs again.
    if (font == nullptr) {
        LogMessage("Couldn't load default font or font material!", 0, "", 0, kLogModeLog);
        g_BuiltinFont = 0;
        return nullptr;
    }
    g_BuiltinFont = font->GetInstanceID();
    return font;
}

// Loads only entry 0. The other two valid indices keep ID 0 and give null.
Object* GetBuiltinSkin(int index) {
    if (index < 0 || index > 2)
        return nullptr;
    if (Resolve<Object>(g_BuiltinSkins[0]) == nullptr) {
        Object* skin = GetBuiltinResourceManager().GetResource(kClassIDFerroxBehaviour,
                                                               "GameSkin/GameSkin.guiskin");
        g_BuiltinSkins[0] = skin != nullptr ? skin->GetInstanceID() : 0;
    }
    return Resolve<Object>(g_BuiltinSkins[index]);
}

Object* GetDefaultGUISkin() {
    return GetBuiltinSkin(0);
}

namespace {

// Calls the pixel function once per pixel, rows first (x fastest), with each pixel's address
// in the tightly packed image.
void FillTextureFromFunction(Texture2D& texture, int width, int height, int format,
                             TexturePixelFunction function) {
    // Leaves the image untouched if there is no pixel memory or the format has no positive byte
    // size per pixel.
    uint8_t* pixels = texture.GetRawImageData();
    const int bytes = GetBytesFromTextureFormat(format);
    if (pixels == nullptr || bytes <= 0)
        return;
    // The row is widened before the multiplication, so large images don't overflow int. In a 16
    // wide, one-byte image, pixel (3, 2) lies at offset 35.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            function(texture, pixels + (std::size_t(y) * width + x) * bytes, x, y, width, height);
}

} // namespace

// Returns null only if the object can't be created. If its storage can't be set up, the texture
// comes back unfilled, so a non-null result doesn't prove that the function ran.
Texture2D* CreateTexture2DFromFunction(int width, int height, int format,
                                       TexturePixelFunction function, bool mipMaps) {
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(AwakeFromLoadMode(4));
    texture->SetHideFlags(13);
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1))
        return texture;
    texture->SetAnisoLevel(0);
    FillTextureFromFunction(*texture, width, height, format, function);
    // Smaller levels are computed from the base level, so this must follow the fill, and
    // UpdateImageData comes last to pick up both.
    if (mipMaps)
        texture->RebuildMipMap();
    texture->UpdateImageData();
    return texture;
}

// Builds the texture once and keeps it by ID; if it was destroyed, the next call makes it and its
// global binding again.
Texture2D* GetGUIClipTexture() {
    if (auto* texture = Resolve<Texture2D>(g_ClipTexture))
        return texture;
    Texture2D* texture = CreateTexture2DFromFunction(16, 16, kTexFormatAlpha8, &ClipPixel, false);
    if (texture == nullptr)
        return nullptr;
    g_ClipTexture = texture->GetInstanceID();
    texture->SetFilterMode(0);
    texture->SetWrapMode(1);
    PropertySheet& global = PropertySheet::Global();
    const int textureName = PropertyID("_GUIClipTexture");
    global.SetTexture(textureName, texture);
    // The entry is looked up after SetTexture has stored the texture under this name. Naming the
    // matrix here ties the texture's coordinates to the value SetGUIClipRect publishes for each
    // clip.
    if (TexEnv* env = global.FindTexEnv(textureName)) {
        env->matrixName = PropertyID("_GUIClipTextureMatrix");
        env->identityMatrix = false;
        env->SetTexGenMode(3);
    }
    return texture;
}

Ondra::Material* GetGUIClipMaterial() {
    return MakeClipMaterial(g_ClipMaterial, "Internal-GUITextureClip.shader");
}
Ondra::Material* GetGUIClipTextMaterial() {
    return MakeClipMaterial(g_ClipTextMaterial, "Internal-GUITextureClipText.shader");
}

// Fresh ClipMaterial values also clear the looked flags, so a shader that was missing before is
// looked up again.
void ResetGUIDefaults() {
    g_BuiltinFont = 0;
    g_BuiltinSkins[0] = g_BuiltinSkins[1] = g_BuiltinSkins[2] = 0;
    g_ClipTexture = 0;
    g_ClipMaterial = ClipMaterial();
    g_ClipTextMaterial = ClipMaterial();
}

void InstallDefaultGUIRenderServices() {
    // The slot receives a pointer to a static object, so nothing has to be freed.
    GUIRenderServicesSlot().Install(&g_Renderer);
}
