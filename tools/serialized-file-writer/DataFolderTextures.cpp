/*
 * Draws two small pictures in code and queues them on the spec as built-in textures. Each queued
 * object carries a callback, so pixels are drawn and serialized only when it is called. The
 * callback passes RGBA bytes to a helper that fills a temporary Texture2D and returns its stream
 * form, or an empty vector if the texture can't be created or initialised.
 */
#include "DataFolderTextures.h"

#include "Core/BaseObject/Object.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/TransferFlags.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "Textures/TexturesModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace data_folder_writer {

namespace {

constexpr int kWarningSignSize = 32;

constexpr int kRampWidth = 64;
constexpr int kRampHeight = 4;

// An RGBA32 texture of these pixels in the texture's own stream form.
std::vector<uint8_t> TextureBytes(const char* name, int width, int height,
                                  const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> bytes;
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return bytes;
    texture->Reset();
    texture->SetName(name);
    if (texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1)) {
        // The length comes from the vector, not the texture, so pixels must hold exactly width *
        // height * 4 bytes.
        std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
        WriteObjectToBytes(*texture, bytes, kTransferReadWriteFromSerializedFile);
    }
    // Reached when InitTexture fails too, so the temporary texture is released on both paths.
    DestroySingleObject(texture);
    return bytes;
}

std::vector<uint8_t> WarningSignBytes() {
    return TextureBytes("WarningSign.psd", kWarningSignSize, kWarningSignSize,
                        WarningSignPixels(kWarningSignSize));
}

} // namespace

std::vector<uint8_t> WarningSignPixels(int size) {
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 0);
    const float s = float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centre; v runs from the triangle's base (0) to its apex (1).
            const float u = (float(x) + 0.5f) / s - 0.5f;
            const float v = (float(y) + 0.5f) / s;
            const float halfWidth = 0.5f * (1.0f - v);
            if (std::fabs(u) > halfWidth || v < 0.03f || v > 0.97f)
                continue;
            // At size 32, row 16 has v = 0.516 and halfWidth = 0.242. Column 16 falls in the mark
            // and is dark, column 20 is 0.102 from the slanted edge and gets the fill, column 21
            // is 0.070 from it and is border, and column 24 is outside and stays transparent.
            const bool border = halfWidth - std::fabs(u) < 0.09f || v < 0.12f;
            const bool mark =
                std::fabs(u) < 0.05f && ((v > 0.36f && v < 0.72f) || (v > 0.2f && v < 0.29f));
            uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            const bool dark = border || mark;
            p[0] = dark ? 40 : 250;
            p[1] = dark ? 30 : 200;
            p[2] = dark ? 20 : 30;
            p[3] = 255;
        }
    }
    return pixels;
}

std::vector<uint8_t> DistortionRampPixels(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 makes the last column reach 255: at width 64, column 32 gives
            // 130 and column 63 gives 255. A width of 1 would divide by zero, so it takes level 0.
            const auto level = static_cast<uint8_t>(
                width > 1 ? std::lround(255.0 * double(x) / double(width - 1)) : 0);
            uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = level;
            p[1] = level;
            p[2] = 128;
            p[3] = 255;
        }
    return pixels;
}

void AddBuiltinTextureObjects(DataFolderSpec& spec) {
    BuiltinObject sign(10411, ClassID_Texture2D, "WarningSign.psd");
    sign.makeBytes = [] { return WarningSignBytes(); };
    spec.builtinObjects.push_back(std::move(sign));
    BuiltinObject ramp(9120, ClassID_Texture2D, "GUI/Common/Textures/DistortionRampHome");
    ramp.makeBytes = [] {
        return TextureBytes("GUI/Common/Textures/DistortionRampHome", kRampWidth, kRampHeight,
                            DistortionRampPixels(kRampWidth, kRampHeight));
    };
    spec.builtinObjects.push_back(std::move(ramp));
    const EngineModule* textures = &TexturesModule();
    // Modules are compared by address, so one the spec already lists is not added twice.
    if (std::find(spec.extraModules.begin(), spec.extraModules.end(), textures) ==
        spec.extraModules.end())
        spec.extraModules.push_back(textures);
}

} // namespace data_folder_writer
