// The textures module boots with its needs, registers the texture classes and puts the
// process-wide settings back at shutdown.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Modules/EngineModule.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture3D.h"
#include "Textures/TexturesModule.h"

#include <gtest/gtest.h>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

TEST(TexturesModule, RegistersClassesAndResetsSettings) {
    ASSERT_TRUE(BootEngine({&TexturesModule()}));
    EXPECT_TRUE(IsClassRegistered(ClassID_Texture));
    EXPECT_TRUE(IsDerivedFromClassID(ClassID_Cubemap, ClassID_Texture2D));
    EXPECT_TRUE(IsDerivedFromClassID(ClassID_Texture3D, ClassID_Texture));
    EXPECT_EQ(GetClassName(ClassID_Texture2D), "Texture2D");
    SetAnisoLimits(2, 8);
    Texture::SetMasterTextureLimit(2, false);
    ShutdownEngine();
    int lo = 0, hi = 0;
    GetAnisoLimits(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 16);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 0);
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
