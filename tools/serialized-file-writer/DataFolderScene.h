#pragma once
// The sample level's scene for the data-folder writer: what the player's screenshot shows.

#include "DataFolderWriter.h"

namespace data_folder_writer {

// Level 0 gets a camera "Main Camera" (solid clear colour kSampleClearColor, perspective,
// looking at the origin from above and behind) and a directional light "Sun"; the camera and
// lights modules join the writer's boot list.
void AddSampleScene(DataFolderSpec& spec);

// The camera's clear colour, 8-bit RGB.
inline constexpr unsigned char kSampleClearColor[3] = {31, 41, 61};

} // namespace data_folder_writer
