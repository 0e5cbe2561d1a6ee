// The script classes of drawing end to end on the OpenGL ES 2.0 device over Mesa's software
// rasteriser: the real "OndraEngine" image and the registered bodies. A material made from a
// shader found by name draws with GL immediate mode and Graphics.DrawMeshNow, and a camera
// made by script renders a mesh made by script through its MeshFilter and MeshRenderer (the
// lights module gives the renderers their forward pass, as in the player).
#include "../../../Runtime/GfxDevice/GLES20/tests/GLES20TestSupport.h"

#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTexturesModule.h"
#include "RenderTextures/ScriptBindings/RenderTextureBindings.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Drawing/GL.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace rendertest {

// Notes the render-time calls that reach it.
class RenderProbe : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(RenderProbe, OndraEngine::FerroxBehaviour)
public:
    RenderProbe() = default;
    void OnPreCull() { s_Log += "PreCull;"; }
    void OnPreRender() { s_Log += "PreRender;"; }
    void OnPostRender() { s_Log += "PostRender;"; }
    void OnRenderObject() { s_Log += "RenderObject;"; }
    // One log shared by the probe and the effects, so a single string shows the order of calls
    // across components. It is static and outlives a test, so whoever compares it has to clear it
    // before rendering.
    static inline std::string s_Log;
};

// An image effect: draws the source into the destination through its material (a blit with
// GL immediate mode, as script effects do).
class Effect : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Effect, OndraEngine::FerroxBehaviour)
public:
    Effect() = default;
    void OnRenderImage(OndraEngine::RenderTexture* source,
                       OndraEngine::RenderTexture* destination) {
        // Logged before any drawing, so the log gives the order in which the effects were entered.
        RenderProbe::s_Log += name + ";";
        OndraEngine::RenderTexture::set_active(destination);
        // The source goes into the material before SetPass, because SetPass applies the material's
        // state for the drawing that follows.
        material->SetTexture(ferrox::NewString("_MainTex").Get(), source);
        material->SetPass(0);
        // LoadOrtho replaces the current matrices; the push here and the pop at the end give the
        // caller's back.
        OndraEngine::GL::PushMatrix();
        OndraEngine::GL::LoadOrtho();
        OndraEngine::GL::Begin(OndraEngine::GL::QUADS);
        // Each pair serves both as texture coordinate and as position in the 0..1 view, so the
        // source covers the whole destination unscaled. The corners run round the edge, as QUADS
        // needs; swapping the last two would fold the quad across itself.
        const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const auto& c : corners) {
            // The coordinate has to come first: Vertex3 emits the vertex with the texture
            // coordinate current at that moment.
            OndraEngine::GL::TexCoord2(c[0], c[1]);
            OndraEngine::GL::Vertex3(c[0], c[1], 0);
        }
        OndraEngine::GL::End();
        OndraEngine::GL::PopMatrix();
    }
    // Set directly by the test from C++, and not recorded in the class description. The name is
    // what the effect writes to the log, and the material decides what it does to the picture.
    std::string name;
    ferrox::Ref<OndraEngine::Material> material;
};
// Adds a class identity and nothing else: the drawing is inherited from Effect, and the inversion
// comes from the material the test assigns.
class InvertEffect : public Effect {
    FERROX_CLASS(InvertEffect, Effect)
public:
    InvertEffect() = default;
};
// Like InvertEffect, a distinct component type whose red and blue swap lies in its material.
class SwapEffect : public Effect {
    FERROX_CLASS(SwapEffect, Effect)
public:
    SwapEffect() = default;
};

// Puts the test behaviours into the "RenderGame" image. That name must agree with the image list
// in SetUpTestSuite and with the "RenderGame.dll" entry given to the manager in SetUp.
void RegisterRenderGameClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RenderProbe>(image, "RenderGame");
    ferrox::RegisterClass<Effect>(image, "RenderGame");
    ferrox::RegisterClass<InvertEffect>(image, "RenderGame");
    ferrox::RegisterClass<SwapEffect>(image, "RenderGame");
}

FERROX_DESCRIBE(RenderProbe) {
    FERROX_METHOD(builder, OnPreCull);
    FERROX_METHOD(builder, OnPreRender);
    FERROX_METHOD(builder, OnPostRender);
    FERROX_METHOD(builder, OnRenderObject);
}
FERROX_DESCRIBE(Effect) {
    FERROX_METHOD(builder, OnRenderImage);
}
FERROX_DESCRIBE(InvertEffect) {
    // There is nothing to record, since OnRenderImage is already described on Effect; the cast
    // just marks the parameter as used.
    static_cast<void>(builder);
}
FERROX_DESCRIBE(SwapEffect) {
    static_cast<void>(builder);
}

} // namespace rendertest

