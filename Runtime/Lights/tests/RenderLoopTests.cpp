// The forward and vertex-lit loops as recorded call lists: which passes are applied for which
// objects and lights, in which order, where state is kept for batching, the pass filters and
// the sort orders.
#include "Camera/Camera.h"
#include "Camera/CullingScene.h"
#include "Camera/RenderManager.h"
#include "Camera/RendererSetup.h"
#include "Core/BaseObject/GameObject.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/Light.h"
#include "Lights/LightManager.h"
#include "Lights/LightProbes.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/PrePass.h"
#include "Lights/RenderLoopServices.h"
#include "Lights/RenderLoops.h"
#include "Lights/RenderSettings.h"
#include "Meshes/MeshRenderer.h"
#include "RenderTextures/RenderTexture.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/BaseRenderer.h"
#include "Scene/Transform.h"
#include "Shaders/Glazework/Pass.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Utilities/EngineServices.h"

#include "LightsTestWorld.h"

#include <map>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using namespace Glazework;

// One line of the recorded call list. A pass entry holds what the device and keywords contained at
// the moment the pass was applied, and a render entry holds just the object's ID, so a test can
// check both the order of calls and the state each pass saw.
struct Draw {
    std::string what; // "pass" or "render"
    int material = 0;
    int pass = 0;
    int object = -1;
    float lightColor = 0.0f;
    bool vertexLights = false;
    bool srgbWrite = false;
    float shRed = 0.0f; // w of ondra_SHAr: the constant red term
};
// Points at the running fixture's list, since the renderer and shader classes below have no link
// to the fixture. It is null outside SetUp and TearDown, so a recorded Render or SetPassWithShader
// call must happen between the two.
std::vector<Draw>* g_Draws = nullptr;

// A renderer without geometry whose draw just leaves its ID in the list. The ID is the object's
// index in the AddObjects call that made it.
class FakeRenderer final : public BaseRenderer {
public:
    explicit FakeRenderer(int id) : BaseRenderer(1), m_ID(id) {}
    // Material and pass stay 0 in a render entry and say nothing about the pass in force. That one
    // is the last pass entry before it in the list.
    void Render(int, const ChannelAssigns&) override {
        g_Draws->push_back(Draw{"render", 0, 0, m_ID});
    }
    void UpdateTransformInfo() override {}
    int GetLayer() override { return 0; }

private:
    int m_ID;
};

// What a test declares about a shader. A sub-shader index of -1 means the shader has none for that
// path, and a position in modes is the pass number. The forwardAdd flag is not derived from modes,
// so a test can claim additive support without listing an additive pass.
struct FakeShader {
    int forwardSub = 0;
    int vertexSub = -1;
    std::vector<int> modes;
    bool forwardAdd = true;
};

// Answers the loops' shader questions from a table keyed by plain integers, and records each pass
// applied. A shader ID must be in the table before a loop runs, because the lookups use at(),
// which throws for an unknown key.
class RecordingShaders final : public LightLoopShaderServices {
public:
    std::map<int, FakeShader> shaders;
    ChannelAssigns channels;

    // Both vertex-lit paths share one sub-shader here. Any path other than forward and these two
    // gives -1, which is why the deferred loop hands its objects on to the forward list.
    int GetRenderPathSubShader(int shader, int path) override {
        const FakeShader& s = shaders.at(shader);
        if (path == kLoopPathForward)
            return s.forwardSub;
        if (path == kLoopPathVertexLit || path == kLoopPathVertexLitLightmaps)
            return s.vertexSub;
        return -1;
    }
    bool HasForwardAdd(int shader, int) override { return shaders.at(shader).forwardAdd; }
    bool ForwardAddShadows(int, int) override { return false; }
    int GetPassCount(int shader, int) override { return int(shaders.at(shader).modes.size()); }
    int GetPassLightMode(int shader, int, int pass) override {
        // The pass index is used unchecked, so callers have to stay below GetPassCount.
        return shaders.at(shader).modes[std::size_t(pass)];
    }
    bool PassRequiresSoftVegetation(int, int, int) override { return false; }
    bool HasShadowCollectorPass(int, int) override { return false; }
    // Takes its snapshot while the pass is being applied, so light colour, keywords and sRGB state
    // must already be set by the loop at this point. A value set after the call would not show in
    // the entry. The returned channels belong to this object and stay valid as long as it does.
    const ChannelAssigns* SetPassWithShader(int material, int, int, int pass) override {
        int index = -1;
        FindBuiltinVectorParam("_LightColor0", index);
        Draw d{"pass", material, pass};
        // Red alone is enough to tell lights apart, because the tests give their lights different
        // intensities and leave the colour as Reset set it.
        d.lightColor = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index).x;
        d.vertexLights = GlobalShaderKeywords().IsEnabled(GetVertexLightKeyword());
        d.srgbWrite = GetGfxDevice().GetSRGBWrite();
        int sh = -1;
        if (FindBuiltinVectorParam("ondra_SHAr", sh))
            d.shRed = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(sh).w;
        g_Draws->push_back(d);
        return &channels;
    }
};

