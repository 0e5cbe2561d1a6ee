// The built-in resource file the data-folder writer produces, read the way the player starts:
// the default (error) shader and the clear shader resolve by name and build from their texts.
#include "BuiltinResourceTestSupport.h"
#include "BuiltinShaderTexts.h"
#include "DataFolderGUI.h"
#include "DataFolderLights.h"
#include "DataFolderTextures.h"
#include "DataFolderWriter.h"

#include "Core/Files/PathNames.h"
#include "Core/Modules/EngineModule.h"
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

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace data_folder_writer;
using namespace builtin_resource_testing;

// Boots the player's classes with the fonts, points the built-in resource file at the folder's
// and fills the resource table.
void BootOnFolder(RecordingGfxDevice& device, const std::string& folder) {
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ASSERT_TRUE(BootEngine({&PlayerModule(), &ShadersModule(), &TexturesModule(), &FontsModule()}));
    GetPersistentManager()->AddAllowedRoot(AppendPathName(folder, "Data"));
    SetupBuiltinResourceFiles(folder);
    GetBuiltinResourceManager().RegisterBuiltinResources();
}

void ShutDown() {
    ShutdownEngine();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

TEST(BuiltinShaderResources, ThePlayersBuiltinResourcesResolveBothShaders) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    spec.builtinObjects = BuiltinShaderObjects();
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;
    const std::string resourceFile = AppendPathName(folder.Path(), "Data/ondra default resources");
    const std::vector<uint8_t> bytes = ReadFile(resourceFile);
    ASSERT_FALSE(bytes.empty());
    // The texts are stored whole in the file.
    const std::string contents(bytes.begin(), bytes.end());
    EXPECT_NE(contents.find(BuiltinErrorShaderText()), std::string::npos);
    EXPECT_NE(contents.find(BuiltinClearShaderText()), std::string::npos);

    CombinerDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ASSERT_TRUE(BootEngine({&PlayerModule(), &ShadersModule()}));
    GetPersistentManager()->AddAllowedRoot(AppendPathName(folder.Path(), "Data"));
    SetupBuiltinResourceFiles(folder.Path());
    // The player's graphics start-up: global properties, the built-in resource table and the
    // default shader.
    ASSERT_TRUE(InitializeEngineGraphics());

    struct Case {
        const char* file;
        const char* shaderName;
        const char* text;
        Shader* (*fetch)();
    };
    const Case cases[] = {
        {"Internal-ErrorShader.shader", "Hidden/InternalErrorShader", BuiltinErrorShaderText(),
         &GetDefaultShader},
        {"Internal-Clear.shader", "Hidden/InternalClear", BuiltinClearShaderText(),
         &GetClearShader},
    };
    for (const Case& c : cases) {
        Object* resource = GetBuiltinResourceManager().GetResource(Shader::kClassID, c.file);
        ASSERT_NE(resource, nullptr) << c.file;
        ASSERT_EQ(resource->GetClassID(), Shader::kClassID) << c.file;
        auto* shader = static_cast<Shader*>(resource);
        EXPECT_EQ(c.fetch(), shader) << c.file;
        EXPECT_STREQ(shader->GetName(), c.shaderName);
        EXPECT_EQ(shader->GetScript(), c.text);
        EXPECT_NE(shader->GetRuntimeShader(), nullptr) << c.file;
    }
    // The default shader's run-time form is the shared error form every unsupported shader
    // uses (so it reports itself unsupported); the clear shader runs on its own form.
    EXPECT_FALSE(GetDefaultShader()->IsSupported());
    EXPECT_TRUE(GetClearShader()->IsSupported());
    EXPECT_NE(GetClearShader()->GetRuntimeShader(), GetDefaultShader()->GetRuntimeShader());

    ShutdownEngine();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

// The lights' built-ins in the resource file: every lights shader is found by its shader name
// when no loaded shader has it, and the pre-pass takes its volume meshes from the file, with
// the geometry the lights module builds.
TEST(BuiltinShaderResources, TheLightsFindTheirShadersAndVolumeMeshes) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    spec.builtinObjects = BuiltinShaderObjects();
    AddBuiltinLightObjects(spec);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;

    CombinerDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ASSERT_TRUE(BootEngine({&PlayerModule(), &ShadersModule(), &MeshesModule(), &LightsModule()}));
    GetPersistentManager()->AddAllowedRoot(AppendPathName(folder.Path(), "Data"));
    SetupBuiltinResourceFiles(folder.Path());
    ASSERT_TRUE(InitializeEngineGraphics());

    const std::vector<BuiltinShaderText>& texts = BuiltinLightShaderTexts();
    EXPECT_EQ(texts.size(), 7u);
    const char* const names[] = {"Hidden/Internal-PrePassLighting",
                                 "Hidden/Internal-PrePassCollectShadows",
                                 "Hidden/Internal-CombineDepthNormals",
                                 "Hidden/Shadow-ScreenBlur",
                                 "Hidden/Shadow-ScreenBlurRotated",
                                 "Hidden/Internal-Flare",
                                 "Hidden/Internal-Halo"};
    for (const char* name : names) {
        Shader* shader = FindLightsShader(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_STREQ(shader->GetName(), name);
        const char* file = LightsShaderFileName(name);
        ASSERT_NE(file, nullptr) << name;
        bool listed = false;
        for (const BuiltinShaderText& text : texts)
            if (std::strcmp(text.fileName, file) == 0) {
                listed = true;
                EXPECT_EQ(shader->GetScript(), text.text) << name;
            }
        EXPECT_TRUE(listed) << name;
    }
    EXPECT_EQ(FindLightsShader("Hidden/NoSuchShader"), nullptr);

    for (int kind : {kVolumeIcosahedron, kVolumeIcosphere, kVolumePyramid}) {
        Mesh* mesh = FindBuiltinLightVolumeMesh(kind);
        ASSERT_NE(mesh, nullptr) << kind;
        EXPECT_STREQ(mesh->GetName(), GetLightVolumeMeshName(kind));
        const LightVolumeGeometry geometry = MakeLightVolumeGeometry(kind);
        ASSERT_EQ(mesh->GetVertexCount(), int(geometry.vertices.size())) << kind;
        std::vector<Vector3f> positions(geometry.vertices.size());
        mesh->GetVertexPositions(positions.data());
        for (std::size_t i = 0; i < positions.size(); ++i)
            EXPECT_EQ(positions[i], geometry.vertices[i]) << kind << " vertex " << i;
        std::vector<uint32_t> triangles;
        mesh->GetTriangles(triangles);
        EXPECT_EQ(triangles, geometry.triangles) << kind;
    }

    ShutdownEngine();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

// The warning sign and the distortion ramp are real textures in the file: the resource manager
// loads each by name with the writer's pixels; the sample folder leaves out what the writer cannot
// make (the font), so the engine finds nothing there instead of a name-only object.
TEST(BuiltinShaderResources, TheWarningSignAndTheRampAreRealTexturesAndTheFontIsLeftOut) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec = SampleDataFolderSpec();
    spec.gameObjectsPerLevel = {1, 1};
    spec.levelZeroBuildTag = false;
    AddBuiltinTextureObjects(spec);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;

    CombinerDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ASSERT_TRUE(BootEngine({&PlayerModule(), &ShadersModule(), &TexturesModule()}));
    GetPersistentManager()->AddAllowedRoot(AppendPathName(folder.Path(), "Data"));
    SetupBuiltinResourceFiles(folder.Path());
    GetBuiltinResourceManager().RegisterBuiltinResources();
    {
        EngineLogCapture log;
        auto* sign = dynamic_cast<Texture2D*>(
            GetBuiltinResourceManager().GetResource(ClassID_Texture2D, "WarningSign.psd"));
        ASSERT_NE(sign, nullptr) << [&log] {
            std::string text;
            for (const CapturedLog& entry : log.Logs())
                text += entry.message + "\n";
            return text;
        }();
        EXPECT_STREQ(sign->GetName(), "WarningSign.psd");
        ASSERT_EQ(sign->GetDataWidth(), 32);
        ASSERT_EQ(sign->GetDataHeight(), 32);
        const std::vector<uint8_t> pixels = WarningSignPixels(32);
        ASSERT_NE(sign->GetRawImageData(), nullptr);
        EXPECT_EQ(std::memcmp(sign->GetRawImageData(), pixels.data(), pixels.size()), 0);
        // More than one colour: ground, sign and its border.
        EXPECT_EQ(pixels[3], 0);
        EXPECT_EQ(pixels[(size_t(8) * 32 + 16) * 4 + 3], 255);
        EXPECT_EQ(GetBuiltinResourceManager().GetResource(128, "Arial.ttf"), nullptr);
        // The distortion ramp beside it: red and green from 0 on the left to 255 on the right.
        auto* ramp = dynamic_cast<Texture2D*>(GetBuiltinResourceManager().GetResource(
            ClassID_Texture2D, "GUI/Common/Textures/DistortionRampHome"));
        ASSERT_NE(ramp, nullptr);
        ASSERT_EQ(ramp->GetDataWidth(), 64);
        ASSERT_EQ(ramp->GetDataHeight(), 4);
        const std::vector<uint8_t> rampPixels = DistortionRampPixels(64, 4);
        ASSERT_NE(ramp->GetRawImageData(), nullptr);
        EXPECT_EQ(std::memcmp(ramp->GetRawImageData(), rampPixels.data(), rampPixels.size()), 0);
        EXPECT_EQ(rampPixels[0], 0);
        EXPECT_EQ(rampPixels[63 * 4], 255);
        EXPECT_EQ(rampPixels[63 * 4 + 1], 255);
        EXPECT_EQ(log.Count("corrupted"), 0);
    }
    ShutdownEngine();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

// Built-in objects shorter than their class reads (a name alone where the font, the texture and
// the material hold more) are refused, each with the file and the object named and nothing read
// past its end, and the engine finds no object under the name, as when it is left out.
TEST(BuiltinShaderResources, ShortBuiltinObjectsAreRefusedWithFileAndObjectNamed) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    struct Case {
        int32_t local;
        int classID;
        const char* name;
        const char* className;
    };
    const Case cases[] = {{10102, ClassID_Font, "Arial.ttf", "Font"},
                          {10103, ClassID_Texture2D, "Arial.ttf", "Texture2D"},
                          {10100, Ondra::Material::kClassID, "Arial.ttf", "Material"}};
    for (const Case& c : cases)
        spec.builtinObjects.emplace_back(c.local, c.classID, c.name);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;
    const std::string resourceFile = AppendPathName(folder.Path(), "Data/ondra default resources");

    CombinerDevice device;
    BootOnFolder(device, folder.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EngineLogCapture log;
        EXPECT_EQ(GetBuiltinResourceManager().GetResource(c.classID, c.name), nullptr);
        EXPECT_EQ(log.Count(std::string("The built-in object with path ID ") +
                            std::to_string(c.local) + " (class '" + c.className + "', named '" +
                            c.name + "') in the file '" + resourceFile +
                            "' is shorter than its class reads (16 bytes): it is not loaded."),
                  1)
            << LogText(log);
        EXPECT_EQ(log.Count(std::string("The resource ") + c.name + " could not be loaded"), 1);
        EXPECT_EQ(log.Count("corrupted"), 0) << LogText(log);
        // Asked again: refused again, never kept half read.
        EXPECT_EQ(GetBuiltinResourceManager().GetResource(c.classID, c.name), nullptr);
    }
    ShutDown();
}

// The default font is a dynamic font holding DejaVu Sans under the name "Arial.ttf", with its
// material on the text shader and its texture; the sprites' default material has its shader;
// the GUI's clip shaders and the cameras' shaders are there. Without the font file the font, its
// material and texture are left out and the rest stays.
TEST(BuiltinShaderResources, TheDefaultFontAndTheGUIAndSpriteResourcesAreReal) {
    for (bool haveFont : {true, false}) {
        SCOPED_TRACE(haveFont ? "with the font file" : "without the font file");
        TemporaryApplicationFolder folder;
        ASSERT_FALSE(folder.Path().empty());
        DataFolderSpec spec;
        spec.gameObjectsPerLevel = {1};
        spec.assetsPerLevel = 0;
        spec.builtinObjects = BuiltinShaderObjects();
        const std::string fontPath =
            haveFont ? std::string(kDefaultFontDataPath) : folder.Path() + "/no-such-font.ttf";
        AddBuiltinGUIObjects(spec, fontPath);
        std::string error;
        ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;

        CombinerDevice device;
        BootOnFolder(device, folder.Path());
        EngineLogCapture log;
        BuiltinResourceManager& resources = GetBuiltinResourceManager();
        auto* font = dynamic_cast<Font*>(resources.GetResource(ClassID_Font, "Arial.ttf"));
        auto* fontMaterial = dynamic_cast<Ondra::Material*>(
            resources.GetResource(Ondra::Material::kClassID, "Arial.ttf"));
        if (haveFont) {
            ASSERT_NE(font, nullptr) << LogText(log);
            EXPECT_STREQ(font->GetName(), "Arial.ttf");
            EXPECT_TRUE(font->IsDynamic());
            EXPECT_EQ(font->GetFontSize(), 16);
            const std::vector<uint8_t> data = ReadFile(kDefaultFontDataPath);
            ASSERT_EQ(font->GetFontData().size(), data.size());
            EXPECT_EQ(std::memcmp(font->GetFontData().data(), data.data(), data.size()), 0);
            EXPECT_EQ(font->GetFontNames(), std::vector<std::string>{"DejaVu Sans"});
            EXPECT_GT(font->GetLineSpacing(0), 16.0f);
            ASSERT_NE(fontMaterial, nullptr);
            EXPECT_EQ(font->GetMaterial(), fontMaterial);
            ASSERT_NE(fontMaterial->GetShader(), nullptr);
            EXPECT_STREQ(fontMaterial->GetShader()->GetName(), "GUI/Text Shader");
            auto* texture = dynamic_cast<Texture2D*>(font->GetTexture());
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture, resources.GetResource(ClassID_Texture2D, "Arial.ttf"));
            EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
        } else {
            EXPECT_EQ(font, nullptr);
            EXPECT_EQ(fontMaterial, nullptr);
            EXPECT_EQ(resources.GetResource(ClassID_Texture2D, "Arial.ttf"), nullptr);
        }
        auto* sprites = dynamic_cast<Ondra::Material*>(
            resources.GetResource(Ondra::Material::kClassID, "Sprites-Default.mat"));
        ASSERT_NE(sprites, nullptr) << LogText(log);
        ASSERT_NE(sprites->GetShader(), nullptr);
        EXPECT_STREQ(sprites->GetShader()->GetName(), "Sprites/Default");
        EXPECT_EQ(sprites->GetShader(),
                  resources.GetResource(Shader::kClassID, "Sprites-Default.shader"));
        for (const char* name :
             {"Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader", "Font.shader",
              "Internal-GUITexture.shader", "Internal-BlitCopy.shader"})
            EXPECT_NE(resources.GetResource(Shader::kClassID, name), nullptr) << name;
        EXPECT_EQ(log.Count("shorter than its class reads"), 0) << LogText(log);
        EXPECT_EQ(log.Count("corrupted"), 0) << LogText(log);
        ShutDown();
    }
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// The widget kit's shaders in the resource file: each loads by its identifier with its text and
// the shader name the panels look its clipped variants up by, and runs on the device.
TEST(BuiltinShaderResources, TheWidgetShadersLoadFromTheFile) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    spec.builtinObjects = BuiltinShaderObjects();
    AddBuiltinWidgetShaders(spec);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;

    CombinerDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ASSERT_TRUE(BootEngine({&PlayerModule(), &ShadersModule()}));
    GetPersistentManager()->AddAllowedRoot(AppendPathName(folder.Path(), "Data"));
    SetupBuiltinResourceFiles(folder.Path());
    ASSERT_TRUE(InitializeEngineGraphics());

    GetBuiltinResourceManager().RegisterBuiltinResources();
    const std::vector<BuiltinShaderText>& texts = BuiltinWidgetShaderTexts();
    const struct {
        int local;
        const char* shaderName;
    } cases[] = {{9101, "Unlit/Transparent Colored"},
                 {9102, "Unlit/Transparent Colored (HardClip)"},
                 {9103, "Unlit/Transparent Colored (SoftClip)"},
                 {9104, "Unlit/Text"},
                 {9105, "Unlit/Text (HardClip)"},
                 {9106, "Unlit/Text (SoftClip)"},
                 {9107, "Unlit/Transparent Colored (TextureClip)"},
                 {9108, "Unlit/Text (TextureClip)"},
                 {9109, "Pelt/UI/UI-Colored-Highlight"},
                 {9110, "Pelt/UI/UI-Colored-HighlightAnimated"},
                 {9111, "Pelt/UI/UI-Colored-Selflum"},
                 {9112, "Pelt/UI/UI-MaskTransition"},
                 {9113, "Pelt/UI/UI-Colored-DistortionTexture"},
                 {9114, "Pelt/UI/UI-Colored-Text-DistortionTexture"}};
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].localIdentifier, cases[i].local);
        const int id = GetPersistentManager()->InstanceIDFromPathAndLocalID(
            BuiltinResourceManager::kResourcePath, cases[i].local);
        auto* shader = dynamic_cast<Shader*>(ResolveInstanceID(id));
        ASSERT_NE(shader, nullptr) << cases[i].shaderName;
        EXPECT_EQ(shader->GetScriptClassName(), cases[i].shaderName);
        EXPECT_EQ(shader->GetScript(), texts[i].text) << cases[i].shaderName;
        EXPECT_TRUE(shader->IsSupported()) << cases[i].shaderName;
        // The built-in table names them by file, so that the kit finds them without a mapper.
        EXPECT_EQ(GetBuiltinResourceManager().GetResource(Shader::kClassID, texts[i].fileName),
                  shader)
            << texts[i].fileName;
    }
    ShutdownEngine();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// The post-processing's effect shaders and the dialogs' background blur pass in the resource
