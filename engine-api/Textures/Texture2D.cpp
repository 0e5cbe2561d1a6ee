/*
 * Lets scripts create a 2D texture, read and write its pixels and send the changes on with Apply.
 * The short overloads of SetPixels and GetPixels work out a whole mip level's size with MipSize
 * and end in the block overloads, which make the internal calls. Pixel writes change the texture's
 * CPU copy, so scripts call Apply after them.
 */
#include "engine-api/Textures/Texture2D.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace Texture2DCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// The parameters after Self are width, height, format, two booleans passed as integers, and a
// pointer-sized integer; their order must follow the signature string.
constinit InternalCall<void(Self, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, std::intptr_t)>
    s_Create{"OndraEngine.Texture2D::Internal_Create(OndraEngine.Texture2D,System.Int32,"
             "System.Int32,OndraEngine.TextureFormat,System.Boolean,System.Boolean,"
             "System.IntPtr)"};
constinit InternalCall<System::Object*()> s_White{"OndraEngine.Texture2D::get_whiteTexture()"};
// Takes the colour by address because the script signature passes it by reference, whereas the
// getters below return a Color by value.
constinit InternalCall<void(Self, std::int32_t, std::int32_t, const Color*)> s_SetPixel{
    "OndraEngine.Texture2D::INTERNAL_CALL_SetPixel(OndraEngine.Texture2D,System.Int32,"
    "System.Int32,OndraEngine.Color&)"};
constinit InternalCall<Color(Self, std::int32_t, std::int32_t)> s_GetPixel{
    "OndraEngine.Texture2D::GetPixel(System.Int32,System.Int32)"};
constinit InternalCall<Color(Self, float, float)> s_GetPixelBilinear{
    "OndraEngine.Texture2D::GetPixelBilinear(System.Single,System.Single)"};
constinit InternalCall<void(Self, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            System::Array*, std::int32_t)>
    s_SetPixels{"OndraEngine.Texture2D::SetPixels(System.Int32,System.Int32,System.Int32,"
                "System.Int32,OndraEngine.Color[],System.Int32)"};
constinit InternalCall<System::Array*(Self, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                      std::int32_t)>
    s_GetPixels{"OndraEngine.Texture2D::GetPixels(System.Int32,System.Int32,System.Int32,"
                "System.Int32,System.Int32)"};
constinit InternalCall<void(Self, std::int32_t, std::int32_t)> s_Apply{
    "OndraEngine.Texture2D::Apply(System.Boolean,System.Boolean)"};
} // namespace Texture2DCalls
} // namespace

// Chains to the four-argument constructor, so there is one place that creates the native texture.
void Texture2D::Ctor(std::int32_t width, std::int32_t height) {
    CtorWithFormat(width, height, TextureFormat::ARGB32, true);
}

void Texture2D::CtorWithFormat(std::int32_t width, std::int32_t height, TextureFormat format,
                               bool mipmap) {
    // The closing zeros fill the signature's second boolean and its IntPtr. Refused sizes, such as
    // a width of -1, surface as an exception out of this call.
    Texture2DCalls::s_Create(this, width, height, static_cast<std::int32_t>(format), mipmap ? 1 : 0,
                             0, 0);
}

ferrox::Ref<Texture2D> Texture2D::get_whiteTexture() {
    // The body hands out the texture's bound wrapper without a count of its own.
    return As<Texture2D>(Texture2DCalls::s_White());
}

void Texture2D::SetPixel(std::int32_t x, std::int32_t y, Color color) {
    // The address is that of the by-value parameter, so it is valid only until this call returns.
    Texture2DCalls::s_SetPixel(this, x, y, &color);
}

Color Texture2D::GetPixel(std::int32_t x, std::int32_t y) {
    return Texture2DCalls::s_GetPixel(this, x, y);
}

Color Texture2D::GetPixelBilinear(float u, float v) {
    return Texture2DCalls::s_GetPixelBilinear(this, u, v);
}

// Halves the size once per level by shifting. A 7 by 3 texture gives 3 by 1 at level 1; at level 2
// it gives 1 by 0, which the clamp turns into 1 by 1. Because of the mask, level 32 shifts by 0
// and yields the full size again.
void Texture2D::MipSize(std::int32_t miplevel, std::int32_t& width, std::int32_t& height) {
    // The shift count is taken modulo 32, as the script shift does.
    const unsigned shift = static_cast<unsigned>(miplevel) & 31u;
    // Goes through the virtual getters, so a subclass that overrides them also changes the block
    // size.
    width = get_width() >> shift;
    height = get_height() >> shift;
    // A narrow texture reaches zero on one side before the other, so each side is clamped
    // separately.
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
}