// Builds a camera, a loop and hand-written cull results, so that a test decides exactly which
// lights reach which object without running the culling. The usual order in a test is AddLight,
// shader table, AddObjects, then a loop call, and after that Passes and Renders read the list.
class RenderLoopTest : public LightsWorldTest {
protected:
    // The base set-up goes first because the camera is created in its world. The cull results are
    // handed over while still empty; tests fill the same m_Results afterwards, so the loop has to
    // see them through the pointer.
    void SetUp() override {
        LightsWorldTest::SetUp();
        g_Draws = &m_Draws;
        m_Install = std::make_unique<ScopedServiceInstall<LightLoopShaderServices>>(
            LightLoopShaderServicesSlot(), m_Shaders);
        GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        m_Camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        m_Loop = std::make_unique<RenderLoop>(*m_Camera);
        m_Loop->PrepareFrame(false, false);
        // Lights() dereferences the lighting data, so it must exist before the first AddLight.
        m_Results.lighting = std::make_shared<LightCullData>();
        m_Loop->SetCullResults(&m_Results);
    }
    // Undoes SetUp in reverse: the loop goes while the camera and the shader service still exist,
    // and the world goes last.
    void TearDown() override {
        m_Loop.reset();
        m_Install.reset();
        g_Draws = nullptr;
        LightsWorldTest::TearDown();
    }

    // Adds a light both to the scene and, as a ready record, to the cull results. The first call
    // makes active light 0, the next one 1, and these are the indices AddObjects takes. Reset runs
    // before the setters so that the type and intensity given here are the ones that stay.
    Light* AddLight(int type, float intensity) {
        GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
        auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
        light->Reset();
        light->SetType(type);
        light->SetIntensity(intensity);
        light->UpdateTransformCache();
        light->Precalc();
        ActiveLight record;
        record.light = light;
        record.type = type;
        record.cullingMask = light->GetCullingMask();
        // Visibility and a full screen rectangle are written by hand because no culling runs on
        // these records.
        record.visible = 1;
        record.screenRect = Rectf(0, 0, 1, 1);
        Lights().lights.push_back(record);
        // The size is read after the push, so just the first light added can become the main
        // light. With three point lights the flag stays unset; a directional light added after a
        // point light would not set it either.
        if (type == kLightDirectional && Lights().lights.size() == 1)
            Lights().hasMainLight = 1;
        return light;
    }
    // Refers into the data shared with the loop, so changes made through it are seen by the next
    // loop call.
    ActiveLights& Lights() { return GetLightCullData(&m_Results)->lights; }

    // Objects at the origin, each lit by the given active-light indices.
    void AddObjects(const std::vector<std::pair<int, int>>& materialAndShader,
                    const std::vector<std::vector<std::int32_t>>& lights) {
        // Meant to be called once per test. The nodes are sized up front because entries keep
        // pointers into the vector; a second call could move the nodes and would also append to
        // m_Objects and m_Renderers. The lights argument needs one list, possibly empty, for each
        // object.
        m_Results.nodes.resize(materialAndShader.size());
        m_Results.nodeLightOffsets.clear();
        m_Results.nodeLightIndices.clear();
        for (std::size_t i = 0; i < materialAndShader.size(); ++i) {
            m_Renderers.push_back(std::make_unique<FakeRenderer>(int(i)));
            VisibleNode& node = m_Results.nodes[i];
            node.worldMatrix.SetIdentity();
            // With an identity matrix the world and local boxes are the same, so one box serves
            // for both.
            node.worldAABB = AABB{Vector3f(0, 0, -5), Vector3f(1, 1, 1)};
            node.localAABB = node.worldAABB;
            node.renderer = m_Renderers.back().get();
            node.lodFade = 0.999f;
            // Offsets and indices form a packed list: the lights of node i lie from offset i up to
            // offset i + 1. For the lists {0, 1}, {0, 1}, {0, 2} the offsets are 0, 2, 4, 6 and
            // the indices 0, 1, 0, 1, 0, 2.
            m_Results.nodeLightOffsets.push_back(std::uint32_t(m_Results.nodeLightIndices.size()));
            for (std::int32_t l : lights[i])
                m_Results.nodeLightIndices.push_back(l);
        }
        // The closing offset gives the last node its end, so there is one offset more than there
        // are nodes.
        m_Results.nodeLightOffsets.push_back(std::uint32_t(m_Results.nodeLightIndices.size()));
        for (std::size_t i = 0; i < materialAndShader.size(); ++i) {
            RenderObjectEntry e;
            e.material = materialAndShader[i].first;
            e.shader = materialAndShader[i].second;
            // All objects share a queue, which leaves shader, material and distance to decide the
            // order.
            e.queue = 2000;
            e.visibleNode = &m_Results.nodes[i];
            // More negative means farther, so object 0 is the nearest at 0, object 1 lies at -1
            // and object 2 at -2.
            e.distance = -float(i);
            m_Objects.PushBack(e);
        }
    }
    // Keeps the recorded order and returns copies, so a result taken earlier survives clearing
    // m_Draws.
    std::vector<Draw> Passes() const {
        std::vector<Draw> out;
        for (const Draw& d : m_Draws)
            if (d.what == "pass")
                out.push_back(d);
        return out;
    }
    int Renders() const {
        int n = 0;
        for (const Draw& d : m_Draws)
            n += d.what == "render";
        return n;
    }

    std::vector<Draw> m_Draws;
    // Declared before m_Install, which refers to it, so it also outlives the installation when
    // members are destroyed.
    RecordingShaders m_Shaders;
    std::unique_ptr<ScopedServiceInstall<LightLoopShaderServices>> m_Install;
    Camera* m_Camera = nullptr;
    std::unique_ptr<RenderLoop> m_Loop;
    CullResults m_Results;
    // Owned through pointers because the nodes hold raw renderer addresses, which must not move
    // when this vector grows.
    std::vector<std::unique_ptr<FakeRenderer>> m_Renderers;
    DynamicArray<RenderObjectEntry> m_Objects{MemLabelId{58}};
};