// file: each loads by its identifier with its text and shader name, is listed in the built-in
// table under its file name, and runs on the device.
TEST(BuiltinShaderResources, ThePostProcessingShadersLoadFromTheFile) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    spec.builtinObjects = BuiltinShaderObjects();
    AddBuiltinPostProcessingShaders(spec);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;

    CombinerDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ASSERT_TRUE(BootEngine({&PlayerModule(), &ShadersModule()}));
    GetPersistentManager()->AddAllowedRoot(AppendPathName(folder.Path(), "Data"));
    SetupBuiltinResourceFiles(folder.Path());
    ASSERT_TRUE(InitializeEngineGraphics());

    GetBuiltinResourceManager().RegisterBuiltinResources();
    const std::vector<BuiltinShaderText>& texts = BuiltinPostProcessingShaderTexts();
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
                 {9139, "Tarnwick/UI/Blur Background Pass"}};
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].localIdentifier, cases[i].local);
        const int id = GetPersistentManager()->InstanceIDFromPathAndLocalID(
            BuiltinResourceManager::kResourcePath, cases[i].local);
        auto* shader = dynamic_cast<Shader*>(ResolveInstanceID(id));
        ASSERT_NE(shader, nullptr) << cases[i].shaderName;
        EXPECT_EQ(shader->GetScriptClassName(), cases[i].shaderName);
        EXPECT_EQ(shader->GetScript(), texts[i].text) << cases[i].shaderName;
        EXPECT_TRUE(shader->IsSupported()) << cases[i].shaderName;
        EXPECT_EQ(GetBuiltinResourceManager().GetResource(Shader::kClassID, texts[i].fileName),
                  shader)
            << texts[i].fileName;
    }
    ShutdownEngine();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// The canvas's default shaders in the resource file: found by name, supported on the device,
