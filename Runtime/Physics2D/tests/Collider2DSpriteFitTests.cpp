// A polygon collider fitted to its sprite renderer takes the sprite's outline.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Physics2D/PolygonCollider2D.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererModule.h"
#include "Sprites/SpritesModule.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace TARNWICK_TEST_UNIT {
namespace {

// Checks that resetting a polygon collider fits it to the sprite on the same object's renderer.
// The fixture describes a world with the physics and sprite modules and a null graphics device,
// and builds an opaque sprite in memory. The test resets the collider twice, once before the
// renderer has a sprite and once after, and compares the path each time before probing the shape
// with points.
class SpriteFitTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&Physics2DModule(), &SpritesModule(), &SpriteRendererModule()};
        // Captures this because both device slots receive the address of m_Device, so the fixture
        // must outlive their use; uninstalling only writes null and needs no capture.
        options.installServices = [this] {
            SetGfxDevice(&m_Device);
            SetRealGfxDevice(&m_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        return options;
    }
    // A square sprite of 8 x 8 opaque texels, 8 texels a unit.
    static Sprite* OpaqueSprite() {
        auto* t = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_TRUE(t->InitTexture(8, 8, kTexFormatRGBA32, 0, 1));
        std::uint8_t* data = t->GetRawImageData();
        // Four bytes a texel, 256 in all; filling every one sets alpha to 255 too, so no texel is
        // transparent and the outline is the full square.
        for (int i = 0; i < 8 * 8 * 4; ++i)
            data[i] = 255;
        auto* s = static_cast<Sprite*>(
            CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        s->SetRect(Rectf(0, 0, 8, 8));
        // 8 texels at 8 a unit make the sprite 1 unit wide, hence the corners at -0.5 and 0.5
        // expected below.
        s->SetPixelsToUnits(8.0f);
        s->GetRenderDataForEdit().texture = PPtr<Texture2D>(t);
        s->GetRenderDataForEdit().textureRect = Rectf(0, 0, 8, 8);
        return s;
    }

private:
    NullGfxDevice m_Device;
};

TEST_F(SpriteFitTest, APolygonColliderTakesItsSpriteOutline) {
    GameObject* go = CreateGameObject("sprite", "Transform", nullptr);
    AddComponentByName(*go, "SpriteRenderer", nullptr);
    AddComponentByName(*go, "PolygonCollider2D", nullptr);
    auto* renderer =
        static_cast<SpriteRenderer*>(go->QueryComponentExactClass(SpriteRenderer::kClassID));
    auto* polygon =
        static_cast<PolygonCollider2D*>(go->QueryComponentExactClass(PolygonCollider2D::kClassID));
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(polygon, nullptr);
    // No sprite yet: a pentagon, from the renderer's bounds or the reset one.
    polygon->ResetWithContext();
    ASSERT_EQ(polygon->GetPaths().GetPathCount(), 1);
    EXPECT_EQ(polygon->GetPaths().GetPath(0).size(), 5u);

    // The sprite is assigned before the second reset, since the reset is what reads it.
    renderer->SetSprite(PPtr<Sprite>(OpaqueSprite()));
    polygon->ResetWithContext();
    ASSERT_EQ(polygon->GetPaths().GetPathCount(), 1);
    EXPECT_EQ(polygon->GetPaths().GetPath(0).size(), 4u);
    for (const Vector2f& p : polygon->GetPaths().GetPath(0)) {
        // Exact comparison works because 0.5 has an exact float value.
        EXPECT_TRUE(p.x == -0.5f || p.x == 0.5f) << p.x;
        EXPECT_TRUE(p.y == -0.5f || p.y == 0.5f) << p.y;
    }
    // The outline is the collider's shape.
    EXPECT_TRUE(polygon->OverlapPoint(Vector2f(0.45f, -0.45f)));
    // 0.05 beyond the right edge at x = 0.5.
    EXPECT_FALSE(polygon->OverlapPoint(Vector2f(0.55f, 0.0f)));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
