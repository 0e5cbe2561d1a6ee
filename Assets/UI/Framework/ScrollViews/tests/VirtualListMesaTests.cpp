// A virtual list of 1,000 coloured rows in a clipped panel, dragged by a scripted touch and
// drawn on the OpenGL ES 2.0 device over Mesa's software rasteriser: only rows inside the clip
// show, each at the pixel rows its index and the drag put it.
#include "../../../../../Runtime/GfxDevice/GLES20/tests/GLES20TestSupport.h"
#include "Camera/RenderManager.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace B = Vorn::Tarnwick::UIIoC::Common::Views::Bindings;
using OndraEngine::Color;
using OndraEngine::Vector3;
using Pixel = std::array<int, 4>;
using Picture = std::vector<Pixel>; // rows from the bottom
using Row = ferrox::Ref<OndraEngine::Transform>;
using Numbers = Vorn::Tarnwick::UIIoC::Common::ViewModels::ObservableCollection<std::int32_t>;

// Far more rows than the window shows, so a row for each would go well past the limit checked at
// the end.
constexpr int kRows = 1000;
// The cell height, the widget height and the placement below are all taken from this; they must
// match or rows would overlap or leave gaps.
constexpr int kRowHeight = 2;
// The clip window: the middle 8 pixel rows of the 16 x 16 display, all its width.
constexpr int kClipBottom = 4, kClipTop = 12;

ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}

// A colour of its own for each row (channels in whole 8-bit steps).
Pixel RowColour(int index) {
    // Red and green run from 40 to 239 and blue from 56 to 255, so no row can pass for the black
    // background. Neighbouring rows differ by at least 37 in red, far beyond the tolerance of 2:
    // row 92 is (44, 212, 59) and row 93 is (81, 103, 246).
    return {(index * 37) % 200 + 40, (index * 91) % 200 + 40, 255 - (index * 13) % 200, 255};
}

