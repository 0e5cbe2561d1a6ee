// data-folder-writer APPLICATION_FOLDER: writes the sample player data folder (levels 0 and 1
// with a few hundred game objects each, every global manager, the built-in resource file with
// the engine's and the lights' built-in resources, the widget shaders, the warning sign, the
// default font, the built-in GUI skin and the GUI's and sprites' shaders; a camera, a
// directional light, lit meshes, a sprite and the game's on-screen overlay in level 0) into
// APPLICATION_FOLDER/Data.
#include "DataFolderGUI.h"
#include "DataFolderLights.h"
#include "DataFolderScene.h"
#include "DataFolderTextures.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: data-folder-writer APPLICATION_FOLDER\n");
        return 2;
    }
    data_folder_writer::DataFolderSpec spec = data_folder_writer::SampleDataFolderSpec();
    data_folder_writer::AddBuiltinLightObjects(spec);
    data_folder_writer::AddBuiltinWidgetShaders(spec);
    data_folder_writer::AddBuiltinPostProcessingShaders(spec);
    data_folder_writer::AddBuiltinCanvasShaders(spec);
    data_folder_writer::AddBuiltinTextureObjects(spec);
    data_folder_writer::AddBuiltinGUIObjects(spec);
    data_folder_writer::AddSampleScene(spec);
    std::string error;
    if (!data_folder_writer::WriteDataFolder(argv[1], spec, error)) {
        std::fprintf(stderr, "data-folder-writer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