namespace {

using OndraEngine::Color;
using OndraEngine::GL;
using OndraEngine::Vector3;
using Pixel = std::array<int, 4>;

// Draws its own colour on both faces.
const char* kGreenShader =
    "Shader \"Test/Green\" { SubShader { Pass { Cull Off ZTest Always Color (0, 1, 0, 1) } } }";
// Pixels are red, green, blue, alpha from 0 to 255, so the shader's Color (0, 1, 0, 1) reads back
// as these values.
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};

// Runs the call and returns the raised script exception as "class: message", or an empty string
// when nothing is raised. An exception without a message still leaves the colon and space at the
// end. Other C++ exceptions pass through.
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// The script runtime is started once for the whole suite, while the engine world, the script
// manager and the green shader are made anew for each test. Tests draw through script classes and
// then read pixels back from the presented frame.
class DrawingMesaTest : public GLES20DeviceTest {
protected:
    static void SetUpTestSuite() {
        // The binding registrations are added before the runtime starts and before any test boots
        // a world with the binding modules.
        AddScriptBindingRegistrations();
        // Static, so the definitions outlive this function.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"RenderGame", &rendertest::RegisterRenderGameClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        EngineWorldOptions options;
        options.modules = {
            &FerroxModule(),         &ScriptBindingsModule(), &TextureBindingsModule(),
            &ShaderBindingsModule(), &MeshesModule(),         &MeshBindingsModule(),
            &CameraBindingsModule(), &RenderTexturesModule(), &RenderTextureBindingsModule(),
            &LightsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            EngineLogCapture quiet;
            // This capture lasts for the block alone and takes in what is logged while the manager
            // loads its assemblies.
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "RenderGame.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        // A mapper is made just when the context has none. The member stays null otherwise, which
        // is how TearDown knows whether the slot is its own to clear.
        if (GetScriptMapper() == nullptr) {
            mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
            SetManagerInContext(kScriptMapper, mapper);
        }
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        ASSERT_TRUE(shader->SetScript(kGreenShader));
        // Registering the shader under this name is what lets GreenMaterial find it with
        // Shader::Find.
        GetScriptMapper()->AddShader(shader, "Test/Green");
        // The window matches the square kSize target, so a full view maps onto the whole display
        // and its middle falls at kSize / 2.
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        // Started last, so the message counts in the tests leave out whatever setup logged.
        log = std::make_unique<EngineLogCapture>();
    }
    void TearDown() override {
        log.reset();
        // The last applied pass is remembered outside the fixture. Left in place, it would break
        // DrawMeshNowDrawsAScriptMeshWithTheLastPass, which begins by expecting that no pass has
        // been applied.
        ResetLastScriptPass();
        if (mapper != nullptr) {
            // The context slot is emptied while the world still stands, so it does not go on
            // pointing at a mapper from a finished test.
            SetManagerInContext(kScriptMapper, nullptr);
            mapper = nullptr;
        }
        DestroySingleObject(manager);
        // The world goes before the device, because its meshes, shaders and textures were made for
        // that device.
        world.reset();
        GLES20DeviceTest::TearDown();
    }

    static ferrox::Ref<OndraEngine::Material> GreenMaterial() {
        auto shader = OndraEngine::Shader::Find(ferrox::NewString("Test/Green").Get());
        // EXPECT rather than ASSERT, since the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(OndraEngine::IsAlive(shader));
        return OndraEngine::Material::New(shader.Get());
    }
    // A quad over x 0.5..1 (the right half of the 0..1 orthographic view) as a script mesh.
    static ferrox::Ref<OndraEngine::Mesh> RightHalfQuad(float left, float bottom, float top) {
        auto mesh = OndraEngine::Mesh::New();
        // Corners run left bottom, left top, right top, right bottom. The right edge is fixed at x
        // = 1; the arguments move the other three sides.
        auto vertices = OndraEngine::Mesh::Values<Vector3>::New(4);
        vertices[0] = Vector3(left, bottom, 0);
        vertices[1] = Vector3(left, top, 0);
        vertices[2] = Vector3(1, top, 0);
        vertices[3] = Vector3(1, bottom, 0);
        // Vertices are set before triangles because the indices 0 to 3 refer to them.
        mesh->set_vertices(vertices);
        auto triangles = OndraEngine::Mesh::Values<std::int32_t>::New(6);
        // Two triangles share the diagonal from corner 0 to corner 2, and both run clockwise when
        // seen with y up, so they face the same way.
        const std::int32_t indices[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            triangles[i] = indices[i];
        mesh->set_triangles(triangles);
        // The bounds are worked out from the vertices, so this follows set_vertices; a renderer
        // with stale bounds could be culled from the camera's view.
        mesh->RecalculateBounds();
        return mesh;
    }
    // Samples one column near each side instead of the whole picture. Columns 2 and kSize - 3 and
    // the skipped first and last rows stay clear of the outer edges and of the seam in the middle,
    // where rounding could decide a pixel. EXPECT lets the remaining rows be reported after a
    // mismatch.
    void ExpectHalves(const Pixel& left, const Pixel& right) {
        for (int y = 1; y < kSize - 1; ++y) {
            EXPECT_EQ(DisplayPixel(2, y), left) << "left, row " << y;
            EXPECT_EQ(DisplayPixel(kSize - 3, y), right) << "right, row " << y;
        }
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    // Neither raw pointer owns its object: TearDown destroys the manager explicitly, and the
    // mapper is set just when SetUp had to make one.
    FerroxManager* manager = nullptr;
    ScriptMapper* mapper = nullptr;
};

// The quad covers x 0 to 0.5 of the 0..1 view, so the left half turns green and the right half
// keeps the red of the clear.
TEST_F(DrawingMesaTest, GLQuadWithAScriptMaterialCoversItsHalf) {
    auto material = GreenMaterial();
    device->BeginFrame();
    GL::ClearWithDepth(true, true, Color(1, 0, 0, 1), 1.0f);
    GL::PushMatrix();
    GL::LoadOrtho();
    // The pass must be applied before Begin, as immediate-mode vertices are drawn with whichever
    // pass was set last.
    ASSERT_TRUE(material->SetPass(0));
    GL::Begin(GL::QUADS);
    GL::Vertex3(0, 0, 0);
    GL::Vertex3(0, 1, 0);
    GL::Vertex3(0.5f, 1, 0);
    GL::Vertex3(0.5f, 0, 0);
    GL::End();
    GL::PopMatrix();
    device->EndFrame();
    // The pixel checks look at the display, so the frame has to be ended and presented before
    // ExpectHalves runs.
    device->PresentFrame();
    ExpectHalves(kGreen, kRed);
}

// The script material's name-based members reach the same property as the ID forms, through
// the fixed names "_Color" and "_MainTex"; the shader's queue holds until the material sets one.
TEST_F(DrawingMesaTest, ScriptMaterialsReachTheirPropertiesByName) {
    using OndraEngine::Material;
    using OndraEngine::Vector2;
    using OndraEngine::Vector4;
    auto* tint = CreateObjectOfClass<Shader>(Shader::kClassID);
    // The shader declares one colour, one float and one texture so that each kind of setter has a
    // target. Its Transparent queue is where the 3000 expected below comes from.
    ASSERT_TRUE(tint->SetScript(
        "Shader \"Test/Tint\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _Gloss "
        "(\"g\", Float) = 0.5 _MainTex (\"t\", 2D) = \"white\" {} } SubShader { Tags { "
        "\"Queue\" = \"Transparent\" } Pass { Color [_Color] } } }"));
    GetScriptMapper()->AddShader(tint, "Test/Tint");
    // Returns a reference, not a raw pointer. The temporary lives until the end of the full
    // expression, so the string behind name(...).Get() stays held throughout the call it is passed
    // to.
    const auto name = [](const char* text) { return ferrox::NewString(text); };
    auto material = Material::New(OndraEngine::Shader::Find(name("Test/Tint").Get()).Get());
    ASSERT_TRUE(OndraEngine::IsAlive(material));

    // IDs are stable for a name and differ between names; a null name gives -1 instead of raising.
    const std::int32_t colorID = OndraEngine::Shader::PropertyToID(name("_Color").Get());
    EXPECT_EQ(OndraEngine::Shader::PropertyToID(name("_Color").Get()), colorID);
    EXPECT_NE(OndraEngine::Shader::PropertyToID(name("_Gloss").Get()), colorID);
    EXPECT_EQ(OndraEngine::Shader::PropertyToID(nullptr), -1);

    // Written through the colour shortcut and read back by ID. Quarters and halves are exact in
    // binary floating point, so plain equality is enough.
    material->set_color(Color(0.25f, 0.5f, 0.75f, 1.0f));
    const Color byID = material->GetColorByID(colorID);
    EXPECT_EQ(byID.r, 0.25f);
    EXPECT_EQ(byID.b, 0.75f);
    // A vector and a colour share one stored value: x, y, z, w come back as r, g, b, a, without
    // conversion.
    material->SetVector(name("_Color").Get(), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    const Color vector = material->GetColor(name("_Color").Get());
    EXPECT_EQ((std::array<float, 4>{vector.r, vector.g, vector.b, vector.a}),
              (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(material->HasProperty(name("_Color").Get()));
    EXPECT_TRUE(material->HasPropertyByID(colorID));
    EXPECT_FALSE(material->HasProperty(name("_NotThere").Get()));

    // The engine object behind the script material, used to read stored values without going
    // through the script getters being tested.
    auto* native = ScriptingObjectTo<Ondra::Material>(material.Get());
    ASSERT_NE(native, nullptr);
    material->SetInt(name("_Gloss").Get(), 3);
    // An integer is stored as a float, so setting 3 reads back as 3.0.
    EXPECT_EQ(native->GetFloat(OndraEngine::Shader::PropertyToID(name("_Gloss").Get())), 3.0f);
    // The shortcut and the named call store the same scale and offset.
    const int mainTex = OndraEngine::Shader::PropertyToID(name("_MainTex").Get());
    material->set_mainTextureScale(Vector2(2.0f, 4.0f));
    material->set_mainTextureOffset(Vector2(0.5f, 0.25f));
    // A copy, so the named calls below cannot change what the shortcuts stored.
    const OndraTexEnv shortcut = native->GetSavedProperties().texEnvs.at(mainTex);
    // The scale is first moved away to (1, 1). If the next call did nothing, the comparison would
    // then see 1 against 2 instead of passing on the old value.
    material->SetTextureScale(name("_MainTex").Get(), Vector2(1.0f, 1.0f));
    material->SetTextureScale(name("_MainTex").Get(), Vector2(2.0f, 4.0f));
    material->SetTextureOffset(name("_MainTex").Get(), Vector2(0.5f, 0.25f));
    const OndraTexEnv named = native->GetSavedProperties().texEnvs.at(mainTex);
    EXPECT_EQ(shortcut.scale[0], 2.0f);
    EXPECT_EQ(shortcut.offset[1], 0.25f);
    EXPECT_EQ(std::memcmp(shortcut.scale, named.scale, sizeof(named.scale)), 0);
    EXPECT_EQ(std::memcmp(shortcut.offset, named.offset, sizeof(named.offset)), 0);

    EXPECT_EQ(material->get_renderQueue(), 3000);
    // Until this call the getter reports the shader's queue; from here on it reports the
    // material's own value.
    material->set_renderQueue(2450);
    EXPECT_EQ(material->get_renderQueue(), 2450);

    // A shader without "_Color": the zero colour.
    const Color none = GreenMaterial()->get_color();
    EXPECT_EQ((std::array<float, 4>{none.r, none.g, none.b, none.a}),
              (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f}));

    // Enabling a global keyword twice and disabling it once leaves it off.
    OndraEngine::Shader::EnableKeyword(name("TINT_ON").Get());
    OndraEngine::Shader::EnableKeyword(name("TINT_ON").Get());
    // Looks up the same name the script calls used, giving the index by which the global keyword
    // set is queried.
    const int keyword = ShaderKeywordMap::GetOrCreate("TINT_ON");
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(keyword));
    OndraEngine::Shader::DisableKeyword(name("TINT_ON").Get());
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(keyword));

    // One pass: pass 1 is refused with the count.
    EXPECT_FALSE(material->SetPass(1));
    EXPECT_EQ(log->CountExact("Trying to access pass 1, but material 'Test/Tint' subshader (0) "
                              "has only 1 valid passes."),
              1);
}

TEST_F(DrawingMesaTest, GLBeginRefusesAnUnknownModeBeforeTouchingTheDevice) {
    // The accepted modes are 1, 4, 5 and 7. These values take in the neighbours on both sides and
    // the gaps between them. No frame is begun, since the refusal must come before any device
    // work.
    for (std::int32_t mode : {0, 2, 3, 6, 8})
        EXPECT_EQ(Raised([&] { GL::Begin(mode); }),
                  "OndraEngine.OndraException: Invalid mode for GL.Begin")
            << mode;
}

TEST_F(DrawingMesaTest, DrawMeshNowDrawsAScriptMeshWithTheLastPass) {
    auto mesh = RightHalfQuad(0.5f, 0, 1);
    // No pass applied yet: an error, nothing drawn, and a null mesh is not even looked at.
    OndraEngine::Graphics::DrawMeshNow(nullptr, OndraEngine::Matrix4x4::identity());
    // Getting here also shows that the null mesh raised nothing: the missing pass is checked first
    // and merely logged.
    EXPECT_EQ(log->Count("DrawMesh requires material.SetPass before!"), 1);

    auto material = GreenMaterial();
    device->BeginFrame();
    GL::ClearWithDepth(true, true, Color(1, 0, 0, 1), 1.0f);
    GL::PushMatrix();
    GL::LoadOrtho();
    ASSERT_TRUE(material->SetPass(0));
    OndraEngine::Graphics::DrawMeshNow(mesh.Get(), OndraEngine::Matrix4x4::identity());
    // With a pass applied, the same null mesh now raises. The exception has no message, so the
    // expected text stops after the colon and space. The mesh drawn just before must still be
    // visible in the final check.
    EXPECT_EQ(Raised([] {
                  OndraEngine::Graphics::DrawMeshNow(nullptr, OndraEngine::Matrix4x4::identity());
              }),
              "System.NullReferenceException: ");
    GL::PopMatrix();
    device->EndFrame();
    device->PresentFrame();
    // The mesh spans x 0.5 to 1, so the colours are the other way round from the immediate-mode
    // test.
    ExpectHalves(kRed, kGreen);
}

TEST_F(DrawingMesaTest, AScriptCameraRendersAScriptMeshWithItsMaterial) {
    auto cameraObject = OndraEngine::GameObject::New(ferrox::NewString("Eye").Get());
    auto camera = cameraObject->AddComponent<OndraEngine::Camera>();
    ASSERT_TRUE(OndraEngine::IsAlive(camera));
    camera->set_orthographic(true);
    // Half the view's height: y runs from -1 to 1, and with a square window x does too.
    camera->set_orthographicSize(1.0f);
    camera->set_nearClipPlane(0.1f);
    camera->set_farClipPlane(10.0f);
    camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(1, 0, 0, 1));
    // The camera looks along positive z, so the quad at z = 0 lies 5 units ahead, well between the
    // clip planes at 0.1 and 10.
    cameraObject->get_transform()->set_position(Vector3(0, 0, -5));
    EXPECT_TRUE(camera->get_orthographic());
    EXPECT_TRUE(camera->get_isOrthoGraphic());

    // The quad covers x 0..1 of the view's -1..1: the right half.
    auto quad = OndraEngine::GameObject::New(ferrox::NewString("Quad").Get());
    auto filter = quad->AddComponent<OndraEngine::MeshFilter>();
    auto renderer = quad->AddComponent<OndraEngine::MeshRenderer>();
    ASSERT_TRUE(OndraEngine::IsAlive(filter));
    ASSERT_TRUE(OndraEngine::IsAlive(renderer));
    auto mesh = RightHalfQuad(0, -1, 1);
    filter->set_sharedMesh(mesh.Get());
    auto material = GreenMaterial();
    renderer->set_sharedMaterial(material.Get());
    // Compares object identity: the getter must return the very material that was set, not an
    // equal copy.
    EXPECT_EQ(renderer->get_sharedMaterial().Get(), material.Get());
    // The shortcuts find the same components.
    EXPECT_EQ(quad->get_renderer().Get(), renderer.Get());
    EXPECT_EQ(filter->get_renderer().Get(), renderer.Get());
    EXPECT_EQ(cameraObject->get_camera().Get(), camera.Get());
    EXPECT_EQ(camera->get_camera().Get(), camera.Get());
    // The quad has no camera component, so the shortcut must give something IsAlive rejects.
    EXPECT_FALSE(OndraEngine::IsAlive(quad->get_camera()));

    device->BeginFrame();
    // Renders this one camera directly from script, without the render manager's pass over the
    // cameras that the image effect test uses.
    camera->Render();
    device->EndFrame();
    device->PresentFrame();
    ExpectHalves(kRed, kGreen);
    EXPECT_EQ(camera->get_pixelWidth(), float(kSize));
}

} // namespace

namespace {

// Reads a whole shader source from the directory the build defines. A file that cannot be opened
// gives an empty string and no error; BlitMaterial's replace would then throw std::out_of_range
// because its search text is not found.
std::string ReadCameraShader(const char* file) {
    std::ifstream in(std::string(ONDRA_CAMERA_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The engine's blit with its fragment colour rewritten.
ferrox::Ref<OndraEngine::Material> BlitMaterial(const char* name, const char* colour) {
    std::string text = ReadCameraShader("BlitCopy.shader");
    const std::string from = "gl_FragColor = texture2D(_MainTex, xlv_TEXCOORD0);";
    // The sampled texel becomes c, and the colour argument is an expression over it. With "c.bgra"
    // the shader ends in gl_FragColor = c.bgra, which swaps red and blue.
    text.replace(text.find(from), from.size(),
                 std::string("vec4 c = texture2D(_MainTex, xlv_TEXCOORD0); gl_FragColor = ") +
                     colour + ";");
    // 15 is the length of "Hidden/BlitCopy". The copy needs a name of its own so that two
    // materials made here come from two different shaders.
    text.replace(text.find("Hidden/BlitCopy"), 15, name);
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    EXPECT_TRUE(shader->SetScript(text));
    // Must precede the Find below, which looks the shader up by this name.
    GetScriptMapper()->AddShader(shader, name);
    auto script = OndraEngine::Shader::Find(ferrox::NewString(name).Get());
    return OndraEngine::Material::New(script.Get());
}

// Two script image effects on one camera chain through the camera's render textures in
// component order (invert, then swap red and blue), the last onto the screen; the camera's
// other render-time calls reach a behaviour on the same game object.
TEST_F(DrawingMesaTest, OnRenderImageChainsTwoScriptEffectsAndTheRenderCallsArrive) {
    // The chain passes its picture between effects in render textures, so without them the test
    // could show nothing. The leading :: selects the engine's class, not the script class of the
    // same name.
    ASSERT_TRUE(::RenderTexture::IsEnabled());
    auto* copy = CreateObjectOfClass<Shader>(Shader::kClassID);
    ASSERT_TRUE(copy->SetScript(ReadCameraShader("BlitCopy.shader")));
    rendertest::RenderProbe::s_Log.clear();
    auto cameraObject = OndraEngine::GameObject::New(ferrox::NewString("Eye").Get());
    auto camera = cameraObject->AddComponent<OndraEngine::Camera>();
    camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.2f, 0.6f, 1.0f, 1.0f));
    auto probe = cameraObject->AddComponent<rendertest::RenderProbe>();
    // Added before the swap effect, and this order sets the chain: invert reads the camera's
    // picture, swap reads invert's result.
    auto invert = cameraObject->AddComponent<rendertest::InvertEffect>();
    invert->name = "invert";
    invert->material = BlitMaterial("Test/Invert", "vec4(1.0 - c.rgb, c.a)");
    auto swap = cameraObject->AddComponent<rendertest::SwapEffect>();
    swap->name = "swap";
    swap->material = BlitMaterial("Test/Swap", "c.bgra");
    ASSERT_TRUE(OndraEngine::IsAlive(probe));

    const float red[4] = {1, 0, 0, 1};
    // The target starts out red, so a pixel the chain failed to cover would differ from the
    // expected colour.
    device->Clear(7, red, 1.0f, 0);
    device->BeginFrame();
    // Goes through the render manager, so this also shows that a camera made by script is among
    // those it renders.
    GetRenderManager().RenderCameras();
    device->EndFrame();
    device->PresentFrame();
    // The string fixes the whole order: culling, rendering and the object callback come before the
    // first effect, and each effect runs once.
    EXPECT_EQ(rendertest::RenderProbe::s_Log,
              "PreCull;PreRender;PostRender;RenderObject;invert;swap;");
    // 0.2, 0.6, 1.0 are 51, 153, 255; inverted 204, 102, 0; swapped 0, 102, 204.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(DisplayPixel(x, y), (Pixel{0, 102, 204, 255})) << x << "," << y;

    // A disabled effect leaves the chain.
    swap->set_enabled(false);
    rendertest::RenderProbe::s_Log.clear();
    device->BeginFrame();
    GetRenderManager().RenderCameras();
    device->EndFrame();
    device->PresentFrame();
    // Only the swap entry is gone; the camera's own callbacks and the first effect still arrive.
    EXPECT_EQ(rendertest::RenderProbe::s_Log, "PreCull;PreRender;PostRender;RenderObject;invert;");
    // This is the inverted colour that swap received before. Invert is now the last effect and
    // writes to the screen itself.
    EXPECT_EQ(DisplayPixel(3, 3), (Pixel{204, 102, 0, 255}));
}

} // namespace
