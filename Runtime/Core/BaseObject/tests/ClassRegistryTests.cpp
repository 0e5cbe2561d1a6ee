#include "TestWorld.h"

#include "Core/BaseObject/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ClassRegistryTest = ObjectWorldTest;

struct DerivationCase {
    int classID;
    int baseID;
    bool derived;
};

TEST_F(ClassRegistryTest, DerivationIsOneBitPerPair) {
    const DerivationCase cases[] = {
        {114, 8, true},   {8, 114, false}, {114, 2, true},  {224, 4, true},
        {4, 224, false},  {1, 18, true},   {1, 2, false},   {78, 6, true},
        {78, 9, true},    {104, 3, true},  {104, 6, false}, {135, 56, true},
        {231, 230, true}, {28, 130, true}, {0, 0, true},    {56, 235, false},
    };
    for (const DerivationCase& c : cases)
        EXPECT_EQ(IsDerivedFromClassID(c.classID, c.baseID), c.derived)
            << c.classID << " from " << c.baseID;
}

TEST_F(ClassRegistryTest, EveryRegisteredClassDerivesFromObjectAndItself) {
    int registered = 0;
    for (int id = 0; id < kClassIDRange; ++id) {
        if (!IsClassRegistered(id)) {
            EXPECT_FALSE(IsDerivedFromClassID(id, 0)) << id;
            continue;
        }
        ++registered;
        EXPECT_TRUE(IsDerivedFromClassID(id, 0)) << id;
        EXPECT_TRUE(IsDerivedFromClassID(id, id)) << id;
    }
    EXPECT_EQ(registered, 125);
}

TEST_F(ClassRegistryTest, NamesAndSuperClasses) {
    EXPECT_EQ(ClassNameToID("Camera"), 20);
    EXPECT_EQ(ClassNameToID("NoSuchClass"), -1);
    EXPECT_EQ(ClassNameToIDFromString("FerroxBehaviour"), 114);
    EXPECT_EQ(GetClassName(224), "RectTransform");
    EXPECT_EQ(GetClassName(7), "");
    EXPECT_EQ(GetSuperClassID(224), 4);
    EXPECT_EQ(GetSuperClassID(0), 0);
    EXPECT_EQ(GetSuperClassID(7), 0);
    ASSERT_NE(FindClassRecord(8), nullptr);
    EXPECT_TRUE(FindClassRecord(8)->isAbstract);
    EXPECT_EQ(FindClassRecord(8)->base->classID, 2);
}

TEST_F(ClassRegistryTest, FindAllDerivedClassesInAscendingOrder) {
    std::vector<int> concrete;
    FindAllDerivedClasses(56, concrete, true);
    EXPECT_EQ(concrete, (std::vector<int>{64, 65, 135, 136, 140, 143, 146, 154}));
    std::vector<int> all;
    FindAllDerivedClasses(56, all, false);
    EXPECT_EQ(all.front(), 56);
    EXPECT_EQ(all.size(), concrete.size() + 1);
}

TEST_F(ClassRegistryTest, AbstractOrUnknownClassesCreateNothing) {
    EXPECT_EQ(CreateObjectFromClassID(8, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectFromClassID(7, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_EQ(CreateObjectFromClassID(9, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
}

TEST_F(ClassRegistryTest, SecondRegistrationIsIgnored) {
    RegisterClass(20, 2, "NotCamera", 0, nullptr, true);
    EXPECT_EQ(GetClassName(20), "Camera");
    EXPECT_EQ(ClassNameToID("NotCamera"), -1);
}

int g_FirstCallbackRuns = 0;
int g_SecondCallbackRuns = 0;
void FirstCallback() {
    ++g_FirstCallbackRuns;
}
void SecondCallback() {
    ++g_SecondCallbackRuns;
}
void DoNothing() {}

TEST_F(ClassRegistryTest, DuplicateCallbackRegistrationIsLoggedOnceAndReplaces) {
    // Callbacks cannot be unregistered, so each run of this test takes an unregistered class
    // ID that no run has used yet.
    static int s_NextClassID = 233;
    while (s_NextClassID > 0 && IsClassRegistered(s_NextClassID))
        --s_NextClassID;
    const int classID = s_NextClassID--;
    ASSERT_GT(classID, 0);
    const std::string duplicate = "ClassID: " + std::to_string(classID) + " is already registered";
    g_FirstCallbackRuns = g_SecondCallbackRuns = 0;
    RegisterClassCallbacks(classID, nullptr, nullptr, &FirstCallback, nullptr);
    EXPECT_EQ(CountLogs(duplicate), 0);
    RegisterClassCallbacks(classID, nullptr, nullptr, &SecondCallback, nullptr);
    EXPECT_EQ(CountLogs(duplicate + ". ClassID's have to be unique"), 1);
    CallClassPostInitCallbacks();
    EXPECT_EQ(g_FirstCallbackRuns, 0);
    EXPECT_EQ(g_SecondCallbackRuns, 1);
    // Every later post-init pass calls this ID's callback too: leave one that does nothing.
    RegisterClassCallbacks(classID, nullptr, nullptr, &DoNothing, nullptr);
}

} // namespace
