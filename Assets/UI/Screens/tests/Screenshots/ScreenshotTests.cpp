// The screens as the player draws them: each sample prefab of the table is instantiated under
// the scene layout's "UI2D", drawn by its UI cameras on the OpenGL ES 3.0 device and captured
// through the engine's screen capture, then compared with reference/<prefab>[-<variant>].png
// within a bounded mismatch fraction. A mismatch writes a diff picture beside the screenshot;
// TARNWICK_REWRITE_SCREENSHOTS=1 writes the references instead.
#include "ScreenshotComparison.h"
#include "ScreenshotWorld.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30Module.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Services/Registry/GameClasses.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "ScreenshotTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&GfxDeviceGLES30Module(), &ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(),
         &ShadersModule(), &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(),
         &MeshesModule(), &MeshBindingsModule(), &LightsModule(), &RenderTexturesModule(),
         &RenderTextureBindingsModule(), &PhysicsModule(), &PhysicsBindingsModule(), &FontsModule(),
         &TextBindingsModule()}};
    return image;
}

namespace Screenshots {
namespace {

struct Case {
    const char* prefab;
    const char* variant = ""; // "" for the prefab as stored
    // Puts the instance into the variant's state (may be empty).
    std::function<void(GameObject&)> prepare = {};
};

std::string ReferenceName(const Case& c) {
    return *c.variant ? std::string(c.prefab) + "-" + c.variant : std::string(c.prefab);
}

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << ReferenceName(c);
}

// The screens that stand today and draw as stored, as the sample content declares them.
const Case kCases[] = {
    {"MainBar"},
    {"FactionsScreen"},
};

// More than one colour: widgets drawn, not a flat clear or a bare backdrop.
size_t DistinctColours(const Picture& picture) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3 * 7)
        colours.insert(uint32_t(picture.rgb[i]) << 16 | uint32_t(picture.rgb[i + 1]) << 8 |
                       picture.rgb[i + 2]);
    return colours.size();
}

class ScreenPictureTest : public ScreenshotTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ScreenPictureTest, MatchesItsReference) {
    ASSERT_TRUE(s_Ready) << s_Error;
    const Case& c = GetParam();
    GameObject* shownObject = Show(c.prefab);
    ASSERT_NE(shownObject, nullptr);
    if (c.prepare)
        c.prepare(*shownObject);
    const std::string name = ReferenceName(c);
    const std::string shot = Capture(name);
    Picture picture;
    ASSERT_TRUE(ReadPicture(shot, picture)) << "the capture wrote no picture to " << shot;
    EXPECT_EQ(picture.width, kScreenWidth);
    EXPECT_EQ(picture.height, kScreenHeight);
    EXPECT_GT(DistinctColours(picture), 1u) << "the capture holds no drawn widget\n" << Logged();
    const std::string failure = CheckAgainstReference(
        shot, std::string(TARNWICK_SCREENSHOT_REFERENCES) + "/" + name + ".png",
        (WorkFolder() / (name + "-diff.png")).string(), Bounds{});
    EXPECT_EQ(failure, "") << Logged();
}

INSTANTIATE_TEST_SUITE_P(SampleScreens, ScreenPictureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = ReferenceName(info.param);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace Screenshots