// One base pass and three additive ones are expected for a single object hit by three point
// lights: pass 0 once, then pass 1 for lights 0, 1 and 2, with one draw after each set-up, so four
// of both.
TEST_F(RenderLoopTest, ForwardAddDrawsOncePerAdditiveLight) {
    AddLight(kLightPoint, 1.0f);
    AddLight(kLightPoint, 0.5f);
    AddLight(kLightPoint, 0.25f);
    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase, kLightModeForwardAdd}, true};
    AddObjects({{100, 7}}, {{0, 1, 2}});
    // The first flag marks the opaque call, and the pointer is the shadow map taken over from a
    // pre-pass, null when there is none.
    RenderForwardLoop(*m_Loop, m_Objects, true, false, nullptr, true);
    const std::vector<Draw> passes = Passes();
    ASSERT_EQ(passes.size(), 4u);
    EXPECT_EQ(passes[0].pass, 0);
    EXPECT_EQ(passes[0].lightColor, 0.0f); // no main light in the base pass
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(passes[std::size_t(k)].pass, 1);
    // Lights by importance: 1.0, 0.5, 0.25.
    EXPECT_FLOAT_EQ(passes[1].lightColor, 1.0f);
    EXPECT_FLOAT_EQ(passes[2].lightColor, 0.5f);
    EXPECT_FLOAT_EQ(passes[3].lightColor, 0.25f);
    EXPECT_EQ(Renders(), 4);
}

// The shader claims additive support but has just a base pass, so the additive lights cause no
// draws of their own. They still count as part of an object's state when the loop compares
// neighbours.
TEST_F(RenderLoopTest, EqualStateIsKeptAndDifferentAdditiveLightsBreakIt) {
    AddLight(kLightDirectional, 1.0f);
    AddLight(kLightPoint, 1.0f);
    AddLight(kLightPoint, 0.5f);
    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase}, true};
    // Objects 0 and 1 share material and lights; object 2 has another additive light.
    AddObjects({{100, 7}, {100, 7}, {100, 7}}, {{0, 1}, {0, 1}, {0, 2}});
    RenderForwardLoop(*m_Loop, m_Objects, true, false, nullptr, true);
    const std::vector<Draw> passes = Passes();
    // Objects 0 and 1 use one set-up and object 2 needs a second because its additive light is 2
    // instead of 1: two passes, yet three draws.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(Renders(), 3);
    EXPECT_FLOAT_EQ(passes[0].lightColor, 1.0f); // the main directional light
}

// The objects are listed in the opposite order to the one expected. Object 0 is also the nearer
// one, so the test shows that the shader ID outranks distance in the opaque order.
TEST_F(RenderLoopTest, VertexLightsAndSortOrder) {
    AddLight(kLightPoint, 1.0f);
    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase}, false};
    m_Shaders.shaders[8] = FakeShader{0, -1, {kLightModeAlways}, false};
    AddObjects({{200, 8}, {100, 7}}, {{0}, {0}});
    RenderForwardLoop(*m_Loop, m_Objects, true, false, nullptr, true);
    const std::vector<Draw> passes = Passes();
    ASSERT_EQ(passes.size(), 2u);
    // Shader IDs ascending within the queue: shader 7 first.
    EXPECT_EQ(passes[0].material, 100);
    // Without an additive pass the point light is a vertex light.
    EXPECT_TRUE(passes[0].vertexLights);
    EXPECT_EQ(passes[1].material, 200);
}

// The shader has no forward sub-shader but a vertex-lit one, and the forward loop must still draw
// the object. It carries no lightmap, so of the two passes the plain vertex pass 0 is taken and
// the lightmapped pass 1 is skipped.
TEST_F(RenderLoopTest, ShadersWithoutForwardFallBackToVertexLit) {
    AddLight(kLightPoint, 1.0f);
    m_Shaders.shaders[9] = FakeShader{-1, 0, {kLightModeVertex, kLightModeVertexLM}, false};
    AddObjects({{300, 9}}, {{0}});
    RenderForwardLoop(*m_Loop, m_Objects, true, false, nullptr, true);
    ASSERT_EQ(Passes().size(), 1u);
    EXPECT_EQ(Passes()[0].pass, 0);

    // Clearing keeps the forward loop's entries out of the counts for the next call.
    m_Draws.clear();
    RenderVertexLitLoop(*m_Loop, m_Objects, true, true);
    ASSERT_EQ(Passes().size(), 1u);
    EXPECT_EQ(Passes()[0].pass, 0);
    EXPECT_EQ(Renders(), 1);

    // A shader with only a forward sub-shader draws nothing on the vertex-lit path.
    m_Shaders.shaders[9] = FakeShader{0, -1, {kLightModeForwardBase}, false};
    // Replacing the table entry is enough to change the shader, because the object entries hold
    // the ID and the loop asks the service again on the next call.
    m_Draws.clear();
    RenderVertexLitLoop(*m_Loop, m_Objects, true, true);
    EXPECT_TRUE(m_Draws.empty());
}

// Six texture IDs describe two lightmaps, three for each, so lightmap 1 begins at ids[3], which is
// 0.
class TwoLightmaps final : public NullRendererDrawServices {
public:
    // Lightmap 0 has its first texture; lightmap 1 has none.
    std::int32_t ids[6] = {11, 0, 0, 0, 0, 0};
    // The table points at this object's own array, so the object must outlive any use of the
    // table.
    LightmapTextureTable GetLightmaps() override {
        LightmapTextureTable table;
        table.textureIDs = ids;
        table.count = 2;
        return table;
    }
};

