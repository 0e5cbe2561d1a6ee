#include "ScreenshotWorld.h"

#include "Classes/Ondra/ScreenCaptureBackendGLES.h"
#include "SampleContent.h"
#include "SampleLayout.h"

#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/PlayerLoop.h"
#include "Player/PlayerSeams.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Utilities/ScreenCapture.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unistd.h>

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace fs = std::filesystem;

class ES3Platform final : public NullGfxPlatformServices {
public:
    int GetRenderingAPI() override { return 3; }
};

// The size scripts read from Screen (the UI root scales by its height).
class PlayerScreen final : public NullPlayerScreenModule {
public:
    int GetScreenWidth() override { return width; }
    int GetScreenHeight() override { return height; }
    int width = kScreenWidth;
    int height = kScreenHeight;
};

ES3Platform s_Platform;
PlayerScreen s_Screen;
std::unique_ptr<ScopedServiceInstall<GfxPlatformServices>> s_PlatformInstall;
std::unique_ptr<ScopedServiceInstall<ScreenCaptureBackend>> s_CaptureInstall;
std::unique_ptr<HeadlessDisplayGLES30> s_Display;

// The frames before a capture lay out and move what is shown; the capture renders the cameras
// itself. So they skip the render step's drawing, as the headless player's undrawn frames do:
// the software rasteriser drawing every one of them was most of the program's time.
class CaptureOnlyDrawing final : public PlayerDrawPolicy {
    bool ShouldDraw() override { return false; }
    void DidRenderStep(bool, uint64_t) override {}
};
CaptureOnlyDrawing s_DrawPolicy;

// The resource list's object in "mainData".
constexpr int kResourceListLocalID = 7;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The prefab at a resource path of the sample's resource list, or null.
GameObject* ReadPrefab(const std::string& path) {
    PersistentManager& persistent = *GetPersistentManager();
    auto* resources = dynamic_cast<ResourceManager*>(persistent.ReadObject(
        persistent.InstanceIDFromPathAndLocalID("mainData", kResourceListLocalID)));
    if (resources == nullptr)
        return nullptr;
    const ResourceManager::Range range = resources->GetPathRange(Lower(path));
    if (range.first == range.second)
        return nullptr;
    return dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
}

Transform* TransformOf(GameObject& go) {
    return static_cast<Transform*>(go.GetTransformComponent());
}

Transform* ChildNamed(Transform* parent, const char* name) {
    if (parent == nullptr)
        return nullptr;
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        Transform* child = parent->GetChild(i);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr &&
            std::string(child->GetGameObjectPtr()->GetName()) == name)
            return child;
    }
    return nullptr;
}

// A clone of the prefab, active, under `parent` at its origin (as the prefab factory places
// its instances).
GameObject* Place(GameObject& prefab, Transform* parent) {
    auto* made = dynamic_cast<GameObject*>(CloneObject(prefab));
    if (made == nullptr)
        return nullptr;
    Transform* transform = TransformOf(*made);
    if (parent != nullptr && transform != nullptr) {
        transform->SetParent(parent, 0);
        transform->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
        transform->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        transform->SetLocalRotation(Quaternionf::identity());
    }
    return made;
}