// A file that cannot be opened gives an empty string without an error here; the check on SetScript
// in SetUp prints the file's name if the text is refused.
std::string ReadShader(const char* file) {
    std::ifstream in(std::string(VORN_UI_WIDGET_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Passed to the runtime as the source of classes for the UiScrollViewsMesa image.
void RegisterMesaImage(ferrox::Image& image) {
    RegisterWidgetKitClasses(image);
    B::RegisterItemVisibilityInterfaces(image);
    RegisterScrollViewClasses(image);
    ferrox::RegisterClass<B::DisposablesContainer>(image, B::kBindingsNamespace);
}

// Boots an engine world with scripting for each test, on top of the device fixture, and gives it a
// camera whose picture Draw reads back. The scripting runtime is started once for the whole suite,
// while the world, the manager and the shaders are made anew in SetUp and taken down in TearDown.
class VirtualListMesaTest : public GLES20DeviceTest {
protected:
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        // Static, so the table outlives this call. The second name returns in SetUp with .dll
        // added, as one of the manager's assembly names.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
            {"UiScrollViewsMesa", &RegisterMesaImage}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    // The order matters: the world is booted before the internal calls are registered, the manager
    // wakes after both, and shaders and the camera come last because they need all of these.
    void SetUp() override {
        GLES20DeviceTest::SetUp();
        EngineWorldOptions options;
        options.modules = {&FerroxModule(),          &ScriptBindingsModule(),
                           &TextureBindingsModule(), &ShaderBindingsModule(),
                           &MeshesModule(),          &MeshBindingsModule(),
                           &CameraBindingsModule(),  &LightsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        {
            // Captures the log just for this block, while the manager loads.
            EngineLogCapture quiet;
            manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
            manager->m_AssemblyNames = {"OndraEngine.dll", "", "UiScrollViewsMesa.dll"};
            manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        }
        // An existing mapper is used as it is. One made here is remembered in the member, so that
        // TearDown takes out no other.
        if (GetScriptMapper() == nullptr) {
            mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
            SetManagerInContext(kScriptMapper, mapper);
        }
        // The material asks for the first name. The other two are that name with a clip mode
        // added, and the panel under test clips with SoftClip.
        const std::pair<const char*, const char*> shaders[] = {
            {"UI-TransparentColored.shader", "Unlit/Transparent Colored"},
            {"UI-TransparentColored-HardClip.shader", "Unlit/Transparent Colored (HardClip)"},
            {"UI-TransparentColored-SoftClip.shader", "Unlit/Transparent Colored (SoftClip)"}};
        for (const auto& [file, name] : shaders) {
            auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
            ASSERT_TRUE(shader->SetScript(ReadShader(file))) << file;
            GetScriptMapper()->AddShader(shader, name);
        }
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        // From here to TearDown the engine's log is captured for the test.
        log = std::make_unique<EngineLogCapture>();

        // One unit a pixel, the panel's origin at the centre of the display.
        auto eye = OndraEngine::GameObject::New(S("Eye").Get());
        camera = eye->AddComponent<OndraEngine::Camera>();
        camera->set_orthographic(true);
        // The orthographic size is half the visible height: 8 for 16 pixels, so world y -8 to 8
        // fills the display.
        camera->set_orthographicSize(kSize / 2.0f);
        camera->set_nearClipPlane(0.1f);
        camera->set_farClipPlane(10.0f);
        camera->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        // The colour expected wherever the clip hides the list.
        camera->set_backgroundColor(Color(0, 0, 0, 1));
        // Five units in front of the panel's plane at z 0, which lies between the near and far
        // planes.
        eye->get_transform()->set_position(Vector3(0, 0, -5));
    }
    // The current touch is static and would otherwise reach the next test. The camera reference,
    // the log capture and the manager are let go while the world still stands.
    void TearDown() override {
        UICamera::currentTouch = nullptr;
        UICamera::currentTouchID = -100;
        camera = nullptr;
        log.reset();
        ResetLastScriptPass();
        if (mapper != nullptr) {
            SetManagerInContext(kScriptMapper, nullptr);
            mapper = nullptr;
        }
        DestroySingleObject(manager);
        world.reset();
        GLES20DeviceTest::TearDown();
    }
    // The panel is refreshed first so that the frame shows the rows where they are now. The pixel
    // at (x, y) is element y * kSize + x, with y counted from the bottom.
    Picture Draw(UIPanel& panel) {
        panel.Refresh();
        device->BeginFrame();
        camera->Render();
        device->EndFrame();
        device->PresentFrame();
        Picture picture;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                picture.push_back(DisplayPixel(x, y));
        return picture;
    }

    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
    // Stays null when a script mapper was already there.
    ScriptMapper* mapper = nullptr;
    ferrox::Ref<OndraEngine::Camera> camera;
};

// What the rows bind to: one white texture tinted by each row's colour.
struct RowKit {
    // Static because the row callbacks capture nothing. The test sets these before it creates the
    // binding and clears both references at its end, before the world goes.
    static inline ferrox::Ref<OndraEngine::Material> material;
    static inline ferrox::Ref<OndraEngine::Transform> parent;
    // Counts the factory's runs, that is rows created and not rows reused.
    static inline int made = 0;
};

TEST_F(VirtualListMesaTest, OnlyRowsInsideTheClipShowAtThePixelRowsTheDragPutThem) {
    // One white pixel with point filtering leaves each row's tint unchanged across the whole
    // widget.
    auto texture = ferrox::New<OndraEngine::Texture2D>();
    texture->Ctor(1, 1);
    texture->SetPixel(0, 0, Color(1, 1, 1, 1));
    texture->set_filterMode(OndraEngine::FilterMode::Point);
    texture->Apply(false, false);
    RowKit::material = OndraEngine::Material::New(
        OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
    RowKit::material->set_mainTexture(texture.Get());
    RowKit::made = 0;

    auto root = OndraEngine::GameObject::New(S("List").Get());
    auto panel = root->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    // With no softness the clip has no faded border, so a pixel shows either its row in full or
    // the background.
    panel->set_clipSoftness({0.0f, 0.0f});
    // World y -4 to 4, which is pixel rows 4 to 11 on a display whose centre is y 8: the same
    // window as kClipBottom and kClipTop.
    panel->set_baseClipRegion({0.0f, 0.0f, 16.0f, 8.0f});
    auto view = root->AddComponent<UIVirtualScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    // With no drag effect and no smoothed start, the list follows the touch exactly, which the
    // expected picture depends on.
    view->dragEffect = UIScrollViewDragEffect::None;
    view->smoothDragStart = false;
    view->cellWidth = 16.0f;
    view->cellHeight = static_cast<float>(kRowHeight);
    // Set before the binding is created, since the factory reads it for every row.
    RowKit::parent = root->get_transform();

    auto items = Numbers::New();
    for (int i = 0; i < kRows; ++i)
        items->_list->Add(i);
    auto binding = B::CreateVirtualCollectionBinding<std::int32_t, Row>(
        items, view, B::RowFactoryDelegate<Row>::Static([] {
            ++RowKit::made;
            auto go = OndraEngine::GameObject::New(S("Row").Get());
            go->get_transform()->SetParent(RowKit::parent.Get(), false);
            auto widget = go->AddComponent<UITexture>();
            widget->set_material(RowKit::material);
            widget->set_width(16);
            widget->set_height(kRowHeight);
            return go->get_transform();
        }),
        B::ItemPlacementDelegate<Row>::Static([](Row row, std::int32_t index) {
            // This is the row's middle. Row 0 covers 0 to -2 and row 92, placed at -185, covers
            // -184 to -186.
            row->set_localPosition({0.0f, -static_cast<float>(kRowHeight * index + 1), 0.0f});
        }),
        B::RowRemoverDelegate<Row>::Static(
            [](Row row) { OndraEngine::Object::DestroyImmediate(row->get_gameObject().Get()); }),
        B::ItemBinderDelegate<std::int32_t, Row>::Static([](Row row, std::int32_t item) {
            // A reused row comes back inactive and in its former item's colour, so both are set on
            // every bind.
            row->get_gameObject()->SetActive(true);
            const Pixel c = RowColour(item);
            row->get_gameObject()->GetComponent<UITexture>()->set_color(
                Color(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f));
        }),
        B::ItemUnbinderDelegate<Row>::Static(
            [](Row row) { row->get_gameObject()->SetActive(false); }),
        System::Action<>::Static([] {}));
    view->ResetPosition(); // the list's top at the window's top

    // A scripted touch: pressed, then dragged up 37 pixels at a time, then released.
    auto touch = ferrox::New<UICameraMouseOrTouch>();
    // Press and Drag are given no position; the touch has to be current, with its position set,
    // before each call.
    UICamera::currentTouch = touch;
    UICamera::currentTouchID = 0;
    touch->pos = {8.0f, 8.0f};
    view->Press(true);
    const int steps = 5, step = 37;
    // Positions count from the starting point, so the last is 8 + 5 * 37 = 193 and the list has
    // moved 185. Each step is longer than the 8-unit window, so all the rows in view are exchanged
    // every time.
    for (int s = 1; s <= steps; ++s) {
        touch->pos = {8.0f, 8.0f + static_cast<float>(s * step)};
        view->Drag();
    }
    view->Press(false);
    const int dragged = steps * step; // the list moved up by that much

    const Picture picture = Draw(*panel);
    int wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Pixel want{0, 0, 0, 255};
            if (y >= kClipBottom && y < kClipTop) {
                // The window's top (world y 4) is list y -dragged; a pixel row's centre lies
                // (kClipTop - (y + 0.5)) below it.
                const float below = static_cast<float>(dragged) + (kClipTop - (y + 0.5f));
                // For y 11, below is 185.5 and half of it floors to row 92; for y 4, 192.5 gives
                // row 96. The window thus shows five rows, the first and last by one pixel row
                // each.
                want = RowColour(static_cast<int>(std::floor(below / kRowHeight)));
            }
            const Pixel& got = picture[static_cast<std::size_t>(y * kSize + x)];
            // Alpha is left out. The counter goes up only for a channel that is off by more than
            // 2, so at most eight mismatches are reported.
            for (int c = 0; c < 3; ++c)
                if (std::abs(got[static_cast<std::size_t>(c)] - want[static_cast<std::size_t>(c)]) >
                        2 &&
                    wrong++ < 8)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << ": "
                                  << got[static_cast<std::size_t>(c)] << " for "
                                  << want[static_cast<std::size_t>(c)];
        }
    // Rows exist only for the lines the window may show (four lines, one more while moving).
    EXPECT_LE(RowKit::made, 6);
    // The binding goes first, so that its rows are removed while their parent is still alive.
    binding->Dispose();
    RowKit::material = nullptr;
    RowKit::parent = nullptr;
    OndraEngine::Object::DestroyImmediate(root.Get());
}

} // namespace