// An object counts as lightmapped on the vertex-lit path only when its index lies inside the
// lightmap list and that lightmap's first texture is set; otherwise it draws its VERTEX pass.
TEST_F(RenderLoopTest, VertexLitLightmappedOnlyWithAnExistingLightmap) {
    // Declared before the installation so that it is destroyed after it; the slot then does not
    // refer to a dead object.
    TwoLightmaps lightmaps;
    ScopedServiceInstall<RendererDrawServices> installed{RendererDrawServicesSlot(), lightmaps};
    m_Shaders.shaders[9] =
        FakeShader{-1, 0, {kLightModeVertex, kLightModeVertexLM, kLightModeVertexLMRGBM}, false};
    AddObjects({{300, 9}}, {{}});
    // Index 0 is in range and has texture 11. Index 1 is in range but its first texture is 0,
    // index 5 is past the count of 2, and -1 is below the range, so these three fall back to pass
    // 0.
    struct Case {
        int lightmapIndex;
        bool lightmapped;
    } cases[] = {{0, true}, {1, false}, {5, false}, {-1, false}};
    for (const Case& c : cases) {
        m_Renderers[0]->SetLightmapIndex(c.lightmapIndex);
        m_Draws.clear();
        RenderVertexLitLoop(*m_Loop, m_Objects, true, false);
        // One pass is required in the fallback cases too: an unusable lightmap changes which pass
        // is drawn, but must not drop the object.
        ASSERT_EQ(Passes().size(), 1u) << c.lightmapIndex;
        if (c.lightmapped)
            EXPECT_NE(Passes()[0].pass, 0) << c.lightmapIndex;
        else
            EXPECT_EQ(Passes()[0].pass, 0) << c.lightmapIndex;
    }
}

// Equal consecutive objects share one pass set-up; an object drawing two passes sets each.
TEST_F(RenderLoopTest, VertexLitEqualObjectsShareAPassAndMultiPassObjectsDoNot) {
    // Shader 7 has one pass that fits an object without a lightmap, while shader 8 has two, since
    // both its always pass and its vertex pass are accepted.
    m_Shaders.shaders[7] = FakeShader{-1, 0, {kLightModeVertex}, false};
    m_Shaders.shaders[8] = FakeShader{-1, 0, {kLightModeAlways, kLightModeVertex}, false};
    AddObjects({{100, 7}, {100, 7}, {200, 8}, {200, 8}}, {{}, {}, {}, {}});
    RenderVertexLitLoop(*m_Loop, m_Objects, true, false);
    // Material 100 is set once for its two objects and drawn twice. Material 200 is set for 2
    // objects times 2 passes, so 4 times, and drawn 4 times. That makes 5 set-ups against 6 draws.
    int material100 = 0, material200 = 0;
    for (const Draw& d : Passes())
        (d.material == 100 ? material100 : material200)++;
    EXPECT_EQ(material100, 1);
    EXPECT_EQ(material200, 4);
    EXPECT_EQ(Renders(), 6);
}

// The space is a plain field so that a test can switch it between loop calls while the service
// stays installed. In the cases below 1 is linear and 0 is not.
class FixedColorSpace final : public ColorSpaceSettings {
public:
    int space = 1;
    int GetDesiredColorSpace() override { return space; }
};

// Both loops' sRGB writes follow the colour space and the camera's target: a linear camera
// drawing to the screen or an sRGB texture writes sRGB, one drawing to a plain texture does not.
TEST_F(RenderLoopTest, SRGBWriteFollowsColorSpaceAndTarget) {
    // The same sub-shader serves both paths and its pass mode is accepted by both filters, so one
    // object can be sent through either loop.
    m_Shaders.shaders[7] = FakeShader{0, 0, {kLightModeAlways}, false};
    AddObjects({{100, 7}}, {{}});
    auto* texture = CreateObjectOfClass<RenderTexture>(ClassID_RenderTexture);
    ASSERT_NE(texture, nullptr);
    FixedColorSpace colorSpace;
    ScopedServiceInstall<ColorSpaceSettings> installed{ColorSpaceSettingsSlot(), colorSpace};
    struct Case {
        int space;
        int target; // 0 none, 1 plain texture, 2 sRGB texture
        bool want;
    };
    // Space 0 gives no sRGB writes even with an sRGB target. In space 1 the target decides: the
    // screen and the sRGB texture give true, the plain texture false.
    const Case cases[] = {
        {1, 0, true}, {1, 1, false}, {1, 2, true}, {0, 0, false}, {0, 2, false},
    };
    for (const Case& c : cases) {
        colorSpace.space = c.space;
        texture->SetSRGBReadWrite(c.target == 2);
        // The camera takes an instance ID, and 0 stands for no target texture.
        m_Camera->SetTargetTexture(c.target == 0 ? 0 : texture->GetInstanceID());
        for (const bool vertexLit : {false, true}) {
            m_Draws.clear();
            if (vertexLit)
                RenderVertexLitLoop(*m_Loop, m_Objects, true, false);
            else
                RenderForwardLoop(*m_Loop, m_Objects, true, false, nullptr, false);
            ASSERT_EQ(Passes().size(), 1u);
            EXPECT_EQ(Passes()[0].srgbWrite, c.want) << c.space << " " << c.target << vertexLit;
            EXPECT_FALSE(GetGfxDevice().GetSRGBWrite()); // off again after the loop
        }
    }
    // The camera lets go of the texture before it is destroyed, so it does not keep the ID of an
    // object that is gone.
    m_Camera->SetTargetTexture(0);
    DestroySingleObject(texture);
}

