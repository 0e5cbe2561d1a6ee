/*
 * Checks when a camera renders its depth textures, what is drawn into them and when they are
 * released. RecordingDepth logs each begin, global name and release as text, and TaggedShaders
 * answers the shader queries that decide whether an object is drawn. The fixture installs both,
 * adds a tagged and an untagged renderer to the scene and builds the two depth shaders by name.
 * The tests then go either through the render manager, which also releases the textures, or
 * straight to RenderCameraDepthTextures, where the caller releases them.
 */
#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/DepthTextures.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Scene/AddComponent.h"
#include "Shaders/Shader.h"

#include "CameraTestWorld.h"

#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

class RecordingDepth final : public NullDepthTextureServices {
public:
    bool native = false;
    std::vector<std::string> calls;
    int storage[8] = {};
    int textures = 0;
    bool CanRenderDepthTextures() override { return true; }
    bool HasNativeDepthTextures() override { return native; }
    // Logs the format and the first clear colour channel times ten, cut to an integer: 1.0 is
    // logged as 10 and 0.5 as 5.
    void* BeginDepthTexture(Camera&, int format, const float color[4]) override {
        calls.push_back("begin " + std::to_string(format) + " " +
                        std::to_string(int(color[0] * 10)));
        // Only the address matters: it is a non-null handle, different for eight textures in a row
        // before it wraps.
        return &storage[textures++ % 8];
    }
    void Release(void*) override { calls.push_back("release"); }
    void SetGlobalTexture(const char* name, void*) override { calls.push_back(name); }
};

// Materials 1 (shader 100, "RenderType" value 1) and 2 (shader 101 without the tag); the
// depth shaders (found by name) have sub-shader 0 for value 1.
class TaggedShaders final : public NullRenderObjectServices {
public:
    int depthShader = 0, normalsShader = 0;
    ChannelAssigns channels;
    int ResolveMaterialOrDefault(int id) override { return id; }
    int GetMaterialShader(int material) override { return material == 1 ? 100 : 101; }
    int GetShaderTagID(const std::string& name) override { return name == "RenderType" ? 7 : 0; }
    // The value is written even when the tag is missing, so a caller has to go by the returned
    // bool.
    bool GetShaderTag(int shader, int tag, int& value) override {
        value = 1;
        return shader == 100 && tag == 7;
    }
    // An id of 0 means the depth shader was not set and finds nothing. Material 1 leads to shader
    // 100, tag value 1 and sub-shader 0, so it is drawn; material 2 stops at the missing tag.
    int GetSubShaderWithTagValue(int shader, int, int value) override {
        return shader != 0 && (shader == depthShader || shader == normalsShader) && value == 1 ? 0
                                                                                               : -1;
    }
    int GetPassCount(int, int) override { return 1; }
    const ChannelAssigns* SetPassWithShader(int, int, int, int) override { return &channels; }
};

// A headless device that makes texture combiners, so the test's shaders can run.
struct CombinerDevice : RecordingGfxDevice {
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        // The address of a member serves as a non-null object. Nothing is allocated, so deleting
        // only has to clear the handle.
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

class CountingRenderer final : public BaseRenderer {
public:
    explicit CountingRenderer(int material) : BaseRenderer(1), m_Material(material) {
        m_Base.worldAABB = AABB{Vector3f(0, 0, 10), Vector3f(1, 1, 1)};
        // The box is set by hand and UpdateTransformInfo does nothing, so the dirty flags are
        // cleared to mark the box as current.
        m_Base.transformDirty = m_Base.boundsDirty = 0;
    }
    void Render(int, const ChannelAssigns&) override { ++draws; }
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }
    int GetMaterialCount() const override { return 1; }
    int GetMaterial(int) const override { return m_Material; }
    int draws = 0;

private:
    int m_Material;
};

