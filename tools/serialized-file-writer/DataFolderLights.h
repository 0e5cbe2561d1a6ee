#pragma once
// The lights' built-in resources for the data-folder writer, in a library of their own so that
// the writer alone does not pull the lights and meshes into its users.

#include "DataFolderWriter.h"

namespace data_folder_writer {

// Appends the lights' built-in resources to the spec: the shaders of Runtime/Lights/BuiltinShaders
// (the two shadow blurs 60 and 67, pre-pass lighting 63, shadow collection 64, depth-normals 65,
// flare 102, halo 105) and the three light-volume meshes "icosphere.fbx" (10211),
// "icosahedron.fbx" (10212) and "pyramid.fbx" (10213) in the mesh's own stream form; the meshes
// module joins the writer's boot list.
void AddBuiltinLightObjects(DataFolderSpec& spec);

// Appends the widget kit's shaders (Assets/UI/Widgets/Shaders: "Unlit/Transparent Colored" 9101
// and its "(HardClip)" 9102 and "(SoftClip)" 9103 variants, the labels' "Unlit/Text" 9104 and its
// variants 9105 and 9106; the texture-clipped variants 9107 and 9108).
void AddBuiltinWidgetShaders(DataFolderSpec& spec);

// Appends the canvas's default shaders (Runtime/UI/BuiltinShaders: "UI/Default" 10770 and
// "UI/Default Font" 10771).
void AddBuiltinCanvasShaders(DataFolderSpec& spec);

// Appends the post-processing's effect shaders (Assets/PostProcessing/Shaders, 9130 to 9138:
// brightness, copy, debug output, depth-of-field copy, the motion blur's three, the separable
// blur and its dirty-lens variant) and the dialogs' background blur pass (9139).
void AddBuiltinPostProcessingShaders(DataFolderSpec& spec);

} // namespace data_folder_writer