// Records which shadow maps are rendered, received and released. Maps are compared by address
// alone, so the address of any int can serve as one; ownMap marks the map that the loop asked for
// itself.
class RecordingForwardShadows final : public ForwardShadowServices {
public:
    int rendered = 0;
    std::vector<void*> released;
    std::vector<void*> received;
    int ownMap = 0;
    void RenderLightShadow(RenderLoop&, ForwardShadowedLight& record, const ShadowCullData&, bool,
                           bool) override {
        // Filling in the record is what makes the rendered map known to the later receiver and
        // release calls.
        ++rendered;
        record.shadowMap = &ownMap;
    }
    void SetShadowReceiverValues(const ForwardShadowedLight& record, const ShadowCullData&,
                                 bool) override {
        received.push_back(record.shadowMap);
    }
    void ReleaseShadowMap(void* map) override { released.push_back(map); }
};

// The main shadow the light pre-pass collected in screen space is the one the objects drawn
// after it receive, and it stays the pre-pass's to return; a device that does not collect in
// screen space renders and returns the loop's own.
TEST_F(RenderLoopTest, PrePassMainShadowIsUsedOnlyWhenCollectedInScreenSpace) {
    // The capabilities are global and are put back at the end of the test. The checks in between
    // are EXPECTs, which do not leave the function, so the restoring lines are reached even when
    // one fails; an ASSERT here would skip them.
    const GraphicsCapabilities savedCaps = gGraphicsCaps;
    const bool savedCollect = GetLightRenderCaps().collectShadowsInScreenSpace;
    gGraphicsCaps.shaderLevel = 30;
    gGraphicsCaps.hasRenderTextures = true;
    gGraphicsCaps.hasDepthRenderTextures = true;
    gGraphicsCaps.hasRenderToCubemap = true;
    gGraphicsCaps.npotRT = 1;
    Light* sun = AddLight(kLightDirectional, 1.0f);
    sun->GetShadows().m_Type = 1;
    // A reference into the cull data the loop already holds, so the shadow settings apply to the
    // next loop call.
    ShadowCullData& shadow = GetLightCullData(&m_Results)->shadow;
    shadow.fadeType = 1;
    shadow.shadowDistance = 50.0f;
    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase}, false};
    AddObjects({{100, 7}}, {{0}});
    RecordingForwardShadows shadows;
    ScopedServiceInstall<ForwardShadowServices> installed{ForwardShadowServicesSlot(), shadows};
    int prepassMap = 0;

    // With screen-space collection the loop takes the map it was given: it renders none, the
    // object receives the pre-pass map, and nothing is released because the loop does not own it.
    GetLightRenderCaps().collectShadowsInScreenSpace = true;
    RenderForwardLoop(*m_Loop, m_Objects, true, true, &prepassMap, false);
    EXPECT_EQ(shadows.rendered, 0);
    EXPECT_EQ(shadows.received, std::vector<void*>{&prepassMap});
    EXPECT_TRUE(shadows.released.empty());

    // The rendered count is not cleared, but it was just checked to be 0, so the 1 expected below
    // comes from the second call alone.
    shadows.received.clear();
    // The same map is passed in again but must now be ignored. The loop renders its own, hands
    // that to the object and releases it once.
    GetLightRenderCaps().collectShadowsInScreenSpace = false;
    RenderForwardLoop(*m_Loop, m_Objects, true, true, &prepassMap, false);
    EXPECT_EQ(shadows.rendered, 1);
    EXPECT_EQ(shadows.received, std::vector<void*>{&shadows.ownMap});
    EXPECT_EQ(shadows.released, std::vector<void*>{&shadows.ownMap});

    GetLightRenderCaps().collectShadowsInScreenSpace = savedCollect;
    gGraphicsCaps = savedCaps;
}

// The pre-pass writes the ambient into the device's built-in value, where shaders read it (the
// global sheet is never asked for a built-in name).
TEST_F(RenderLoopTest, PrePassAmbientIsTheDeviceBuiltin) {
    // The settings object is made by hand and placed in the manager slot, where the loop looks for
    // the ambient colour.
    auto* settings = static_cast<RenderSettings*>(
        CreateObjectFromClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(settings, nullptr);
    settings->Reset();
    settings->SetAmbientLight(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    SetManagerInContext(kRenderSettings, settings);
    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase}, false};
    AddObjects({{100, 7}}, {{}});
    // Receives the objects the deferred loop does not draw itself and leaves for a forward loop.
    DynamicArray<RenderObjectEntry> forward{MemLabelId{58}};
    PrepassOutputs outputs;
    RenderDeferredLoop(*m_Loop, m_Objects, forward, outputs);
    int index = -1;
    ASSERT_TRUE(FindBuiltinVectorParam("ondra_Ambient", index));
    // The three components differ, so a swapped channel would show as well as a missing write.
    const Vector4f ambient = GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index);
    EXPECT_FLOAT_EQ(ambient.x, 0.25f);
    EXPECT_FLOAT_EQ(ambient.y, 0.5f);
    EXPECT_FLOAT_EQ(ambient.z, 0.75f);
    EXPECT_EQ(forward.size(), 1u); // no pre-pass sub-shader: drawn forward
    // The slot is emptied before the object is destroyed, so that nothing finds a dead settings
    // object through it.
    SetManagerInContext(kRenderSettings, nullptr);
    DestroySingleObject(settings);
}

