#pragma once
// The built-in textures the writer can make for the data folder's built-in resource file.

#include "DataFolderWriter.h"

namespace data_folder_writer {

// Appends "WarningSign.psd" (Texture2D, 10411): a 32 x 32 RGBA32 warning sign (a yellow
// triangle with a dark border and exclamation mark on a clear ground) in the texture's own
// stream form; the textures module joins the writer's boot list.
void AddBuiltinTextureObjects(DataFolderSpec& spec);

// The warning sign's pixels, RGBA32, row 0 at the bottom.
std::vector<uint8_t> WarningSignPixels(int size);

} // namespace data_folder_writer
