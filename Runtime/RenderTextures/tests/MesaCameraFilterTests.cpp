// A camera's image-filter chain drawing a real picture on the OpenGL ES 2.0 device over
// Mesa's software rasteriser: the camera clears the chain's first texture, an inverting
// filter blits it into a spare texture and a copying filter (the engine's "Hidden/BlitCopy")
// puts the result on the screen. A camera's depth texture of a plane at a known depth, shown
// through a filter that samples the global "_CameraDepthTexture".
#include "../../GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/VertexBuffer.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Transform.h"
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
int g_ShowDepthMaterial = 0;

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
        g_ShowDepthMaterial = 0;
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

// A square in the plane z = depth of world space, drawn through a vertex buffer with the
// channels of the pass that is set; world matrix identity. Its triangles wind clockwise as
// seen from a camera at the origin looking along +z: the engine's front faces are clockwise,
// and back faces are culled by default.
class PlaneRenderer final : public BaseRenderer {
public:
    PlaneRenderer(float half, float depth, int material) : BaseRenderer(1), m_Material(material) {
        const float v[12] = {-half, -half, depth, -half, half,  depth,
                             half,  half,  depth, half,  -half, depth};
        std::copy(v, v + 12, m_Vertices);
        m_VBO = GetGfxDevice().CreateVBO();
        BaseRendererData& data = GetBaseData();
        data.worldMatrix.SetIdentity();
        data.worldAABB = AABB{Vector3f(0, 0, depth), Vector3f(half, half, 0)};
        data.localAABB = data.worldAABB;
    }
    ~PlaneRenderer() override { GetGfxDevice().DeleteVBO(m_VBO); }
    void Render(int, const ChannelAssigns& channels) override {
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(m_Vertices);
        data.bufferSize = int(sizeof(m_Vertices));
        data.vertexCount = 4;
        m_VBO->UpdateVertexData(data);
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        m_VBO->UpdateIndexData(IndexBufferData{indices, 6});
        m_VBO->DrawVBO(channels, 0, 6, 0, 0, 4);
        ++draws;
    }
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterial(int) const override { return m_Material; }
    int draws = 0;

private:
    float m_Vertices[12];
    int m_Material;
    VBO* m_VBO = nullptr;
};

// Puts the global "_CameraDepthTexture" on screen through a material that samples it.
void ShowDepthFilter(Component&, Texture* source, Texture* destination) {
    g_Runs.push_back({"depth", source, destination});
    BlitWithMaterial(source, destination, g_ShowDepthMaterial, -1, true);
}

// An opaque shader (tagged "RenderType" = "Opaque") whose own pass draws white.
const char* kOpaqueShader = "Shader \"Test/Opaque\" { SubShader { Tags { \"RenderType\" = "
                            "\"Opaque\" } Pass { Color (1, 1, 1, 1) } } }";

// An orthographic camera (near 0.5, far 10) sees a plane 4.7 ahead. OpenGL ES 2.0 on Mesa has
// depth textures (OES_depth_texture), so "_CameraDepthTexture" is the depth buffer the pass of
// "Hidden/Camera-DepthTexture" writes: sampled, it gives the window depth
// (4.7 - 0.5) / (10 - 0.5) in red, green and blue where the plane covers the view and the
// cleared 1.0 elsewhere. (Devices without depth textures support no depth render textures,
// so no camera depth texture is made there.)
TEST_F(MesaCameraFilterTest, DepthTextureOfAPlaneAtAKnownDepth) {
    ASSERT_TRUE(RenderTexture::IsEnabled());
    ASSERT_TRUE(gGraphicsCaps.hasDepthTextures);
    auto* copy = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(copy->SetScript(ReadCameraShader("BlitCopy.shader")));
    auto* depthShader = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(depthShader->SetScript(ReadCameraShader("Camera-DepthTexture.shader")));
    ASSERT_TRUE(depthShader->IsSupported());
    auto* opaque = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(opaque->SetScript(kOpaqueShader));
    // The blit program reading the camera's global depth texture instead of its source.
    std::string showText = ReadCameraShader("BlitCopy.shader");
    for (std::size_t at; (at = showText.find("uniform sampler2D _MainTex;")) != std::string::npos;)
        showText.replace(at, 27, "uniform sampler2D _CameraDepthTexture;");
    const std::string sample = "texture2D(_MainTex,";
    showText.replace(showText.find(sample), sample.size(), "texture2D(_CameraDepthTexture,");
    showText.replace(showText.find("Hidden/BlitCopy"), 15, "Test/ShowDepth");
    auto* show = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(show->SetScript(showText));
    g_ShowDepthMaterial = Ondra::Material::CreateMaterial(*show, 0)->GetInstanceID();
    Ondra::Material* material = Ondra::Material::CreateMaterial(*opaque, 0);

    GameObject* go = CreateGameObject("Main", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    camera->SetClearFlags(kClearSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(4.0f);
    camera->SetNear(0.5f);
    camera->SetFar(10.0f);
    camera->SetDepthTextureMode(kDepthTextureDepth);
    camera->AddImageFilter({camera, &ShowDepthFilter, false, false});

    // The plane covers the middle half of the view (x and y in [-2, 2] of [-4, 4]).
    PlaneRenderer plane(2.0f, 4.7f, material->GetInstanceID());
    CullingRendererScene* scene = GetRendererScene();
    ASSERT_NE(scene, nullptr);
    const int handle = scene->AddBaseRenderer(plane, plane.GetBaseData().worldAABB, 0);
    ASSERT_GE(handle, 0);

    device->BeginFrame();
    GetRenderManager().RenderCameras();
    device->EndFrame();
    device->PresentFrame();
    scene->RemoveNode(handle);

    ASSERT_EQ(g_Runs.size(), 1u);
    EXPECT_EQ(plane.draws, 1); // the depth pass only: no render path draws it here
    const double expected = (4.7 - 0.5) / (10.0 - 0.5);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inside =
                x >= kSize / 4 && x < 3 * kSize / 4 && y >= kSize / 4 && y < 3 * kSize / 4;
            const std::array<int, 4> pixel = DisplayPixel(x, y);
            if (!inside) {
                ASSERT_EQ(pixel, (std::array<int, 4>{255, 255, 255, 255})) << x << "," << y;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(pixel[std::size_t(c)] / 255.0, expected, 1.0 / 255.0)
                    << x << "," << y << " channel " << c;
            ASSERT_EQ(pixel[3], 255) << x << "," << y;
        }
}

} // namespace