// Forward objects go into the pre-pass depth: all of them when the camera asks for a depth
// texture, else those that receive shadows and have a forward sub-shader.
TEST_F(RenderLoopTest, PrePassDepthTakesForwardReceiversUnlessTheCameraAsksForDepth) {
    // Object 100 receives shadows and has a forward sub-shader, 101 has the sub-shader but does
    // not receive, and 102 receives but has just a vertex-lit sub-shader. Each of the last two
    // therefore fails exactly one of the two conditions.
    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase}, false};
    m_Shaders.shaders[8] = FakeShader{-1, 0, {kLightModeVertex}, false};
    AddObjects({{100, 7}, {101, 7}, {102, 8}}, {{}, {}, {}});
    m_Renderers[1]->GetBaseData().receiveShadows = 0;
    struct Row {
        bool askedDepth;
        std::vector<int> materials;
    };
    // With depth asked for, all three are taken in their original order; without it 100 alone is
    // left.
    const Row rows[] = {{true, {100, 101, 102}}, {false, {100}}};
    for (const Row& row : rows) {
        DynamicArray<RenderObjectEntry> taken{MemLabelId{58}};
        // The sub-shader question goes to the shader service the fixture installed, so the table
        // above has to be filled first.
        CollectForwardDepthObjects(m_Objects, row.askedDepth, taken);
        std::vector<int> materials;
        for (const RenderObjectEntry& e : taken)
            materials.push_back(e.material);
        EXPECT_EQ(materials, row.materials) << row.askedDepth;
    }
}

// A target's depth reaches the lights only through the texture that reads its depth buffer,
// never through its colour texture: a target whose depth buffer is no texture, and the back
// buffer, give none.
TEST_F(RenderLoopTest, PrePassTargetDepthTextureIsNeverTheColourTexture) {
    // A null target stands for the back buffer.
    EXPECT_EQ(TargetDepthTextureID(nullptr), 0);
    auto* target = CreateObjectOfClass<RenderTexture>(ClassID_RenderTexture);
    ASSERT_NE(target, nullptr);
    // These two checks give the last one its meaning: the colour texture has an ID other than 0
    // and the depth buffer is no texture, so a result of 0 cannot be a colour ID that happened to
    // be 0.
    ASSERT_NE(target->GetTextureID(), 0);
    ASSERT_FALSE(target->IsDepthTextureInUse());
    EXPECT_EQ(TargetDepthTextureID(target), 0);
    DestroySingleObject(target);
}

// Shadows belong to the opaque call: the transparent call of the same objects and shadowed
// light renders no shadow map and sets no receiver values or shadow keywords.
TEST_F(RenderLoopTest, OnlyTheOpaqueCallRendersShadows) {
    // Saved and restored as whole structures because the capabilities are shared by all tests in
    // the process.
    const GraphicsCapabilities savedCaps = gGraphicsCaps;
    gGraphicsCaps.shaderLevel = 30;
    gGraphicsCaps.hasRenderTextures = true;
    gGraphicsCaps.hasDepthRenderTextures = true;
    gGraphicsCaps.hasRenderToCubemap = true;
    gGraphicsCaps.npotRT = 1;
    Light* sun = AddLight(kLightDirectional, 1.0f);
    sun->GetShadows().m_Type = 1;
    ShadowCullData& shadow = GetLightCullData(&m_Results)->shadow;
    shadow.fadeType = 1;
    shadow.shadowDistance = 50.0f;
    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase}, false};
    AddObjects({{100, 7}}, {{0}});
    RecordingForwardShadows shadows;
    ScopedServiceInstall<ForwardShadowServices> installed{ForwardShadowServicesSlot(), shadows};
    struct Case {
        bool opaque;
        int rendered;
        std::size_t received;
    };
    // The opaque call renders one map, lets one object receive it and releases it once. The
    // transparent call does none of this but still draws its one pass, so the object is shown
    // without shadows and not left out.
    for (const Case& c : {Case{true, 1, 1}, Case{false, 0, 0}}) {
        // Assigning a fresh value clears the counts while the object keeps its address, so the
        // installed service remains valid.
        shadows = RecordingForwardShadows{};
        m_Draws.clear();
        RenderForwardLoop(*m_Loop, m_Objects, c.opaque, false, nullptr, false);
        EXPECT_EQ(Passes().size(), 1u) << c.opaque;
        EXPECT_EQ(shadows.rendered, c.rendered) << c.opaque;
        EXPECT_EQ(shadows.received.size(), c.received) << c.opaque;
        EXPECT_EQ(shadows.released.size(), std::size_t(c.rendered)) << c.opaque;
    }
    gGraphicsCaps = savedCaps;
}

// Returns its data even when it is empty, so an instance that was never filled stands for a scene
// without probes.
class FixedProbes final : public LightProbeSource {
public:
    LightProbeData data;
    const LightProbeData* GetLightProbes() override { return &data; }
};

