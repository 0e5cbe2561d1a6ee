#pragma once
// The built-in textures the writer can make for the data folder's built-in resource file.

#include "DataFolderWriter.h"

namespace data_folder_writer {

// Appends "WarningSign.psd" (Texture2D, 10411): a 32 x 32 RGBA32 warning sign (a yellow
// triangle with a dark border and exclamation mark on a clear ground), and
// "GUI/Common/Textures/DistortionRampHome" (Texture2D, 9120): the 64 x 4 RGBA32 ramp the UI
// animation presets distort widgets with; both in the texture's own stream form; the textures
// module joins the writer's boot list.
void AddBuiltinTextureObjects(DataFolderSpec& spec);

// The distortion ramp's pixels, RGBA32, row 0 at the bottom: red and green rise from 0 at the
// left column to 255 at the right one, blue 128, opaque.
std::vector<uint8_t> DistortionRampPixels(int width, int height);

// The warning sign's pixels, RGBA32, row 0 at the bottom.
std::vector<uint8_t> WarningSignPixels(int size);

} // namespace data_folder_writer
