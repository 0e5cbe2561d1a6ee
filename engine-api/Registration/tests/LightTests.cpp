// The light class and the `light` shortcuts, end to end over the registered bodies.
#include "EngineApiTest.h"

#include "engine-api/Meshes/Light.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::Color;
using OndraEngine::GameObject;
using OndraEngine::Light;
using OndraEngine::Object;

class LightTest : public EngineApiTest {};

TEST_F(LightTest, ColourRoundTripsThroughTheNativeLight) {
    auto lamp = GameObject::New(S("Lamp").Get());
    auto light = lamp->AddComponent<Light>();
    ASSERT_NE(light, nullptr);
    // Four different values, so a swapped channel would show. Each is an exact binary fraction, so
    // the comparisons below need no tolerance.
    light->set_color(Color(0.25f, 0.5f, 1.0f, 0.75f));
    const Color read = light->get_color();
    EXPECT_EQ(read.r, 0.25f);
    EXPECT_EQ(read.g, 0.5f);
    EXPECT_EQ(read.b, 1.0f);
    EXPECT_EQ(read.a, 0.75f);
    Object::DestroyImmediate(lamp.Get());
}

TEST_F(LightTest, ShortcutsFindTheLightOfTheGameObjectOrNull) {
    auto lamp = GameObject::New(S("Lamp").Get());
    // The counterpart without a light: both shortcuts must answer null for it instead of raising.
    auto dark = GameObject::New(S("Dark").Get());
    auto light = lamp->AddComponent<Light>();
    ASSERT_NE(light, nullptr);
    // The shortcut's result is cast to Light first, then compared with the component that
    // AddComponent returned.
    EXPECT_EQ(OndraEngine::As<Light>(lamp->get_light().Get()), light);
    EXPECT_EQ(OndraEngine::As<Light>(lamp->get_transform()->get_light().Get()), light);
    EXPECT_EQ(dark->get_light(), nullptr);
    EXPECT_EQ(dark->get_transform()->get_light(), nullptr);
    Object::DestroyImmediate(lamp.Get());
    Object::DestroyImmediate(dark.Get());
}

TEST_F(LightTest, ADestroyedLightRaisesNullReference) {
    auto lamp = GameObject::New(S("Lamp").Get());
    auto light = lamp->AddComponent<Light>();
    ASSERT_NE(light, nullptr);
    // Destroying the game object takes its light along. The script object is still held by the
    // local reference, so the calls below reach the bodies with a non-null handle whose native
    // light is gone, and both reading and writing raise.
    Object::DestroyImmediate(lamp.Get());
    EXPECT_EQ(Raised([&] { light->get_color(); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { light->set_color(Color(1, 1, 1, 1)); }),
              "System.NullReferenceException: ");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
