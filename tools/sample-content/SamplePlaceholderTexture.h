#pragma once
// The picture the icon bindings and the content texture loader show when the texture they ask
// for cannot be had: the resource "mock_placeholder", a small generated texture of one flat
// colour (no outside art).
#include "DataFolderWriter.h"

#include <cstdint>
#include <vector>

namespace sample_content {

inline constexpr const char* kPlaceholderTexturePath = "mock_placeholder";
inline constexpr int kPlaceholderTextureSize = 8;

// RGBA32 pixels, bottom row first: an even grey.
std::vector<uint8_t> PlaceholderTexturePixels();

// The texture as a resource object (class 28, RGBA32, no mip maps).
data_folder_writer::DataFolderSpec::ResourceObject PlaceholderTextureResource();

} // namespace sample_content
