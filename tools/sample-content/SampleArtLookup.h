#pragma once
// One of the sample's generated pictures by its asset name, for a reader that draws it itself
// (a test fixture giving a widget the picture the game's content would).
#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

struct LookedUpPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels; // RGBA32, bottom row first
};

// The picture the sample draws under `name`; false (and `out` untouched) when it draws none.
bool FindSamplePicture(const std::string& name, LookedUpPicture& out);

} // namespace sample_content
