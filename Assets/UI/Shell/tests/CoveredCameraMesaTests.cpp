// The 3-D camera switched off under an opaque full-window widget, drawn for real: a blue 3-D
// clear and a UI camera drawing one sprite over it into a 64 x 48 picture. Only a sprite that
// hides every pixel of the 3-D camera's picture switches it off (the picture stays the sprite's
// red); one that leaves a pixel, lets texels through or fades leaves it on, and the camera comes
// back the frame the cover goes.
#include "SceneMesaWorld.h"

#include "UI/Shell/Scene/CoveredCamera.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace SceneMesaTesting {
namespace {

using OndraEngine::Color;
using OndraEngine::Vector3;
using Vorn::Tarnwick::UIIoC::Game::Common::CoveredCamera;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class CoveredCameraMesaTest : public SceneMesaTest {
protected:
    void SetUp() override {
        SceneMesaTest::SetUp();
        if (HasFatalFailure())
            return;
        screen.width = kWidth;
        screen.height = kHeight;
        target = ferrox::New<OndraEngine::RenderTexture>();
        target->Ctor(kWidth, kHeight, 16, OndraEngine::RenderTextureFormat::ARGB32,
                     OndraEngine::RenderTextureReadWrite::Default);

        // The 3-D camera: a blue clear, nothing drawn.
        auto eye = Keep(OndraEngine::GameObject::New(S("Camera3D").Get()));
        camera3D = eye->AddComponent<OndraEngine::Camera>();
        camera3D->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
        camera3D->set_backgroundColor(Color(0, 0, 1, 1));
        camera3D->set_cullingMask(0);
        camera3D->set_depth(0);
        camera3D->set_targetTexture(target.Get());

        // The UI camera: one unit a pixel, drawing over the 3-D picture.
        auto uiEye = Keep(OndraEngine::GameObject::New(S("CameraUI").Get()));
        cameraUI = uiEye->AddComponent<OndraEngine::Camera>();
        cameraUI->set_orthographic(true);
        cameraUI->set_orthographicSize(kHeight / 2.0f);
        cameraUI->set_nearClipPlane(0.1f);
        cameraUI->set_farClipPlane(10.0f);
        cameraUI->set_clearFlags(OndraEngine::CameraClearFlags::Depth);
        cameraUI->set_depth(1);
        cameraUI->set_targetTexture(target.Get());
        uiEye->get_transform()->set_position(Vector3(0, 0, -5));

        // The atlas, 8 x 4 texels, point-sampled: columns 0-3 opaque red, 4-7 half see-through.
        atlasTexture = ferrox::New<OndraEngine::Texture2D>();
        atlasTexture->Ctor(8, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                atlasTexture->SetPixel(x, y, Color(1, 0, 0, x < 4 ? 1.0f : 0.5f));
        atlasTexture->set_filterMode(OndraEngine::FilterMode::Point);
        atlasTexture->Apply(false, false);
        auto atlasObject = Keep(OndraEngine::GameObject::New(S("Atlas").Get()));
        atlas = atlasObject->AddComponent<UIAtlas>();
        atlas->material = OndraEngine::Material::New(
            OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
        atlas->material->set_mainTexture(atlasTexture.Get());
        atlas->mSprites = System::Collections::Generic::List<ferrox::Ref<UISpriteData>>::New();
        AddSprite("solid", 0);   // texels 0-1, its neighbours opaque
        AddSprite("edge", 2);    // texels 2-3, beside see-through column 4
        AddSprite("through", 5); // texels 5-6, half see-through

        root = Keep(OndraEngine::GameObject::New(S("UI2D").Get()));
        panel = root->AddComponent<UIPanel>();
        auto face = Keep(OndraEngine::GameObject::New(S("Backdrop").Get()));
        face->get_transform()->SetParent(root->get_transform().Get(), false);
        sprite = face->AddComponent<UISprite>();
        sprite->set_atlas(atlas);

        auto switchObject = Keep(OndraEngine::GameObject::New(S("Switch").Get()));
        cover = switchObject->AddComponent<CoveredCamera>();
        cover->covered = camera3D;
        cover->over = cameraUI;
        cover->widgets = root->get_transform();
    }
    void TearDown() override {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if (OndraEngine::IsAlive(*it))
                OndraEngine::Object::DestroyImmediate(it->Get());
        made.clear();
        if (OndraEngine::IsAlive(target))
            OndraEngine::Object::DestroyImmediate(target.Get());
        SceneMesaTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> Keep(ferrox::Ref<OndraEngine::GameObject> go) {
        made.push_back(go);
        return go;
    }
    void AddSprite(const char* name, int x) {
        auto data = ferrox::New<UISpriteData>();
        data->name = S(name);
        data->x = x;
        data->y = 0;
        data->width = 2;
        data->height = 4;
        atlas->mSprites->Add(data);
    }
    void Show(const char* name, int width, int height, float alpha = 1.0f) {
        sprite->set_spriteName(S(name));
        sprite->set_width(width);
        sprite->set_height(height);
        sprite->set_alpha(alpha);
    }
    Pixel At(int x, int y) {
        const std::vector<Pixel> pixels = ReadPixels(target.Get());
        if (pixels.size() != size_t(kWidth * kHeight))
            return {-1, -1, -1, -1};
        return pixels[size_t(y * kWidth + x)];
    }
    static bool Red(const Pixel& p) { return p[0] == 255 && p[1] == 0 && p[2] == 0; }

    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
    ferrox::Ref<OndraEngine::RenderTexture> target;
    ferrox::Ref<OndraEngine::Camera> camera3D;
    ferrox::Ref<OndraEngine::Camera> cameraUI;
    ferrox::Ref<OndraEngine::Texture2D> atlasTexture;
    ferrox::Ref<UIAtlas> atlas;
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UISprite> sprite;
    ferrox::Ref<CoveredCamera> cover;
};

TEST_F(CoveredCameraMesaTest, OnlyAnOpaqueSpriteOverTheWholePictureSwitchesTheCameraOff) {
    struct Case {
        const char* what;
        const char* sprite;
        int width, height;
        float alpha;
        bool covers;
        // The 3-D camera's blue shows somewhere (at an uncovered edge or through the sprite).
        bool blue;
    };
    const Case cases[] = {
        {"opaque, larger than the picture", "solid", 80, 60, 1.0f, true, false},
        {"opaque, exactly the picture", "solid", kWidth, kHeight, 1.0f, true, false},
        {"opaque, two pixels short on each side", "solid", kWidth - 4, kHeight, 1.0f, false, true},
        {"opaque, two pixels short at top and bottom", "solid", kWidth, kHeight - 4, 1.0f, false,
         true},
        {"see-through texels", "through", 80, 60, 1.0f, false, true},
        // Drawn red with point sampling, but a filtered atlas would blend the neighbour in.
        {"opaque texels beside see-through ones", "edge", 80, 60, 1.0f, false, false},
        {"faded to 0.9", "solid", 80, 60, 0.9f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.sprite, c.width, c.height, c.alpha);
        Frame();
        Frame();
        EXPECT_EQ(camera3D->get_enabled(), !c.covers);
        EXPECT_EQ(cover->SwitchedOff(), c.covers);
        const Pixel corner = At(0, kHeight / 2), top = At(kWidth / 2, 0),
                    middle = At(kWidth / 2, kHeight / 2);
        if (c.blue)
            EXPECT_GT(std::max(corner[2], top[2]), 0);
        else
            // What the covered camera would draw is hidden either way: the sprite's red.
            EXPECT_TRUE(Red(corner) && Red(top) && Red(middle))
                << corner[0] << " " << corner[2] << " / " << middle[0] << " " << middle[2];
    }
}

TEST_F(CoveredCameraMesaTest, TheCameraComesBackTheFrameTheCoverGoes) {
    Show("solid", 80, 60);
    Frame();
    Frame();
    ASSERT_FALSE(camera3D->get_enabled());
    sprite->get_gameObject()->SetActive(false);
    Frame();
    EXPECT_TRUE(camera3D->get_enabled());
    const Pixel middle = At(kWidth / 2, kHeight / 2);
    EXPECT_EQ(middle[2], 255) << middle[0] << " " << middle[1] << " " << middle[2];

    // Moved half off the picture: on again as well.
    sprite->get_gameObject()->SetActive(true);
    Frame();
    Frame();
    ASSERT_FALSE(camera3D->get_enabled());
    sprite->get_transform()->set_localPosition(Vector3(40, 0, 0));
    Frame();
    EXPECT_TRUE(camera3D->get_enabled());
    EXPECT_EQ(At(2, kHeight / 2)[2], 255);
}

TEST_F(CoveredCameraMesaTest, TheSwitchGivesBackOnlyWhatItTook) {
    // Someone else switched the camera off (the blur): uncovered, it stays off.
    Show("solid", kWidth - 4, kHeight);
    camera3D->set_enabled(false);
    Frame();
    Frame();
    EXPECT_FALSE(camera3D->get_enabled());
    EXPECT_FALSE(cover->SwitchedOff());

    // Covered while on: off; switched on again by someone else: off again while covered.
    camera3D->set_enabled(true);
    Show("solid", 80, 60);
    Frame();
    EXPECT_FALSE(camera3D->get_enabled());
    camera3D->set_enabled(true);
    Frame();
    EXPECT_FALSE(camera3D->get_enabled());
    EXPECT_TRUE(cover->SwitchedOff());

    // The switch disabled: the camera it had off is on again.
    cover->set_enabled(false);
    EXPECT_TRUE(camera3D->get_enabled());
    Frame();
    EXPECT_TRUE(camera3D->get_enabled());

    // A UI camera drawing before the 3-D one covers nothing.
    cover->set_enabled(true);
    cameraUI->set_depth(-1);
    Frame();
    EXPECT_TRUE(camera3D->get_enabled());
}

} // namespace
} // namespace SceneMesaTesting
