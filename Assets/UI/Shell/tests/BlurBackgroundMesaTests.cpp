// The dialogs' blurred background drawn for real: a blue 3-D view post-processed by the manager
// on its camera, a UI camera drawing a white left half over it, a 2048 x 1536 screen. Enabling
// the blur freezes both cameras behind a 512 x 384 picture whose rows are the step from white to
// blue blurred by four horizontal passes (the reference is the same kernel computed here); ten
// dialogs later no render texture or material copy of the blur is left.
#include "SceneMesaWorld.h"

#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace SceneMesaTesting {
namespace {

using OndraEngine::Color;
using OndraEngine::Vector3;
using Vorn::Tarnwick::UIIoC::Game::Common::BlurUpdater;

constexpr int kRootHeight = 1136;

class BlurBackgroundMesaTest : public SceneMesaTest {
protected:
    void SetUp() override {
        SceneMesaTest::SetUp();
        if (HasFatalFailure())
            return;
        screen.width = 2048;
        screen.height = 1536;
        PostProcessing::PostProcessManager::SetScreenSize(kSize, kSize);

        // The 3-D camera: a blue view through the post-processing.
        auto eye = Keep(OndraEngine::GameObject::New(S("Camera3D").Get()));
        eye->SetActive(false);
        camera3D = eye->AddComponent<OndraEngine::Camera>();
        camera3D->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        camera3D->set_backgroundColor(Color(0, 0, 1, 1));
        camera3D->set_depth(0);
        post = eye->AddComponent<PostProcessing::PostProcessManager>();
        post->composeShader = OndraEngine::Shader::Find(S("Kelmira/Post Effect/Compose").Get());
        post->defaultConfiguration = configuration;
        eye->SetActive(true);

        // The UI camera: the root's whole height, drawing over what is there.
        auto uiEye = Keep(OndraEngine::GameObject::New(S("CameraUI").Get()));
        cameraUI = uiEye->AddComponent<OndraEngine::Camera>();
        cameraUI->set_orthographic(true);
        cameraUI->set_orthographicSize(kRootHeight / 2.0f);
        cameraUI->set_nearClipPlane(0.1f);
        cameraUI->set_farClipPlane(10.0f);
        cameraUI->set_clearFlags(OndraEngine::CameraClearFlags::Depth);
        cameraUI->set_depth(1);
        uiEye->get_transform()->set_position(Vector3(0, 0, -5));
        auto root = Keep(OndraEngine::GameObject::New(S("UI2D").Get()));
        auto uiRoot = root->AddComponent<UIRoot>();
        uiRoot->scalingStyle = UIRootScaling::FixedSize;
        uiRoot->manualHeight = kRootHeight;
        root->AddComponent<UIPanel>();
        white = ferrox::New<OndraEngine::Texture2D>();
        white->Ctor(1, 1);
        white->SetPixel(0, 0, Color(1, 1, 1, 1));
        white->Apply(false, false);
        auto unlit = OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get());
        widgetMaterial = OndraEngine::Material::New(unlit.Get());
        widgetMaterial->set_mainTexture(white.Get());
        // The left half: 2000 units wide, its right edge on the middle of the view.
        auto half = Keep(OndraEngine::GameObject::New(S("LeftHalf").Get()));
        half->get_transform()->SetParent(root->get_transform().Get(), false);
        half->get_transform()->set_localPosition(Vector3(-1000, 0, 0));
        auto box = half->AddComponent<UITexture>();
        box->set_material(widgetMaterial);
        box->set_width(2000);
        box->set_height(kRootHeight + 100);

