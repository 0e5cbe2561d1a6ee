/*
 * Adds a BuildTag to a live object and checks the rectangle its constructor set, before any frame
 * has run.
 */
#include "EngineApiTest.h"

#include "ClientKit/Common/BuildTag.h"
#include "engine-api/Objects/GameObject.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using Vorn::ClientKit::Common::BuildTag;

class BuildTagTest : public EngineApiTest {};

TEST_F(BuildTagTest, ConstructorPlacesTheTag) {
    auto go = OndraEngine::GameObject::New(S("Tagged").Get());
    auto tag = go->AddComponent<BuildTag>();
    ASSERT_NE(tag, nullptr) << Logged();
    const OndraEngine::Rect& rect = tag->GetRect();
    EXPECT_EQ(rect.m_XMin, 5.0f);
    EXPECT_EQ(rect.m_YMin, 20.0f);
    EXPECT_EQ(rect.m_Width, 400.0f);
    EXPECT_EQ(rect.m_Height, 20.0f);
    // The text is the object's name, then the script class's full name with its namespace in
    // brackets.
    EXPECT_EQ(Text(tag->ToString()), "Tagged (Vorn.ClientKit.Common.BuildTag)");
    OndraEngine::Object::DestroyImmediate(go.Get());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
