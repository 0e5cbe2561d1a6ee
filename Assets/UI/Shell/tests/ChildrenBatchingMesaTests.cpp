// A building of small quads, moved, turned and scaled under a turned root, in two materials,
// drawn on the OpenGL ES 2.0 device over Mesa: after batching it draws as two combined meshes
// and the picture is the one its children drew unbatched.
#include "SceneMesaWorld.h"

#include "UI/Shell/Scene/ChildrenBatching.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/RenderTexture.h"
#include "engine-api/Textures/Texture2D.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace SceneMesaTesting {
namespace {

using OndraEngine::Color;
using OndraEngine::Quaternion;
using OndraEngine::Vector2;
using OndraEngine::Vector3;

// A unit quad in the xy plane around the origin, white.
ferrox::Ref<OndraEngine::Mesh> Quad() {
    // Corners run bottom left, bottom right, top left, top right, and the texture coordinates are
    // the corners moved by 0.5, so -0.5 becomes 0 and 0.5 becomes 1.
    auto mesh = OndraEngine::Mesh::New();
    auto v = ferrox::ArrayRef<Vector3>::New(4);
    auto uv = ferrox::ArrayRef<Vector2>::New(4);
    auto colors = ferrox::ArrayRef<OndraEngine::Color32>::New(4);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        v[i] = Vector3(corners[i][0], corners[i][1], 0);
        uv[i] = Vector2(corners[i][0] + 0.5f, corners[i][1] + 0.5f);
        // White vertex colours leave the colour of a part to its material's texture.
        colors[i] = OndraEngine::Color32(255, 255, 255, 255);
    }
    mesh->set_vertices(v);
    mesh->set_uv(uv);
    mesh->set_colors32(colors);
    auto triangles = ferrox::ArrayRef<std::int32_t>::New(6);
    // Two triangles sharing the diagonal from 1 to 2, both clockwise for a viewer on the negative
    // z side, where the test's camera stands.
    const std::int32_t order[6] = {0, 2, 1, 1, 2, 3};
    for (int i = 0; i < 6; ++i)
        triangles[i] = order[i];
    mesh->SetTriangles(triangles, 0);
    return mesh;
}

// Has no SetUp of its own: the test must fill eye and target before it calls Draw().
class ChildrenBatchingMesaTest : public SceneMesaTest {
protected:
    static constexpr int kPicture = 64;