        // The blur panel, off until a dialog opens.
        auto panel = Keep(OndraEngine::GameObject::New(S("BlurPanel").Get()));
        panel->get_transform()->SetParent(root->get_transform().Get(), false);
        shown = panel->AddComponent<UITexture>();
        shown->set_shader(unlit);
        shown->set_width(8);
        shown->set_height(8);
        shown->set_enabled(false);
        blur = panel->AddComponent<BlurUpdater>();
        blur->set_enabled(false);
        blur->texture = shown;
        blur->manager = post;
        blur->camera3D = camera3D;
        blur->cameraUI = cameraUI;
        auto pass = OndraEngine::Shader::Find(S("Tarnwick/UI/Blur Background Pass").Get());
        ASSERT_TRUE(OndraEngine::IsAlive(pass));
        blur->materialH = OndraEngine::Material::New(pass.Get());
        blur->materialV = OndraEngine::Material::New(pass.Get());
        Frame();
        Frame();
        ASSERT_NE(post->postProcessProgram(), nullptr);
    }
    void TearDown() override {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (OndraEngine::IsAlive(*it))
                OndraEngine::Object::DestroyImmediate(it->Get());
        made.clear();
        PostProcessing::PostProcessManager::ResetScreenSize();
        SceneMesaTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> Keep(ferrox::Ref<OndraEngine::GameObject> go) {
        made.push_back(go);
        return go;
    }
    // Live engine objects of a script class.
    template <class T> static int Count() {
        return OndraEngine::Object::FindObjectsOfType<T>().Length();
    }

    // A configuration of no object (no effects): the manager only composes.
    ferrox::Ref<PostProcessing::PostProcessConfiguration> configuration =
        ferrox::New<PostProcessing::PostProcessConfiguration>();
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
    ferrox::Ref<OndraEngine::Camera> camera3D;
    ferrox::Ref<OndraEngine::Camera> cameraUI;
    ferrox::Ref<PostProcessing::PostProcessManager> post;
    ferrox::Ref<OndraEngine::Texture2D> white;
    ferrox::Ref<OndraEngine::Material> widgetMaterial;
    ferrox::Ref<UITexture> shown;
    ferrox::Ref<BlurUpdater> blur;
};

// One row of the picture before the blur (white left half over blue), blurred as the passes do:
// the 1 4 6 4 1 kernel one texel apart, edges repeated, eight bits after each pass.
std::vector<int> BlurredStep(int width, int passes) {
    std::vector<int> row(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        row[size_t(x)] = x < width / 2 ? 255 : 0;
    const int weights[5] = {1, 4, 6, 4, 1};
    for (int p = 0; p < passes; ++p) {
        std::vector<int> next(row.size());
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = -2; k <= 2; ++k)
                sum += weights[k + 2] * row[size_t(std::clamp(x + k, 0, width - 1))];
            next[size_t(x)] = int(std::lround(sum / 16.0));
        }
        row = next;
    }
    return row;
}

TEST_F(BlurBackgroundMesaTest, ADialogStandsOnAQuarterSizeBlurOfTheFrozenScene) {
    blur->set_enabled(true);
    // The picture is taken at the end of the frame that follows.
    EXPECT_EQ(blur->Picture(), nullptr);
    Frame();
    ferrox::Ref<OndraEngine::RenderTexture> picture = blur->Picture();
    ASSERT_TRUE(OndraEngine::IsAlive(picture));
    EXPECT_EQ(picture->get_width(), 512);
    EXPECT_EQ(picture->get_height(), 384);
    EXPECT_FLOAT_EQ(PostProcessingTesting::NativeMaterial(blur->_materialH.Get())
                        ->GetFloat(PostProcessingTesting::PropertyID("_PixelSizeX")),
                    1.0f / 512);
    EXPECT_FLOAT_EQ(PostProcessingTesting::NativeMaterial(blur->_materialV.Get())
                        ->GetFloat(PostProcessingTesting::PropertyID("_PixelSizeY")),
                    1.0f / 384);
    EXPECT_EQ(shown->get_mainTexture().Get(), static_cast<OndraEngine::Texture*>(picture.Get()));
    EXPECT_TRUE(shown->get_enabled());
    EXPECT_FALSE(camera3D->get_enabled());
    EXPECT_FALSE(cameraUI->get_enabled());

    const std::vector<Pixel> pixels = ReadPixels(picture.Get());
    ASSERT_EQ(pixels.size(), size_t(512 * 384));
    const std::vector<int> want = BlurredStep(512, BlurUpdater::kPassPairs);
    int wrong = 0;
    for (int y : {0, 100, 191, 383})
        for (int x = 0; x < 512 && wrong < 10; ++x) {
            const Pixel& p = pixels[size_t(y * 512 + x)];
            const int w = want[size_t(x)];
            if (std::abs(p[0] - w) > 3 || std::abs(p[1] - w) > 3 || std::abs(p[2] - 255) > 3) {
                ADD_FAILURE() << "(" << x << ", " << y << "): " << p[0] << " " << p[1] << " "
                              << p[2] << " for " << w << " " << w << " 255";
                ++wrong;
            }
        }
    // Really blurred: the step is spread over several texels on each side.
    EXPECT_LT(want[253], 250);
    EXPECT_GT(want[258], 5);

    // The dialog closes: the scene draws again and the picture goes.
    blur->set_enabled(false);
    EXPECT_TRUE(camera3D->get_enabled());
    EXPECT_TRUE(cameraUI->get_enabled());
    EXPECT_FALSE(shown->get_enabled());
    EXPECT_FALSE(OndraEngine::IsAlive(picture));
    EXPECT_EQ(blur->Picture(), nullptr);
}

