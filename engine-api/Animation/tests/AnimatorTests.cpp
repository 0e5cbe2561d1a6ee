// The animator's script face over recording bodies (no native animator exists yet): triggers
// and the controller reach the calls by their names with the script's own arguments.
#include "engine-api/Animation/Animator.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Calls;
System::Object* g_Self = nullptr;

void RecordSet(System::Object* self, System::Object* name) {
    g_Self = self;
    g_Calls.push_back("set " + ferrox::ToUtf8(static_cast<System::String*>(name)));
}
void RecordReset(System::Object* self, System::Object* name) {
    g_Self = self;
    g_Calls.push_back("reset " + ferrox::ToUtf8(static_cast<System::String*>(name)));
}
ferrox::ObjectRef Controller(System::Object* self) {
    g_Self = self;
    g_Calls.push_back("controller");
    return ferrox::ObjectRef(ferrox::New<OndraEngine::RuntimeAnimatorController>().Get());
}

std::int32_t Hash(System::Object* name) {
    g_Calls.push_back("hash " + ferrox::ToUtf8(static_cast<System::String*>(name)));
    return 77;
}
void RecordPlay(System::Object* self, std::int32_t hash, std::int32_t layer, float time) {
    g_Self = self;
    g_Calls.push_back(
        "play " + std::to_string(hash) + " " + std::to_string(layer) + " " +
        (std::isinf(time) ? std::string(time < 0 ? "-inf" : "inf") : std::to_string(time)));
}
void RecordUpdate(System::Object* self, float dt) {
    g_Self = self;
    g_Calls.push_back("update " + std::to_string(dt));
}

class AnimatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
};

TEST_F(AnimatorTest, TriggersAndControllerReachTheBodiesByName) {
    ferrox::AddInternalCall("OndraEngine.Animator::SetTriggerString(System.String)", &RecordSet);
    ferrox::AddInternalCall("OndraEngine.Animator::ResetTriggerString(System.String)",
                            &RecordReset);
    ferrox::AddInternalCall("OndraEngine.Animator::get_runtimeAnimatorController()", &Controller);
    g_Calls.clear();
    auto animator = ferrox::New<OndraEngine::Animator>();
    animator->SetTrigger(ferrox::NewString("Pressed").Get());
    EXPECT_EQ(g_Self, animator.Get());
    animator->ResetTrigger(ferrox::NewString("Normal").Get());
    ferrox::Ref<OndraEngine::RuntimeAnimatorController> controller =
        animator->get_runtimeAnimatorController();
    EXPECT_NE(controller, nullptr);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"set Pressed", "reset Normal", "controller"}));
}

TEST_F(AnimatorTest, PlayHashesNamesAndFillsItsDefaults) {
    ferrox::AddInternalCall("OndraEngine.Animator::StringToHash(System.String)", &Hash);
    ferrox::AddInternalCall("OndraEngine.Animator::Play(System.Int32,System.Int32,System.Single)",
                            &RecordPlay);
    ferrox::AddInternalCall("OndraEngine.Animator::Update(System.Single)", &RecordUpdate);
    g_Calls.clear();
    auto animator = ferrox::New<OndraEngine::Animator>();
    animator->Play(ferrox::NewString("Run").Get());
    animator->Play(5, 1, 0.5f);
    animator->Update(0.25f);
    EXPECT_EQ(g_Self, animator.Get());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"hash Run", "play 77 -1 -inf", "play 5 1 0.500000",
                                                 "update 0.250000"}));
}

} // namespace