    void TearDown() override {
        // Only objects made through Keep are listed; the parts of the building are its children
        // and go with it.
        for (auto& go : made)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        SceneMesaTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> Keep(const char* name) {
        made.push_back(OndraEngine::GameObject::New(S(name).Get()));
        return made.back();
    }
    // The colour comes from a texture of one texel, so every point of a quad samples the same
    // value. The fixture keeps a reference to each texture beside the material's.
    ferrox::Ref<OndraEngine::Material> Solid(Color color) {
        auto texture = ferrox::New<OndraEngine::Texture2D>();
        texture->Ctor(1, 1);
        texture->SetPixel(0, 0, color);
        texture->Apply(false, false);
        textures.push_back(texture);
        auto m = OndraEngine::Material::New(
            OndraEngine::Shader::Find(S("Unlit/Transparent Colored").Get()).Get());
        m->set_mainTexture(texture.Get());
        return m;
    }
    // Renders the one camera by hand between the device's frame calls, without a Frame() of the
    // world, and reads the target once the device's frame has ended.
    std::vector<Pixel> Draw() {
        device->BeginFrame();
        eye->Render();
        device->EndFrame();
        return ReadPixels(target.Get());
    }

    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
    std::vector<ferrox::Ref<OndraEngine::Texture2D>> textures;
    ferrox::Ref<OndraEngine::Camera> eye;
    ferrox::Ref<OndraEngine::RenderTexture> target;
};

TEST_F(ChildrenBatchingMesaTest, ABatchedObjectDrawsAsItsChildrenDidUnbatched) {
    auto camera = Keep("Eye");
    eye = camera->AddComponent<OndraEngine::Camera>();
    eye->set_orthographic(true);
    // Half the view's height: 10 units over 64 pixels, or 6.4 pixels a unit.
    eye->set_orthographicSize(5);
    eye->set_nearClipPlane(0.1f);
    eye->set_farClipPlane(50);
    eye->set_clearFlags(OndraEngine::CameraClearFlags::SolidColor);
    eye->set_backgroundColor(Color(0, 0, 0, 1));
    camera->get_transform()->set_position(Vector3(0, 0, -10));
    target = ferrox::New<OndraEngine::RenderTexture>();
    target->Ctor(kPicture, kPicture, 16, OndraEngine::RenderTextureFormat::ARGB32,
                 OndraEngine::RenderTextureReadWrite::Default);
    eye->set_targetTexture(target.Get());

    auto building = Keep("Building");
    // The root is moved and turned so that a child's place in the building differs from its place
    // in the world. With the root at the origin, a bake that mixed up the two would still draw the
    // right picture.
    building->get_transform()->set_position(Vector3(0.5f, -0.25f, 2));
    building->get_transform()->set_rotation(Quaternion::Euler(0, 0, 15));
    const auto red = Solid(Color(1, 0, 0, 1));
    const auto green = Solid(Color(0, 1, 0, 1));
    auto quad = Quad();
    struct Part {
        Vector3 at;
        float turn;
        Vector3 scale;
        bool green;
    };
    // The materials alternate, so each combined mesh has to gather three parts that are not
    // neighbours in the list. Turns, uneven scales and different depths give each part a matrix of
    // its own.
    const Part parts[] = {{Vector3(-3, -3, 0), 0, Vector3(1.5f, 1, 1), false},
                          {Vector3(0, -3, 0), 30, Vector3(1, 2, 1), true},
                          {Vector3(3, -3, 0), 45, Vector3(1, 1, 1), false},
                          {Vector3(-3, 1, 0), -20, Vector3(2, 0.5f, 1), true},
                          {Vector3(1, 1, 1), 60, Vector3(1.2f, 1.2f, 1), false},
                          {Vector3(3, 3, -1), 10, Vector3(0.8f, 1.6f, 1), true}};
    std::vector<ferrox::Ref<OndraEngine::MeshRenderer>> sources;
    for (const Part& p : parts) {
        auto child = OndraEngine::GameObject::New(S("Part").Get());
        child->get_transform()->SetParent(building->get_transform().Get(), false);
        child->get_transform()->set_localPosition(p.at);
        child->get_transform()->set_localRotation(Quaternion::Euler(0, 0, p.turn));
        child->get_transform()->set_localScale(p.scale);
        // All six parts share one mesh, so they differ only by transform and material.
        child->AddComponent<OndraEngine::MeshFilter>()->set_sharedMesh(quad.Get());
        auto renderer = child->AddComponent<OndraEngine::MeshRenderer>();
        renderer->set_sharedMaterial((p.green ? green : red).Get());
        sources.push_back(renderer);
    }
    // Must come before the bake, which switches the parts' own renderers off.
    const std::vector<Pixel> unbatched = Draw();
    int lit = 0;
    for (const Pixel& p : unbatched)
        lit += p[0] > 0 || p[1] > 0;
    // Two black pictures would match as well. The limit is 4096 / 20 = 204 pixels; the parts cover
    // 8.22 square units, at about 41 pixels each some 337.
    ASSERT_GT(lit, kPicture * kPicture / 20) << "the parts are in sight";

    auto batching = building->AddComponent<RuntimeChildrenBatching>();
    batching->BakeMesh();
    Frame();
    // One combined object for each of the two materials.
    ASSERT_EQ(batching->_util->batchGOs().size(), 2u);
    // The pixels alone could not show this: parts still drawing under their combined mesh would
    // give the same picture.
    for (const auto& renderer : sources)
        EXPECT_FALSE(renderer->get_enabled());
    const std::vector<Pixel> batched = Draw();
    int wrong = 0;
    // Stops after eight wrong pixels to keep the log short; the break below counts a pixel once
    // even if several channels are off.
    for (size_t i = 0; i < batched.size() && wrong < 8; ++i)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(batched[i][c] - unbatched[i][c]) > 1) {
                // Turns the index back into a place: 130 is column 130 % 64 = 2 of row 130 / 64 =
                // 2.
                ADD_FAILURE() << "pixel (" << i % kPicture << ", " << i / kPicture << ") channel "
                              << c << ": " << batched[i][c] << " for " << unbatched[i][c];
                ++wrong;
                break;
            }
}

} // namespace
} // namespace SceneMesaTesting