// The green channel of a picture as a plain-text grey map, top row first.
std::string GreenPgm(const std::vector<Pixel>& pixels, int width, int height) {
    std::ostringstream out;
    out << "P2\n" << width << " " << height << "\n255\n";
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            out << (x != 0 ? " " : "") << pixels[size_t(y * width + x)][1];
        out << "\n";
    }
    return out.str();
}

std::vector<int> ReadPgm(const std::string& path, int width, int height) {
    std::ifstream in(path);
    std::string magic;
    int w = 0, h = 0, most = 0;
    in >> magic >> w >> h >> most;
    std::vector<int> values;
    for (int v = 0; values.size() < size_t(w * h) && in >> v;)
        values.push_back(v);
    return magic == "P2" && w == width && h == height ? values : std::vector<int>{};
}

// While a dialog is open the blur panel's own widget panel draws the picture over the whole
// view, through the widget's shader, for the camera behind the frozen ones: a 128 x 96 view of
// the panel's layer shows the quarter-size picture stretched over it (each pixel between two
// of the picture's texels), and matches its reference picture.
TEST_F(BlurBackgroundMesaTest, TheBlurPanelShowsThePictureOverTheWholeView) {
    constexpr int kPanelLayer = 8;
    constexpr int kViewW = 128, kViewH = 96;
    auto panel = shown->get_gameObject();
    panel->set_layer(kPanelLayer);
    panel->AddComponent<UIPanel>();
    // The whole root: 1136 units high, 4 : 3.
    shown->set_width(1515);
    shown->set_height(kRootHeight);
    auto behindEye = Keep(OndraEngine::GameObject::New(S("CameraBehind3D").Get()));
    auto behind = behindEye->AddComponent<OndraEngine::Camera>();
    behind->set_orthographic(true);
    behind->set_orthographicSize(kRootHeight / 2.0f);
    behind->set_nearClipPlane(0.1f);
    behind->set_farClipPlane(10.0f);
    behind->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
    behind->set_backgroundColor(Color(0, 0, 0, 1));
    behind->set_depth(-0.5f);
    behind->set_cullingMask(1 << kPanelLayer);
    behindEye->get_transform()->set_position(Vector3(0, 0, -5));
    auto view = ferrox::New<OndraEngine::RenderTexture>();
    view->Ctor(kViewW, kViewH, 16, OndraEngine::RenderTextureFormat::ARGB32,
               OndraEngine::RenderTextureReadWrite::Default);
    behind->set_targetTexture(view.Get());
    Frame();
    // No dialog: the panel draws nothing.
    for (const Pixel& p : ReadPixels(view.Get()))
        ASSERT_EQ(p[1], 0);

    blur->set_enabled(true);
    Frame(); // the picture is taken at the end of this frame
    Frame(); // and drawn in this one
    ferrox::Ref<OndraEngine::RenderTexture> picture = blur->Picture();
    ASSERT_TRUE(OndraEngine::IsAlive(picture));
    const std::vector<Pixel> texels = ReadPixels(picture.Get());
    ASSERT_EQ(texels.size(), size_t(512 * 384));
    const std::vector<Pixel> pixels = ReadPixels(view.Get());
    ASSERT_EQ(pixels.size(), size_t(kViewW * kViewH));
    int wrong = 0, between = 0;
    for (int y : {2, 48, 93})
        for (int x = 0; x < kViewW; ++x) {
            // The pixel's centre falls between texels 4x + 1 and 4x + 2 of the picture.
            const Pixel& a = texels[size_t((4 * y + 1) * 512 + 4 * x + 1)];
            const Pixel& b = texels[size_t((4 * y + 1) * 512 + 4 * x + 2)];
            const Pixel& p = pixels[size_t(y * kViewW + x)];
            for (int c = 0; c < 3; ++c)
                if (std::abs(2 * p[size_t(c)] - a[size_t(c)] - b[size_t(c)]) > 8 && wrong++ < 10)
                    ADD_FAILURE() << "(" << x << ", " << y << ") channel " << c << ": "
                                  << p[size_t(c)] << " between " << a[size_t(c)] << " and "
                                  << b[size_t(c)];
            between += p[1] > 20 && p[1] < 235;
        }
    // The step of the white half, softened: the blurred picture, not the sharp scene.
    EXPECT_GE(between, 3 * 2);

    const std::string golden = std::string(VORN_UI_SHELL_GOLDEN_DIR) + "/blur-panel-view.pgm";
    if (std::getenv("VORN_WRITE_GOLDENS") != nullptr) {
        std::ofstream(golden) << GreenPgm(pixels, kViewW, kViewH);
    } else {
        const std::vector<int> want = ReadPgm(golden, kViewW, kViewH);
        ASSERT_EQ(want.size(), size_t(kViewW * kViewH)) << golden;
        int off = 0;
        for (int y = 0; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x) {
                const int got = pixels[size_t(y * kViewW + x)][1];
                const int expected = want[size_t((kViewH - 1 - y) * kViewW + x)];
                if (std::abs(got - expected) > 6 && off++ < 8)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << got << " for "
                                  << expected;
            }
    }

    blur->set_enabled(false);
    Frame();
    for (const Pixel& p : ReadPixels(view.Get()))
        ASSERT_EQ(p[1], 0) << "the picture is hidden again";
    behind->set_targetTexture(nullptr);
}