void Texture2D::SetPixels(Colors colors) {
    SetPixels(colors, 0);
}

// Writes from the origin over the whole level, so colors is expected to cover the level's width
// times height, 21 entries for level 0 of a 7 by 3 texture.
void Texture2D::SetPixels(Colors colors, std::int32_t miplevel) {
    std::int32_t w = 0, h = 0;
    MipSize(miplevel, w, h);
    SetPixels(0, 0, w, h, colors, miplevel);
}

// The other overloads end here. The block and level go to the engine as given, with no range check
// on this side.
void Texture2D::SetPixels(std::int32_t x, std::int32_t y, std::int32_t blockWidth,
                          std::int32_t blockHeight, Colors colors, std::int32_t miplevel) {
    Texture2DCalls::s_SetPixels(this, x, y, blockWidth, blockHeight,
                                static_cast<System::Array*>(colors.Get()), miplevel);
}

Texture2D::Colors Texture2D::GetPixels() {
    return GetPixels(0);
}

// The length of the result follows from MipSize: 21, 3, 1 and 1 for levels 0 to 3 of a 7 by 3
// texture.
Texture2D::Colors Texture2D::GetPixels(std::int32_t miplevel) {
    std::int32_t w = 0, h = 0;
    MipSize(miplevel, w, h);
    return GetPixels(0, 0, w, h, miplevel);
}

Texture2D::Colors Texture2D::GetPixels(std::int32_t x, std::int32_t y, std::int32_t blockWidth,
                                       std::int32_t blockHeight, std::int32_t miplevel) {
    // The body's new array comes with its count, which this reference takes over.
    ferrox::ObjectRef block = ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(
        Texture2DCalls::s_GetPixels(this, x, y, blockWidth, blockHeight, miplevel)));
    // block still holds the array while the result is built from it, so it must not be released
    // before this line.
    return Colors(static_cast<System::Array*>(block.Get()));
}

// Passing true for makeNoLongerReadable gives up the CPU pixels, after which the pixel methods
// have nothing to work on; the overload without arguments passes false.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    Texture2DCalls::s_Apply(this, updateMipmaps ? 1 : 0, makeNoLongerReadable ? 1 : 0);
}

// Publishes each overload separately under one script name, told apart by its parameters. MipSize
// is absent, so it stays a C++ helper.
FERROX_DESCRIBE(Texture2D) {
    builder.Def<&Texture2D::Ctor>(".ctor");
    builder.Def<&Texture2D::CtorWithFormat>(".ctor");
    FERROX_METHOD(builder, get_whiteTexture, ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetPixel);
    FERROX_METHOD(builder, GetPixel);
    FERROX_METHOD(builder, GetPixelBilinear);
    // The cast picks one overload; the bare address of SetPixels would be ambiguous as a template
    // argument.
    builder.Def<static_cast<void (Texture2D::*)(Colors)>(&Texture2D::SetPixels)>("SetPixels");
    builder.Def<static_cast<void (Texture2D::*)(Colors, std::int32_t)>(&Texture2D::SetPixels)>(
        "SetPixels");
    builder
        .Def<static_cast<void (Texture2D::*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                             Colors, std::int32_t)>(&Texture2D::SetPixels)>(
            "SetPixels");
    builder.Def<static_cast<Colors (Texture2D::*)()>(&Texture2D::GetPixels)>("GetPixels");
    builder.Def<static_cast<Colors (Texture2D::*)(std::int32_t)>(&Texture2D::GetPixels)>(
        "GetPixels");
    builder
        .Def<static_cast<Colors (Texture2D::*)(std::int32_t, std::int32_t, std::int32_t,
                                               std::int32_t, std::int32_t)>(&Texture2D::GetPixels)>(
            "GetPixels");
    builder.Def<static_cast<void (Texture2D::*)(bool, bool)>(&Texture2D::Apply)>("Apply");
    // This overload is a real method in the header that forwards true and false, since default
    // arguments would not give scripts a second signature.
    builder.Def<static_cast<void (Texture2D::*)()>(&Texture2D::Apply)>("Apply");
}

} // namespace OndraEngine
