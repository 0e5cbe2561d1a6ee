// Edge ribbons drawn half transparent on the OpenGL ES 2.0 device over Mesa: two triangles that
// share an edge show it once (a second ribbon over it would show brighter), the triangles' own
// drawn edges show, their longest edges and their fill do not.
#include "SceneMesaWorld.h"

#include "UI/Shell/Scene/EdgeMeshes.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace SceneMesaTesting {
namespace {

using OndraEngine::Color;
using OndraEngine::Vector3;
using Vorn::Tarnwick::UIIoC::Game::Common::Utils::RuntimeEdgeMesh;

class EdgeMeshesMesaTest : public SceneMesaTest {
protected:
    static constexpr int kPicture = 64;
    void TearDown() override {
        for (auto& go : made)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        SceneMesaTest::TearDown();
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};

TEST_F(EdgeMeshesMesaTest, ASharedEdgeIsDrawnOnce) {
    auto camera = OndraEngine::GameObject::New(S("Eye").Get());
    made.push_back(camera);
    auto eye = camera->AddComponent<OndraEngine::Camera>();
    eye->set_orthographic(true);
    eye->set_orthographicSize(2); // 16 pixels a unit
    eye->set_nearClipPlane(0.1f);
    eye->set_farClipPlane(50);
    eye->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
    eye->set_backgroundColor(Color(0, 0, 0, 1));
    camera->get_transform()->set_position(Vector3(0, 0, -10));
    auto target = ferrox::New<OndraEngine::RenderTexture>();
    target->Ctor(kPicture, kPicture, 16, OndraEngine::RenderTextureFormat::ARGB32,
                 OndraEngine::RenderTextureReadWrite::Default);
    eye->set_targetTexture(target.Get());

    // Two triangles on the vertical edge (0, 0) - (0, 1), which both keep.
    auto mesh = OndraEngine::Mesh::New();
    auto v = ferrox::ArrayRef<Vector3>::New(4);
    auto n = ferrox::ArrayRef<Vector3>::New(4);
    const Vector3 points[4] = {{-3, 0.5f, 0}, {0, 0, 0}, {0, 1, 0}, {3, 0.5f, 0}};
    for (int i = 0; i < 4; ++i) {
        v[i] = points[i];
        n[i] = Vector3(0, 0, -1);
    }
    mesh->set_vertices(v);
    mesh->set_normals(n);
    auto t = ferrox::ArrayRef<std::int32_t>::New(6);
    const std::int32_t order[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 6; ++i)
        t[i] = order[i];
    mesh->set_triangles(t);

    auto white = ferrox::New<OndraEngine::Texture2D>();
    white->Ctor(1, 1);
    white->SetPixel(0, 0, Color(1, 1, 1, 1));
    white->Apply(false, false);
    auto material = OndraEngine::Material::New(
        OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
    material->set_mainTexture(white.Get());

    auto shape = OndraEngine::GameObject::New(S("Shape").Get());
    made.push_back(shape);
    shape->get_transform()->set_position(Vector3(0, -0.5f, 0));
    shape->AddComponent<OndraEngine::MeshFilter>()->set_sharedMesh(mesh.Get());
    auto fill = shape->AddComponent<OndraEngine::MeshRenderer>();
    fill->set_sharedMaterial(material.Get());
    auto effect = shape->AddComponent<RuntimeEdgeMesh>();
    effect->edgeWidth = 0.25f; // four pixels
    effect->edgeColor = Color(1, 1, 1, 0.5f);
    effect->edgeMaterial = material;
    Frame();
    Frame();
    ASSERT_EQ(effect->_util->edgeMeshGOs().size(), 1u);
    EXPECT_FALSE(fill->get_enabled());

    device->BeginFrame();
    eye->Render();
    device->EndFrame();
    const std::vector<Pixel> picture = ReadPixels(target.Get());
    ASSERT_EQ(picture.size(), size_t(kPicture * kPicture));
    auto at = [&](int x, int y) { return picture[size_t(y * kPicture + x)][0]; };
    // Half white over black once is 127 or 128; twice it would be about 191.
    for (auto [x, y] : {std::pair{31, 30}, std::pair{32, 32}, std::pair{31, 34}})
        EXPECT_NEAR(at(x, y), 128, 3) << "shared edge at " << x << ", " << y;
    // The first triangle's short edge (-3, 0) - (0, -0.5), half way: drawn.
    EXPECT_NEAR(at(8, 28), 128, 3);
    // Its long edge (-3, 0) - (0, 0.5), half way, and the inside of the fill: not drawn.
    EXPECT_EQ(at(8, 36), 0);
    EXPECT_EQ(at(20, 32), 0);
}

} // namespace
} // namespace SceneMesaTesting