// with the stencil and colour-mask properties that masks set, drawing everything by default.
TEST(BuiltinShaderResources, TheCanvasShadersLoadWithTheirStencilProperties) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    spec.builtinObjects = BuiltinShaderObjects();
    AddBuiltinCanvasShaders(spec);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder.Path(), spec, error)) << error;

    CombinerDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    ASSERT_TRUE(BootEngine({&PlayerModule(), &ShadersModule()}));
    GetPersistentManager()->AddAllowedRoot(AppendPathName(folder.Path(), "Data"));
    SetupBuiltinResourceFiles(folder.Path());
    ASSERT_TRUE(InitializeEngineGraphics());

    const std::vector<BuiltinShaderText>& texts = BuiltinCanvasShaderTexts();
    const struct {
        int local;
        const char* shaderName;
    } cases[] = {{10770, "UI/Default"}, {10771, "UI/Default Font"}};
    ASSERT_EQ(texts.size(), std::size(cases));
    const struct {
        const char* name;
        float value;
    } defaults[] = {{"_StencilComp", 8.0f},       {"_Stencil", 0.0f},
                    {"_StencilOp", 0.0f},         {"_StencilWriteMask", 255.0f},
                    {"_StencilReadMask", 255.0f}, {"_ColorMask", 15.0f}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(cases[i].shaderName);
        EXPECT_EQ(texts[i].localIdentifier, cases[i].local);
        const int id = GetPersistentManager()->InstanceIDFromPathAndLocalID(
            BuiltinResourceManager::kResourcePath, cases[i].local);
        auto* shader = dynamic_cast<Shader*>(ResolveInstanceID(id));
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->GetScriptClassName(), cases[i].shaderName);
        EXPECT_TRUE(shader->IsSupported());
        EXPECT_EQ(FindShaderByName(cases[i].shaderName), shader);
        Ondra::Material* material = Ondra::Material::CreateMaterial(*shader, 0);
        ASSERT_NE(material, nullptr);
        for (const auto& d : defaults) {
            FastPropertyName name;
            name.Init(d.name);
            EXPECT_TRUE(material->HasProperty(name.index)) << d.name;
            EXPECT_EQ(material->GetFloat(name.index), d.value) << d.name;
        }
    }
    ShutdownEngine();
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}

} // namespace TARNWICK_TEST_UNIT
