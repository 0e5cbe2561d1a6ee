#include "SamplePlaceholderTexture.h"

#include "Textures/Texture2D.h"

#include <cstring>

namespace sample_content {

std::vector<uint8_t> PlaceholderTexturePixels() {
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(kPlaceholderTextureSize) * kPlaceholderTextureSize * 4);
    for (int i = 0; i < kPlaceholderTextureSize * kPlaceholderTextureSize; ++i)
        pixels.insert(pixels.end(), {128, 128, 128, 255});
    return pixels;
}

data_folder_writer::DataFolderSpec::ResourceObject PlaceholderTextureResource() {
    return {kPlaceholderTexturePath,
            [](const data_folder_writer::DataFolderSpec::CreateObject& create, int32_t first) {
                auto* texture = static_cast<Texture2D*>(create(first, ClassID_Texture2D));
                if (texture == nullptr)
                    return;
                texture->Reset();
                texture->SetName(kPlaceholderTexturePath);
                const std::vector<uint8_t> pixels = PlaceholderTexturePixels();
                if (texture->InitTexture(kPlaceholderTextureSize, kPlaceholderTextureSize,
                                         kTexFormatRGBA32, 0, 1))
                    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
            }};
}

} // namespace sample_content