class DepthTexturesTest : public CameraWorldTest {
protected:
    // The base set-up runs first because the game object and the scene used here belong to its
    // world. The tagged renderer becomes node 0 and the untagged one node 1, which TearDown relies
    // on.
    void SetUp() override {
        CameraWorldTest::SetUp();
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        CullingRendererScene& scene = *GetRendererScene();
        scene.AddBaseRenderer(tagged, tagged.GetBaseData().worldAABB, 0);
        scene.AddBaseRenderer(untagged, untagged.GetBaseData().worldAABB, 0);
        depthShader = MakeShader("Hidden/Camera-DepthTexture");
        // The ids go to the fake services, which otherwise would not recognise the depth shaders.
        shaders.depthShader = depthShader->GetInstanceID();
        shaders.normalsShader = MakeShader("Hidden/Camera-DepthNormalTexture")->GetInstanceID();
    }
    // A loaded shader of that name (the test's own text: only the name matters here).
    static Shader* MakeShader(const std::string& name) {
        // Static, so it outlives the shaders built with it. It is installed only while a shader is
        // being built, and the previous device is back for the rendering.
        static CombinerDevice device;
        ScopedServiceInstall<GfxDevice> building(GfxDeviceSlot(), device);
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        EXPECT_TRUE(shader->SetScript("Shader \"" + name +
                                      "\" { SubShader { Pass { Color (1, 1, 1, 1) } } }"));
        return shader;
    }
    void TearDown() override {
        // Node 1 goes before node 0, so no removal moves a node that is still to be removed. Both
        // must go before the base tears the world down.
        GetRendererScene()->RemoveNode(1);
        GetRendererScene()->RemoveNode(0);
        CameraWorldTest::TearDown();
    }
    Camera* camera = nullptr;
    Shader* depthShader = nullptr;
    CountingRenderer tagged{1}, untagged{2};
    RecordingDepth depth;
    TaggedShaders shaders;
    // Both installs are declared after the objects they install, so they are undone before those
    // objects are destroyed. As members they are in place before SetUp runs.
    ScopedServiceInstall<DepthTextureServices> installedDepth{DepthTextureServicesSlot(), depth};
    ScopedServiceInstall<RenderObjectServices> installedShaders{RenderObjectServicesSlot(),
                                                                shaders};
};

TEST_F(DepthTexturesTest, ModesDrawTaggedObjectsAndReleaseAfterTheRender) {
    struct Case {
        int mode;
        std::vector<std::string> calls;
        int draws;
    };
    // The mode is a bit set: 1 asks for depth, 2 for depth with normals, 3 for both, with one draw
    // of the tagged object for each texture. Mode 0 shows that the ordinary render adds no draw to
    // the count.
    const Case cases[] = {
        {0, {}, 0},
        {1, {"begin 1 10", "_CameraDepthTexture", "release"}, 1},
        {2, {"begin 0 5", "_CameraDepthNormalsTexture", "release"}, 1},
        {3,
         {"begin 1 10", "_CameraDepthTexture", "begin 0 5", "_CameraDepthNormalsTexture", "release",
          "release"},
         2},
    };
    for (const Case& c : cases) {
        depth.calls.clear();
        tagged.draws = untagged.draws = 0;
        camera->SetDepthTextureMode(c.mode);
        GetRenderManager().RenderCameras();
        // The order matters too: with mode 3 both textures are published before either is
        // released.
        EXPECT_EQ(depth.calls, c.calls) << c.mode;
        EXPECT_EQ(tagged.draws, c.draws) << c.mode; // the untagged shader is never drawn
        EXPECT_EQ(untagged.draws, 0);
    }
    // A missing depth shader renders no texture.
    DestroySingleObject(depthShader);
    depth.calls.clear();
    camera->SetDepthTextureMode(1);
    GetRenderManager().RenderCameras();
    EXPECT_TRUE(depth.calls.empty());
}

TEST_F(DepthTexturesTest, TheLightPrePassSuppliesItsOwn) {
    class PrePassCaps final : public NullCameraRenderServices {
    public:
        bool SupportsLightPrePass() override { return true; }
    } caps;
    ScopedServiceInstall<CameraRenderServices> installed(CameraRenderServicesSlot(), caps);
    camera->SetRenderingPathSetting(kRenderPathPrePass);
    camera->SetDepthTextureMode(3);
    depth.native = true; // both come from the pre-pass
    CullResults results;
    CameraDepthTextures textures;
    // Called without the render manager, so no release follows by itself.
    RenderCameraDepthTextures(*camera, results, textures);
    EXPECT_TRUE(depth.calls.empty());
    depth.native = false; // without native depth textures the depth texture is rendered
    // Mode 0 asks for nothing, yet the depth texture is rendered, because the pre-pass path needs
    // one that the device does not supply.
    camera->SetDepthTextureMode(0);
    RenderCameraDepthTextures(*camera, results, textures);
    // The list of culled nodes is empty here; the texture is still begun and published.
    EXPECT_EQ(depth.calls, (std::vector<std::string>{"begin 1 10", "_CameraDepthTexture"}));
    textures.Release();
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