TEST_F(BlurBackgroundMesaTest, TenDialogsLeaveNoRenderTextureOrMaterialCopyBehind) {
    const int textures = Count<OndraEngine::RenderTexture>();
    const int materials = Count<OndraEngine::Material>();
    for (int i = 0; i < 10; ++i) {
        blur->set_enabled(true);
        Frame();
        ASSERT_TRUE(OndraEngine::IsAlive(blur->Picture())) << i;
        EXPECT_EQ(Count<OndraEngine::RenderTexture>(), textures + 2);
        EXPECT_EQ(Count<OndraEngine::Material>(), materials + 2);
        Frame();
        blur->set_enabled(false);
        Frame();
    }
    EXPECT_EQ(Count<OndraEngine::RenderTexture>(), textures);
    EXPECT_EQ(Count<OndraEngine::Material>(), materials);
}

TEST_F(BlurBackgroundMesaTest, ADialogClosedBeforeTheFrameEndedFreezesNothing) {
    blur->set_enabled(true);
    blur->set_enabled(false);
    Frame();
    EXPECT_EQ(blur->Picture(), nullptr);
    EXPECT_TRUE(camera3D->get_enabled());
    EXPECT_TRUE(cameraUI->get_enabled());
    EXPECT_FALSE(shown->get_enabled());
}

TEST_F(BlurBackgroundMesaTest, AScreenBelowFourPixelsBlursAtOneByOne) {
    screen.width = 3;
    screen.height = 2;
    blur->set_enabled(true);
    Frame();
    ASSERT_TRUE(OndraEngine::IsAlive(blur->Picture()));
    EXPECT_EQ(blur->Picture()->get_width(), 1);
    EXPECT_EQ(blur->Picture()->get_height(), 1);
    EXPECT_FLOAT_EQ(PostProcessingTesting::NativeMaterial(blur->_materialH.Get())
                        ->GetFloat(PostProcessingTesting::PropertyID("_PixelSizeX")),
                    1.0f);
    blur->set_enabled(false);
}

} // namespace
} // namespace SceneMesaTesting