// A renderer that uses light probes gets the probes' lighting in its forward base pass; one
// that does not keeps the ambient term alone.
TEST_F(RenderLoopTest, ForwardBaseAddsLightProbesForRenderersThatUseThem) {
    // Four probes, at the origin and one unit along each axis, span a single tetrahedron.
    FixedProbes probes;
    probes.data.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                             Vector3f(0, 0, 1)};
    // Each probe has 27 floats: nine spherical harmonics terms for each of three colours. Index p
    // * 27 is thus the first red term of probe p.
    probes.data.coefficients.assign(4 * 27, 0.0f);
    for (int p = 0; p < 4; ++p)
        probes.data.coefficients[std::size_t(p) * 27] = 1.0f; // red (0,0) term of every probe
    probes.data.hullRays.assign(4, Vector3f(0, 0, 1));
    LightProbeTetrahedron cell{};
    // The order matters: the matrix below gives the weights of the first three probes listed, and
    // the fourth takes the remainder.
    cell.indices[0] = 1;
    cell.indices[1] = 2;
    cell.indices[2] = 0;
    cell.indices[3] = 3;
    // Stored column by column, this turns the offset from the fourth probe, (0, 0, 1), into
    // weights. For the point (0.2, 0.2, 0.2) the offset is (0.2, 0.2, -0.8), which gives 0.2 for
    // probe 1, 0.2 for probe 2 and -0.2 - 0.2 + 0.8 = 0.4 for probe 0. Probe 3 gets 1 - 0.8 = 0.2.
    // None is negative, so the point lies inside.
    const float m[9] = {1, 0, -1, 0, 1, -1, 0, 0, -1};
    std::copy(m, m + 9, cell.matrix);
    for (int k = 0; k < 4; ++k)
        cell.neighbors[k] = 0;
    probes.data.tetrahedra.push_back(cell);
    ScopedServiceInstall<LightProbeSource> installed{LightProbeSourceSlot(), probes};

    m_Shaders.shaders[7] = FakeShader{0, -1, {kLightModeForwardBase}, false};
    AddObjects({{100, 7}}, {{}});
    GameObject* go = CreateGameObject("Probed", "Transform", "MeshRenderer", nullptr);
    auto* renderer =
        static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    // The object entry points at this node, so exchanging the renderer here also changes what the
    // loop draws.
    VisibleNode& node = m_Results.nodes[0];
    node.renderer = renderer;
    node.worldAABB.center = Vector3f(0.2f, 0.2f, 0.2f); // inside the cell
    // Both runs contain the same ambient term, so their difference is the probes' share alone. The
    // four weights add up to 1 and each probe holds 1, which makes the interpolated term 1 before
    // scaling.
    float shRed[2] = {0, 0};
    // The run without probes has to come first. Once the renderer has used them it remembers cell
    // 0, and the check for -1 would no longer hold.
    for (const bool use : {false, true}) {
        renderer->SetUseLightProbes(use);
        m_Draws.clear();
        RenderForwardLoop(*m_Loop, m_Objects, true, false, nullptr, false);
        ASSERT_EQ(Passes().size(), 1u);
        shRed[use ? 1 : 0] = Passes()[0].shRed;
        // The renderer remembers the cell that held it only once it used the probes.
        EXPECT_EQ(renderer->GetLastLightProbeTetIndex(), use ? 0 : -1) << use;
    }
    // The probes' (0,0) term of 1 comes out as 1 / (2 sqrt(pi)) in the constant term.
    EXPECT_NEAR(shRed[1] - shRed[0], 0.2820948f, 1e-4f);
}

// Light probes carry the baked lights: a probe-lit object gets no light whose realtime part is
// only there for objects without lightmaps, unless the probes are absent or the path is vertex
// lit.
TEST_F(RenderLoopTest, ProbeLitObjectsAreCulledAsLightmapped) {
    // The numbers in the probes do not matter here, as the test counts lights and checks no
    // colours; it matters just that the data is not empty.
    FixedProbes probes;
    probes.data.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                             Vector3f(0, 0, 1)};
    probes.data.coefficients.assign(4 * 27, 0.0f);
    probes.data.hullRays.assign(4, Vector3f(0, 0, 1));
    probes.data.tetrahedra.push_back(LightProbeTetrahedron{});
    FixedProbes none;

    // This light is marked as baked into lightmaps, so it is the one that may be dropped for a
    // probe-lit object. The second light carries no such mark and is counted in all cases.
    Light* automatic = AddLight(kLightDirectional, 1.0f);
    automatic->SetActuallyLightmapped(true);
    automatic->SetLightmappingSetting(1);
    AddLight(kLightDirectional, 0.5f); // realtime only

    GameObject* go = CreateGameObject("Probed", "Transform", "MeshRenderer", nullptr);
    auto* renderer =
        static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
    ASSERT_NE(renderer, nullptr);
    struct Case {
        bool useProbes;
        bool probesExist;
        int renderPath;
        std::size_t lights;
    };
    // Two lights remain when the renderer does not use probes, when there are none, or on the
    // vertex-lit path. With probes in use on the forward and pre-pass paths the baked light falls
    // away and one is left.
    const Case cases[] = {
        {false, true, kRenderPathForward, 2}, {true, true, kRenderPathForward, 1},
        {true, true, kRenderPathPrePass, 1},  {true, false, kRenderPathForward, 2},
        {true, true, kRenderPathVertex, 2},
    };
    for (const Case& c : cases) {
        // Installed anew in each round and removed at the end of its scope, so one case's probes
        // do not reach the next.
        ScopedServiceInstall<LightProbeSource> installed{LightProbeSourceSlot(),
                                                         c.probesExist ? probes : none};
        renderer->SetUseLightProbes(c.useProbes);
        // A fresh result set is used because the real light culling runs here. The records
        // AddLight wrote into m_Results play no part; the lights are found through the scene.
        CullResults results;
        results.parameters.renderPath = c.renderPath;
        VisibleNode node;
        node.worldMatrix.SetIdentity();
        node.worldAABB = AABB{Vector3f(0, 0, -5), Vector3f(1, 1, 1)};
        node.localAABB = node.worldAABB;
        node.renderer = renderer;
        results.nodes.push_back(node);
        CullCameraLights(*m_Camera, results);
        // One node has two offsets, its start and its end, and their difference is the number of
        // lights it got.
        ASSERT_EQ(results.nodeLightOffsets.size(), 2u);
        EXPECT_EQ(results.nodeLightOffsets[1] - results.nodeLightOffsets[0], c.lights)
            << c.useProbes << c.probesExist << c.renderPath;
    }
}