// Renders the cameras and writes the frame through the engine's screen capture.
void CaptureInto(const std::string& path) {
    fs::remove(path);
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    GetRenderManager().RenderCameras();
    QueueScreenshot(path.c_str(), 1);
    CaptureScreenshot();
    device.EndFrame();
    WaitForScreenCaptureThread();
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

void ScreenshotTest::SetUpTestSuite() {
    using namespace TARNWICK_TEST_UNIT;
    SetPlayerDrawPolicy(&s_DrawPolicy);
    s_Root = fs::temp_directory_path() / ("tarnwick-screenshots-" + std::to_string(::getpid()));
    fs::remove_all(s_Root);
    if (!sample_content::WriteSampleContent(s_Root.string(), s_Error, {}))
        return;
    if (!HeadlessEGLContext::Get().Create(3, true)) {
        s_Error = std::string("no OpenGL ES 3 context: ") + HeadlessEGLContext::Get().LastError();
        return;
    }
    s_PlatformInstall = std::make_unique<ScopedServiceInstall<GfxPlatformServices>>(
        GfxPlatformServicesSlot(), s_Platform);
    EngineApiTest::SetUpTestSuite();
    {
        EngineLogCapture quiet;
        if (!InitializeGfxDevice()) {
            s_Error = "the OpenGL ES 3.0 device did not start";
            return;
        }
    }
    gGraphicsCaps.hasProgramBinaryCache = false;
    s_Display = std::make_unique<HeadlessDisplayGLES30>();
    if (!UseScreenSize(kScreenWidth, kScreenHeight)) {
        s_Error = "no headless display";
        return;
    }
    s_CaptureInstall = std::make_unique<ScopedServiceInstall<ScreenCaptureBackend>>(
        ScreenCaptureBackendSlot(), GetScreenCaptureBackendGLES());
    PlayerScreenModuleSlot().Install(&s_Screen);

    const std::string data = (s_Root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    persistent.SetPathRemap("library/ondra default resources", data + "/ondra default resources");
    // As the player's graphics start-up does: the built-in font, shaders and textures by name.
    GetBuiltinResourceManager().RegisterBuiltinResources();
    EngineLogCapture quiet;
    GameObject* layout = ReadPrefab(sample_content::kSceneLayoutPath);
    if (layout == nullptr) {
        s_Error = std::string("no prefab ") + sample_content::kSceneLayoutPath;
        return;
    }
    // Scripts load resource prefabs by path (home makes its tiles so) from the sample's list.
    SetManagerInContext(kResourceManager,
                        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID(
                            "mainData", kResourceListLocalID)));
    s_Layout = Place(*layout, nullptr);
    s_UI2D = s_Layout == nullptr ? nullptr : ChildNamed(TransformOf(*s_Layout), "UI2D");
    if (s_UI2D == nullptr) {
        s_Error = "the scene layout has no UI2D";
        return;
    }
    Frame();
    Frame();
    // Panels number their draw calls' render queues each from its own start, so the order of
    // two tied calls of different panels follows what was drawn before (a panel of home's
    // plates ties with its screen's backdrop). Every case is taken after one screen was shown,
    // drawn and removed, whatever runs before it.
    if (GameObject* first = ReadPrefab("MainBar"); first != nullptr)
        if (GameObject* shownFirst = Place(*first, s_UI2D); shownFirst != nullptr) {
            for (int i = 0; i < 4; ++i)
                Frame();
            CaptureInto((s_Root / "warm-up.png").string());
            DestroyObjectHighLevel(shownFirst);
            Frame();
        }
    s_Ready = true;
}

void ScreenshotTest::TearDownTestSuite() {
    using namespace TARNWICK_TEST_UNIT;
    WaitForScreenCaptureThread();
    if (s_Layout != nullptr)
        DestroyObjectHighLevel(s_Layout);
    s_Layout = nullptr;
    s_UI2D = nullptr;
    SetManagerInContext(kResourceManager, nullptr);
    GetBuiltinResourceManager().Clear();
    PlayerScreenModuleSlot().Reset();
    s_CaptureInstall.reset();
    if (s_Display) {
        s_Display->Destroy();
        s_Display.reset();
    }
    {
        EngineLogCapture quiet;
        ShutdownGfxDevice();
    }
    EngineApiTest::TearDownTestSuite();
    s_PlatformInstall.reset();
    SetPlayerDrawPolicy(nullptr);
    if (!s_Failed)
        fs::remove_all(s_Root);
}

void ScreenshotTest::TearDown() {
    using namespace TARNWICK_TEST_UNIT;
    for (GameObject* go : shown)
        DestroyObjectHighLevel(go);
    shown.clear();
    if (s_Screen.width != kScreenWidth || s_Screen.height != kScreenHeight)
        UseScreenSize(kScreenWidth, kScreenHeight);
    Frame();
    if (HasFailure())
        s_Failed = true;
    EngineApiTest::TearDown();
}

bool ScreenshotTest::UseScreenSize(int width, int height) {
    using namespace TARNWICK_TEST_UNIT;
    if (!s_Display || !s_Display->Create(width, height, true))
        return false;
    GetRenderManager().SetWindowRect(Rectf(0, 0, float(width), float(height)));
    s_Screen.width = width;
    s_Screen.height = height;
    return true;
}

void ScreenshotTest::RunFrames(int frames) {
    using namespace TARNWICK_TEST_UNIT;
    for (int i = 0; i < frames; ++i)
        Frame();
}

GameObject* ScreenshotTest::Spawn(const std::string& path) {
    using namespace TARNWICK_TEST_UNIT;
    GameObject* prefab = ReadPrefab(path);
    return prefab == nullptr ? nullptr : Place(*prefab, s_UI2D);
}

GameObject* ScreenshotTest::Show(const std::string& path) {
    using namespace TARNWICK_TEST_UNIT;
    GameObject* prefab = ReadPrefab(path);
    if (prefab == nullptr) {
        ADD_FAILURE() << "the sample content has no prefab " << path;
        return nullptr;
    }
    GameObject* made = Place(*prefab, s_UI2D);
    if (made == nullptr) {
        ADD_FAILURE() << "the prefab " << path << " cannot be instantiated";
        return nullptr;
    }
    shown.push_back(made);
    return made;
}

std::string ScreenshotTest::Capture(const std::string& name, int frames) {
    using namespace TARNWICK_TEST_UNIT;
    for (int i = 0; i < frames; ++i)
        Frame();
    const std::string path = (s_Root / (name + ".png")).string();
    CaptureInto(path);
    return path;
}

} // namespace Screenshots
