// The player's shader lookup by name over a written data folder: the engine's built-in shaders
// answer by the names their texts give them. A program of its own: it starts and cleans up the
// whole player, which the engine-only boots of the other built-in resource tests do not undo.
#include "BuiltinResourceTestSupport.h"
#include "BuiltinShaderTexts.h"
#include "Core/Files/PathNames.h"
#include "Core/Modules/EngineModule.h"
#include "DataFolderGUI.h"
#include "DataFolderLights.h"
#include "DataFolderTextures.h"
#include "DataFolderWriter.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/LightVolumes.h"
#include "Lights/LightsBuiltins.h"
#include "Lights/LightsModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/Player.h"
#include "Player/PlayerModule.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace data_folder_writer;
using namespace builtin_resource_testing;

// Scripts find the engine's built-in shaders by the names their texts give them: the player
// starts on a written folder (whose main data lists no shader) and its script mapper answers
// each post-processing shader, the dialogs' blur pass and the other built-in shaders the
// folder holds with the object the resource file holds at the shader's identifier; a name no
// shader bears, or a listed shader the folder does not hold, gives none and reports nothing.
TEST(BuiltinShaderResources, ThePlayerFindsTheBuiltinShadersByName) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    spec.builtinObjects = BuiltinShaderObjects();
    AddBuiltinPostProcessingShaders(spec);
    AddBuiltinWidgetShaders(spec);
    AddBuiltinCanvasShaders(spec);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;

    CombinerDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    EngineLogCapture log;
    SetPlayerEngineModules({&ShadersModule()});
    PlayerRuntimeInitialize();
    ASSERT_TRUE(PlayerInitEngineNoGraphics(AppendPathName(folder.Path(), "Data"), folder.Path()));
    ASSERT_TRUE(PlayerInitEngineGraphics());
    ScriptMapper* mapper = GetScriptMapper();
    ASSERT_NE(mapper, nullptr);
    EXPECT_EQ(mapper->GetShaderCount(), 0u);

    const struct {
        int local;
        const char* shaderName;
    } cases[] = {{9130, "Kelmira/Post Effect/Brightness"},
                 {9131, "Kelmira/Post Effect/Copy"},
                 {9132, "Kelmira/Post Effect/Debug Output"},
                 {9133, "Kelmira/Post Effect/Depth Of Field Copy"},
                 {9134, "Kelmira/Post Effect/Motion Blur (Capture Velocity Field)"},
                 {9135, "Kelmira/Post Effect/Motion Blur (Dummy)"},
                 {9136, "Kelmira/Post Effect/Motion Blur (Dummy Skinned)"},
                 {9137, "Kelmira/Post Effect/Separable Gaussian Blur"},
                 {9138, "Kelmira/Post Effect/Separable Gaussian Blur (Dirty Lens Glare)"},
                 {9139, "Tarnwick/UI/Blur Background Pass"},
                 {9101, "Unlit/Transparent Colored"},
                 {9108, "Unlit/Text (TextureClip)"},
                 {9114, "Pelt/UI/UI-Colored-Text-DistortionTexture"},
                 {10770, "UI/Default"},
                 {10771, "UI/Default Font"},
                 {17, "Hidden/InternalErrorShader"},
                 {68, "Hidden/InternalClear"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shaderName);
        Shader* found = mapper->FindShader(c.shaderName);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetInstanceID(), GetPersistentManager()->InstanceIDFromPathAndLocalID(
                                              BuiltinResourceManager::kResourcePath, c.local));
        EXPECT_EQ(found->GetScriptClassName(), c.shaderName);
        // The error shader runs on the shared error form, which reports itself unsupported.
        EXPECT_EQ(found->IsSupported(), c.local != 17);
        EXPECT_EQ(mapper->FindShader(c.shaderName), found);
    }
    // Every shader the table names by its text is found by that name, and the name matches
    // the text the folder holds (a table row that drifted from its shader is caught here).
    int named = 0;
    for (const BuiltinResourceManager::Entry& entry : GetBuiltinResourceManager().GetEntries()) {
        if (entry.shaderName == nullptr)
            continue;
        ++named;
        auto* held = dynamic_cast<Shader*>(ResolveInstanceID(entry.instanceID));
        if (held == nullptr)
            continue; // not written into this folder
        EXPECT_EQ(held->GetScriptClassName(), entry.shaderName) << entry.name;
        EXPECT_EQ(mapper->FindShader(entry.shaderName), held) << entry.name;
    }
    EXPECT_EQ(named, 40);
    // Unknown names, a name differing in case only, a file name, and listed shaders that this
    // folder lacks (the lights' are not written, nor the post-processing's compose shader, which
    // the sample content adds): none, silently.
    const char* const absent[] = {
        "Kelmira/Post Effect/Nowhere", "kelmira/post effect/copy",    "Copy.shader",
        "Hidden/Internal-Flare",       "Kelmira/Post Effect/Compose", ""};
    for (const char* name : absent)
        EXPECT_EQ(mapper->FindShader(name), nullptr) << name;
    EXPECT_EQ(LogText(log).find("could not be loaded"), std::string::npos) << LogText(log);

    EXPECT_TRUE(PlayerCleanup(true, true));
    RunStaticCleanup();
    SetPlayerEngineModules({});
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

} // namespace TARNWICK_TEST_UNIT
