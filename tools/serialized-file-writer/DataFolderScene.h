#pragma once
// The sample level's scene for the data-folder writer: what the player's screenshot shows.

#include "DataFolderWriter.h"

namespace data_folder_writer {

// Level 0 gets a camera "Main Camera" (solid clear colour kSampleClearColor, perspective,
// looking at the origin from above and behind), a directional light "Sun", a terrain-like
// ground, a cube and a sphere under the sample's diffuse shader, a sprite "SampleSign" of the
// warning sign's picture and, when the spec has script assemblies, a game object carrying the
// game's SampleOverlay behaviour (its script asset joins the main data file). The modules their
// classes need join the writer's boot list, with navigation, audio, physics and 2D physics, and
// the spec writes every global manager, so that the player loads each from the main data file.
void AddSampleScene(DataFolderSpec& spec);

// The camera's clear colour, 8-bit RGB.
inline constexpr unsigned char kSampleClearColor[3] = {31, 41, 61};

} // namespace data_folder_writer
