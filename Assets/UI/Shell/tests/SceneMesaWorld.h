#pragma once
// The scene behaviours' picture tests on the OpenGL ES 2.0 device over Mesa's software
// rasteriser: the script run time with the engine's classes, the widget kit, the
// post-processing and the shell's scene behaviours; the camera, mesh, texture, render-texture
// and shader bindings; the frame clock and the managers the player loop needs; the widget kit's
// and post-processing's shaders and the blur pass, findable by name; a screen of any size.

#include "../../../../Runtime/GfxDevice/GLES20/tests/GLES20TestSupport.h"
#include "../../../PostProcessing/tests/ScriptHandles.h"

#include "Player/PlayerSeams.h"
#include "Shaders/ScriptMapper.h"
#include "Testing/EngineWorld.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/String.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class FerroxManager;

namespace SceneMesaTesting {

using Pixel = std::array<int, 4>;

inline ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// The screen size scripts see (Screen.width and Screen.height).
class TestScreen final : public NullPlayerScreenModule {
public:
    int width = 16;
    int height = 16;
    int GetScreenWidth() override { return width; }
    int GetScreenHeight() override { return height; }
};

class SceneMesaTest : public GLES20DeviceTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Advances the frame clock by 0.02 s and runs one player-loop frame: cameras, end-of-frame
    // calls and the present.
    static void Frame();
    // A shader text file of the given folder, loaded and findable by its name.
    Shader* LoadShader(const std::string& path);
    // The pixels of a render texture, rows from the bottom.
    std::vector<Pixel> ReadPixels(OndraEngine::RenderTexture* texture);

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    ScriptMapper* mapper = nullptr;
    std::vector<Object*> managers;
    TestScreen screen;
};

} // namespace SceneMesaTesting