// Checks the filters without a loop or a world. The additive mode passes just with the additive
// flag, and the vertex modes need the vertex-lit flag, which in turn shuts out the forward base
// mode.
TEST(RenderLoopFilters, PassFilters) {
    struct Case {
        int mode;
        bool lightmapped, rgbm, vertexLit, additive;
        bool want;
    };
    const Case cases[] = {
        {kLightModeAlways, false, false, false, false, true},
        {kLightModeForwardBase, false, false, false, false, true},
        {kLightModeForwardAdd, false, false, false, false, false},
        {kLightModeForwardAdd, false, false, false, true, true},
        {kLightModeVertex, false, false, false, false, false},
        {kLightModeVertex, false, false, true, false, true},
        {kLightModeVertex, true, false, true, false, false},
        {kLightModeVertexLM, true, false, true, false, true},
        {kLightModeVertexLM, true, true, true, false, false},
        {kLightModeVertexLMRGBM, true, true, true, false, true},
        {kLightModeForwardBase, false, false, true, false, false},
        {kLightModeShadowCaster, false, false, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ForwardPassAccepted(c.mode, false, false, c.lightmapped, c.rgbm, c.vertexLit,
                                      c.additive),
                  c.want)
            << c.mode << " " << c.lightmapped << c.rgbm << c.vertexLit << c.additive;
    // The two flags after the mode are whether the pass needs soft vegetation and whether it is
    // switched on. A pass that needs it is refused while it is off, even with a mode that is
    // otherwise accepted.
    EXPECT_FALSE(ForwardPassAccepted(kLightModeAlways, true, false, false, false, false, false));
    EXPECT_TRUE(ForwardPassAccepted(kLightModeAlways, true, true, false, false, false, false));
    EXPECT_TRUE(VertexLitPassAccepted(kLightModeVertex, false, false, false, false));
    EXPECT_FALSE(VertexLitPassAccepted(kLightModeForwardBase, false, false, false, false));
}

// The lightmap flags pick one of three vertex modes: plain without a lightmap, VertexLM with one,
// and VertexLMRGBM with one in that encoding. The encoding flag without a lightmap selects neither
// lightmapped mode. The always mode ignores both flags but still obeys the vegetation one.
TEST(RenderLoopFilters, VertexLitPassFilterTable) {
    struct Case {
        int mode;
        bool needsSoftVegetation, softVegetation, lightmapped, rgbm, want;
    } cases[] = {
        {kLightModeAlways, false, false, false, false, true},
        {kLightModeAlways, false, false, true, true, true},
        {kLightModeAlways, true, false, false, false, false},
        {kLightModeAlways, true, true, false, false, true},
        {kLightModeVertex, false, false, false, false, true},
        {kLightModeVertex, false, false, true, false, false},
        {kLightModeVertexLM, false, false, true, false, true},
        {kLightModeVertexLM, false, false, true, true, false},
        {kLightModeVertexLM, false, false, false, false, false},
        {kLightModeVertexLMRGBM, false, false, true, true, true},
        {kLightModeVertexLMRGBM, false, false, true, false, false},
        {kLightModeVertexLMRGBM, false, false, false, true, false},
        {kLightModeForwardBase, false, false, false, false, false},
        {kLightModeForwardAdd, false, false, false, false, false},
        {kLightModeShadowCaster, false, false, false, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VertexLitPassAccepted(c.mode, c.needsSoftVegetation, c.softVegetation,
                                        c.lightmapped, c.rgbm),
                  c.want)
            << c.mode << " " << c.needsSoftVegetation << c.softVegetation << c.lightmapped
            << c.rgbm;
}

// The entries hold an index into the object list, so changing an object between checks changes how
// the same entries compare. The steps build on each other and their order must be kept.
TEST(RenderLoopFilters, SortOrders) {
    DynamicArray<RenderObjectEntry> objects(MemLabelId{58});
    RenderObjectEntry a;
    a.queue = 2000;
    a.shader = 5;
    a.material = 9;
    a.distance = -1.0f;
    // Copied from the first object so that distance is the sole difference until a later step
    // changes more.
    RenderObjectEntry b = a;
    b.distance = -4.0f; // farther
    objects.PushBack(a);
    objects.PushBack(b);
    const ForwardPassEntry ea{0, kForwardFirstPass};
    const ForwardPassEntry eb{1, kForwardFirstPass};
    // Opaque: near to far; transparent: far to near.
    EXPECT_TRUE(ForwardEntryLess(ea, eb, objects, true));
    EXPECT_TRUE(ForwardEntryLess(eb, ea, objects, false));
    // First passes go before second passes in the opaque order, whatever the distance.
    const ForwardPassEntry second{0, 1u};
    // The second-pass entry belongs to the nearer object, so distance alone would put it first.
    EXPECT_TRUE(ForwardEntryLess(eb, second, objects, true));
    // Sorting layer beats the queue.
    objects[1].sortingKey = -1 & 0xFFFF; // layer -1
    // The masked layer is 0xFFFF, which has to be read as the signed value -1 to come before layer
    // 0. The higher queue and the greater distance both speak for placing this object last, yet it
    // must come first.
    objects[1].queue = 3000;
    EXPECT_TRUE(ForwardEntryLess(eb, ea, objects, true));
    // The vertex-lit order puts static-batch keys ascending, the forward order descending.
    objects[1].sortingKey = 0;
    // Layer and queue are made equal again, as they would otherwise decide before the batch keys
    // are looked at.
    objects[1].queue = 2000;
    objects[0].staticBatchKey = 1;
    objects[1].staticBatchKey = 2;
    // Key 2 goes before key 1 here although its object is farther away, so the batch key outranks
    // distance in the opaque order.
    EXPECT_TRUE(ForwardEntryLess(eb, ea, objects, true));
    const VertexLitPassEntry va{0, kVertexFirstPass};
    const VertexLitPassEntry vb{1, kVertexFirstPass};
    EXPECT_TRUE(VertexLitEntryLess(va, vb, objects, true));
}

} // namespace TARNWICK_TEST_UNIT
