#include "Textures/BuiltinTextures.h"

#include "Core/BaseObject/Object.h"
#include "Core/Math/Vector4.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture2D.h"
#include "Textures/Texture3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct BuiltinTextureState {
    bool created = false;
    int white = 0, black = 0, attenuation = 0, halo = 0;
    TextureID builtinIDs[6] = {};
    TextureID blackID = 0;
};
BuiltinTextureState g_Builtins;

// The xorshift-128 generator of this module, seeded with 0.
struct XorShift128 {
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    uint32_t Next() {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    float NextFloat() { return static_cast<float>(Next() & 0x7FFFFFu) / 8388608.0f; }
};
XorShift128 g_RotationRandom;

uint8_t UnitToByte(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

void Fill(uint8_t* p, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void FlatNormal(Texture2D&, uint8_t* p, int, int, int, int) {
    Fill(p, 127, 127, 255, 127);
}
void White(Texture2D&, uint8_t* p, int, int, int, int) {
    Fill(p, 255, 255, 255, 255);
}
void Black(Texture2D&, uint8_t* p, int, int, int, int) {
    Fill(p, 0, 0, 0, 0);
}
void Red(Texture2D&, uint8_t* p, int, int, int, int) {
    Fill(p, 255, 0, 0, 0);
}
void Grey(Texture2D&, uint8_t* p, int, int, int, int) {
    Fill(p, 127, 127, 127, 127);
}
void Default128(Texture2D&, uint8_t* p, int, int, int, int) {
    Fill(p, 128, 128, 128, 128);
}
void GreyRamp(Texture2D&, uint8_t* p, int x, int, int, int) {
    const uint8_t v = static_cast<uint8_t>(x);
    Fill(p, v, v, v, v);
}
void RandomRotation(Texture2D&, uint8_t* p, int, int, int, int) {
    const float t = 2.0f * 3.14159265358979f * g_RotationRandom.NextFloat();
    const float c = std::cos(t), s = std::sin(t);
    Fill(p, UnitToByte(c * 0.5f + 0.5f), UnitToByte(-s * 0.5f + 0.5f), UnitToByte(s * 0.5f + 0.5f),
         UnitToByte(c * 0.5f + 0.5f));
}
void HaloFalloff(Texture2D&, uint8_t* p, int x, int y, int width, int height) {
    const int hw = width / 2, hh = height / 2;
    const float dy = static_cast<float>(y - hh) / static_cast<float>(hh);
    const float dx = static_cast<float>(x - hw) / static_cast<float>(hw);
    const float d = dy * dy + dx * dx;
    p[0] = d > 1.0f ? 0 : static_cast<uint8_t>((1.0f - d) * 255.0f + 0.5f);
}
void Attenuation8(Texture2D&, uint8_t* p, int x, int, int width, int) {
    p[0] = static_cast<uint8_t>(
        LightAttenuationCurve(static_cast<float>(x) / static_cast<float>(width)) * 255.0f + 0.5f);
}
void Attenuation16(Texture2D&, uint16_t* p, int x, int, int width, int) {
    p[0] = static_cast<uint16_t>(
        LightAttenuationCurve(static_cast<float>(x) / static_cast<float>(width)) * 65535.0f + 0.5f);
}
void Default3D(uint8_t* p, int, int, int, int, int, int) {
    Fill(p, 128, 128, 128, 128);
}
void DefaultCube(uint8_t* p, float, float, float) {
    Fill(p, 128, 128, 128, 128);
}

const int kDitherTable[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
void DitherMask(uint8_t* p, int x, int y, int z, int, int, int) {
    const int k = kDitherTable[y * 4 + x];
    const bool set = z <= 7 ? k < z : k >= 15 - z;
    p[0] = set ? 255 : 0;
}

template <class T> T* NewHidden(int classID) {
    T* texture =
        static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    texture->SetHideFlags(kHideAndDontSave);
    return texture;
}

void SetSlot(GfxDevice& device, int slot, int vectorParam, Texture* texture) {
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    TexEnv& env = values.GetWritableTexEnvParam(slot);
    if (texture == nullptr) {
        env = TexEnv();
        env.textureID = 0;
        values.SetVectorParam(vectorParam, Vector4f(0, 0, 0, 0));
        return;
    }
    env.textureID = texture->GetTextureID();
    env.dimension = texture->GetDimension();
    const float w = static_cast<float>(texture->GetGLWidth()),
                h = static_cast<float>(texture->GetGLHeight());
    values.SetVectorParam(vectorParam,
                          Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(), w, h));
}

Texture2D* Resolve(int instanceID) {
    return instanceID != 0 ? static_cast<Texture2D*>(ResolveInstanceID(instanceID)) : nullptr;
}

} // namespace

float LightAttenuationCurve(float t) {
    const float base = 1.0f / (1.0f + 25.0f * t);
    if (t < 0.64f)
        return base;
    if (t <= 1.0f)
        return base * (1.0f - (t - 0.64f) / 0.36f);
    return 0.0f;
}

Texture2D* CreateBuiltinTexture2D(int width, int height, int format, BuiltinPixelFunction function,
                                  bool mipMap) {
    Texture2D* texture = NewHidden<Texture2D>(ClassID_Texture2D);
    if (texture == nullptr || !texture->InitTexture(width, height, format, mipMap ? 1 : 0, 1, 0))
        return texture;
    texture->GetSettings().m_Aniso = 0;
    const int bpp = GetBytesFromTextureFormat(format);
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            function(*texture, pixels + (static_cast<ptrdiff_t>(y) * width + x) * bpp, x, y, width,
                     height);
    if (mipMap)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

Texture2D* CreateBuiltinTexture2D16(int width, int height, int format,
                                    BuiltinPixelFunction16 function, bool mipMap) {
    Texture2D* texture = NewHidden<Texture2D>(ClassID_Texture2D);
    if (texture == nullptr || !texture->InitTexture(width, height, format, mipMap ? 1 : 0, 1, 0))
        return texture;
    texture->GetSettings().m_Aniso = 0;
    uint8_t* pixels = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint16_t value = 0;
            function(*texture, &value, x, y, width, height);
            std::memcpy(pixels + (static_cast<ptrdiff_t>(y) * width + x) * 2, &value, 2);
        }
    if (mipMap)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

Texture3D* CreateBuiltinTexture3D(int width, int height, int depth, int format,
                                  BuiltinPixelFunction3D function, bool mipMap) {
    Texture3D* texture = NewHidden<Texture3D>(ClassID_Texture3D);
    if (texture == nullptr || !texture->InitTexture(width, height, depth, format, mipMap))
        return texture;
    const int bpp = GetBytesFromTextureFormat(format);
    uint8_t* pixels = texture->GetImageData();
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                function(pixels + ((static_cast<ptrdiff_t>(z) * height + y) * width + x) * bpp, x,
                         y, z, width, height, depth);
    texture->Apply(false);
    return texture;
}

Cubemap* CreateBuiltinCubemap(int size, int format, BuiltinPixelFunctionCube function,
                              bool mipMap) {
    Cubemap* texture = NewHidden<Cubemap>(ClassID_Cubemap);
    if (texture == nullptr || !texture->InitTexture(size, size, format, mipMap ? 1 : 0, 6, 0))
        return texture;
    const int bpp = GetBytesFromTextureFormat(format);
    for (int face = 0; face < 6; ++face) {
        uint8_t* pixels = texture->GetRawImageData() +
                          static_cast<ptrdiff_t>(face) * texture->GetCompleteImageSize();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float s = 2.0f * static_cast<float>(x) / static_cast<float>(size) - 1.0f;
                const float t = 2.0f * static_cast<float>(y) / static_cast<float>(size) - 1.0f;
                const float dirs[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t},
                                          {s, -1, -t}, {s, -t, 1},  {-s, -t, -1}};
                function(pixels + (static_cast<ptrdiff_t>(y) * size + x) * bpp, dirs[face][0],
                         dirs[face][1], dirs[face][2]);
            }
    }
    texture->UpdateImageDataDontTouchMipmap();
    return texture;
}

void CreateBuiltinTextures() {
    if (g_Builtins.created)
        return;
    g_Builtins.created = true;
    g_RotationRandom = XorShift128();
    Texture2D* flatNormal = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, FlatNormal, false);
    Texture2D* white = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, White, false);
    Texture2D* black = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Black, false);
    Texture2D* rotation = CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, RandomRotation, false);
    Texture2D* red = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Red, true);
    Texture2D* grey = CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, Grey, false);
    Texture2D* ramp = CreateBuiltinTexture2D(256, 2, kTexFormatRGBA32, GreyRamp, false);
    if (ramp != nullptr)
        ramp->SetWrapMode(kTexWrapClamp);
    Texture2D* halo = CreateBuiltinTexture2D(64, 64, kTexFormatAlpha8, HaloFalloff, false);
    if (halo != nullptr)
        halo->SetWrapMode(kTexWrapClamp);
    Texture2D* attenuation =
        gGraphicsCaps.supportsTextureFormat[kTexFormatAlpha16]
            ? CreateBuiltinTexture2D16(1024, 1, kTexFormatAlpha16, Attenuation16, false)
            : CreateBuiltinTexture2D(1024, 1, kTexFormatAlpha8, Attenuation8, false);
    if (attenuation != nullptr)
        attenuation->SetWrapMode(kTexWrapClamp);
    Texture2D* default2D = CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, Default128, false);
    Texture3D* default3D = nullptr;
    if (Texture3D::DeviceSupports3DTextures())
        default3D = CreateBuiltinTexture3D(1, 1, 1, kTexFormatRGBA32, Default3D, false);
    Cubemap* defaultCube = CreateBuiltinCubemap(1, kTexFormatRGBA32, DefaultCube, false);
    if (defaultCube != nullptr)
        defaultCube->SetWrapMode(kTexWrapClamp);
    Texture3D* dither = nullptr;
    if (Texture3D::DeviceSupports3DTextures()) {
        dither = CreateBuiltinTexture3D(4, 4, 16, kTexFormatAlpha8, DitherMask, false);
        if (dither != nullptr) {
            dither->GetSettings().m_Aniso = 0;
            dither->SetFilterMode(kTexFilterNearest);
        }
    }

    const auto id = [](Object* o) { return o != nullptr ? o->GetInstanceID() : 0; };
    g_Builtins.white = id(white);
    g_Builtins.black = id(black);
    g_Builtins.attenuation = id(attenuation);
    g_Builtins.halo = id(halo);
    g_Builtins.blackID = black != nullptr ? black->GetTextureID() : 0;
    const TextureID id2D = default2D != nullptr ? default2D->GetTextureID() : 0;
    g_Builtins.builtinIDs[2] = id2D;
    g_Builtins.builtinIDs[3] = default3D != nullptr ? default3D->GetTextureID() : 0;
    g_Builtins.builtinIDs[4] = defaultCube != nullptr ? defaultCube->GetTextureID() : 0;
    g_Builtins.builtinIDs[5] = id2D;

    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    Texture* slots[14] = {white,      black, red,   grey,  grey,  ramp,   ramp,
                          flatNormal, black, black, black, black, dither, rotation};
    const int vectors[14] = {85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 99, 100};
    for (int i = 0; i < 14; ++i)
        SetSlot(device, i, vectors[i], slots[i]);
}

void ResetBuiltinTextures() {
    g_Builtins = BuiltinTextureState();
}

Texture2D* GetWhiteTexture() {
    return Resolve(g_Builtins.white);
}
Texture2D* GetBlackTexture() {
    return Resolve(g_Builtins.black);
}
Texture2D* GetAttenuationTexture() {
    return Resolve(g_Builtins.attenuation);
}
Texture2D* GetHaloFalloffTexture() {
    return Resolve(g_Builtins.halo);
}

TextureID GetBuiltinTextureID(int index) {
    return index >= 0 && index < 6 ? g_Builtins.builtinIDs[index] : 0;
}

TextureID GetBlackTextureID() {
    return g_Builtins.blackID;
}
