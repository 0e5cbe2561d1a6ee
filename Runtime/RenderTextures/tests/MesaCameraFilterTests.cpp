// A camera's image-filter chain drawing a real picture on the OpenGL ES 2.0 device over
// Mesa's software rasteriser: the camera clears the chain's first texture, an inverting
// filter blits it into a spare texture and a copying filter (the engine's "Hidden/BlitCopy")
// puts the result on the screen.
#include "../../GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/Camera.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadCameraShader(const char* file) {
    std::ifstream in(std::string(ONDRA_CAMERA_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct FilterRun {
    const char* name;
    Texture* source;
    Texture* destination;
};
std::vector<FilterRun> g_Runs;
int g_InvertMaterial = 0;

void InvertFilter(Component&, Texture* source, Texture* destination) {
    g_Runs.push_back({"invert", source, destination});
    BlitWithMaterial(source, destination, g_InvertMaterial, -1, true);
}
void CopyFilter(Component&, Texture* source, Texture* destination) {
    g_Runs.push_back({"copy", source, destination});
    ImageFilters::Blit(source, destination);
}

class MesaCameraFilterTest : public GLES20DeviceTest {
protected:
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        EngineWorldOptions options;
        options.modules = {&RenderTexturesModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
    }
    void TearDown() override {
        g_Runs.clear();
        g_InvertMaterial = 0;
        world.reset();
        GLES20DeviceTest::TearDown();
    }
    std::unique_ptr<EngineWorld> world;
};

TEST_F(MesaCameraFilterTest, InvertThenCopyFiltersPutTheInvertedPictureOnScreen) {
    ASSERT_TRUE(RenderTexture::IsEnabled());
    auto* copy = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(copy->SetScript(ReadCameraShader("BlitCopy.shader")));
    // The same blit with the colour inverted (alpha kept).
    std::string invertText = ReadCameraShader("BlitCopy.shader");
    const std::string from = "gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0);";
    const std::size_t at = invertText.find(from);
    ASSERT_NE(at, std::string::npos);
    invertText.replace(at, from.size(),
                       "vec4 c = texture2D(_MainTex, xlv_TEXCOORD0); "
                       "gl_FragColor = vec4(1.0 - c.rgb, c.a);");
    invertText.replace(invertText.find("Hidden/BlitCopy"), 15, "Test/Invert");
    auto* invert = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(invert->SetScript(invertText));
    Ondra::Material* invertMaterial = Ondra::Material::CreateMaterial(*invert, 0);
    g_InvertMaterial = invertMaterial->GetInstanceID();

    GameObject* go = CreateGameObject("Main", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    camera->SetClearFlags(kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.6f, 1.0f, 1.0f));
    camera->AddImageFilter({camera, &InvertFilter, false, false});
    GameObject* host = camera->GetGameObjectPtr();
    Component* transform = host->GetComponentAtIndex(0);
    camera->AddImageFilter({transform, &CopyFilter, false, false}); // an earlier component

    // The screen starts red: nothing of it may show through.
    const float red[4] = {1, 0, 0, 1};
    device->Clear(7, red, 1.0f, 0);
    device->BeginFrame();
    GetRenderManager().RenderCameras();
    device->EndFrame();
    device->PresentFrame();

    // The transform comes first in the component list, so the copy runs first: camera
    // picture -> copy -> spare -> invert -> screen.
    ASSERT_EQ(g_Runs.size(), 2u);
    EXPECT_STREQ(g_Runs[0].name, "copy");
    EXPECT_STREQ(g_Runs[1].name, "invert");
    EXPECT_NE(g_Runs[0].source, nullptr);
    EXPECT_EQ(g_Runs[0].destination, g_Runs[1].source);
    EXPECT_EQ(g_Runs[1].destination, nullptr);
    // 0.2, 0.6, 1.0 are 51, 153, 255; inverted 204, 102, 0.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(DisplayPixel(x, y), (std::array<int, 4>{204, 102, 0, 255})) << x << "," << y;
}

} // namespace
