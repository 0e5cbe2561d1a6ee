// The animator's script face over recording bodies: triggers, the controller, state requests
// and the state info reach the calls by their names with the script's own arguments; the
// small records compare names through the name hash.
#include "engine-api/Animation/Animator.h"
#include "engine-api/Animation/AnimatorInfo.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

// The bodies below append a line here for every call. The list is shared by all tests, so each
// test that checks it clears it before acting.
std::vector<std::string> g_Calls;
// The animator the last instance call arrived with. Hash and ClipObject stand for static calls and
// leave it unchanged.
System::Object* g_Self = nullptr;

// The bodies take plain object pointers, matching the Self arguments of the call objects in
// Animator.cpp, and cast the name back to a string themselves.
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
    // A new controller for each call, so the test can check that one came back but not which one.
    return ferrox::ObjectRef(ferrox::New<OndraEngine::RuntimeAnimatorController>().Get());
}

// "abc" hashes as the engine does, every other name to 77. One body for every test: the
// script side keeps the body it resolved first.
std::int32_t Hash(System::Object* name) {
    const std::string text = ferrox::ToUtf8(static_cast<System::String*>(name));
    // Hashing is logged too, so a test can tell whether a call went by name or by hash.
    g_Calls.push_back("hash " + text);
    return text == "abc" ? 891568578 : 77;
}
void RecordPlay(System::Object* self, std::int32_t hash, std::int32_t layer, float time) {
    g_Self = self;
    // std::to_string prints six decimals, so 0.5 becomes "0.500000". Infinity gets a fixed text of
    // its own because its printed form can differ between C libraries.
    g_Calls.push_back(
        "play " + std::to_string(hash) + " " + std::to_string(layer) + " " +
        (std::isinf(time) ? std::string(time < 0 ? "-inf" : "inf") : std::to_string(time)));
}
void RecordUpdate(System::Object* self, float dt) {
    g_Self = self;
    g_Calls.push_back("update " + std::to_string(dt));
}

// Needs just the script runtime: no engine world is created, since the recording bodies stand in
// for the animator.
class AnimatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
};

// SetTrigger and ResetTrigger have no bodies of their own. The recorded calls show that they
// arrive at the two String forms with the name unchanged.
TEST_F(AnimatorTest, TriggersAndControllerReachTheBodiesByName) {
    ferrox::AddInternalCall("OndraEngine.Animator::SetTriggerString(System.String)", &RecordSet);
    ferrox::AddInternalCall("OndraEngine.Animator::ResetTriggerString(System.String)",
                            &RecordReset);
    ferrox::AddInternalCall("OndraEngine.Animator::get_runtimeAnimatorController()", &Controller);
    g_Calls.clear();
    auto animator = ferrox::New<OndraEngine::Animator>();
    // The temporary string lives until the end of the full statement, so it is held during the
    // call.
    animator->SetTrigger(ferrox::NewString("Pressed").Get());
    EXPECT_EQ(g_Self, animator.Get());
    animator->ResetTrigger(ferrox::NewString("Normal").Get());
    ferrox::Ref<OndraEngine::RuntimeAnimatorController> controller =
        animator->get_runtimeAnimatorController();
    EXPECT_NE(controller, nullptr);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"set Pressed", "reset Normal", "controller"}));
}

TEST_F(AnimatorTest, PlayHashesNamesAndFillsItsDefaults) {
    // Each test registers the bodies it needs, so it can also run alone or in another order.
    ferrox::AddInternalCall("OndraEngine.Animator::StringToHash(System.String)", &Hash);
    ferrox::AddInternalCall("OndraEngine.Animator::Play(System.Int32,System.Int32,System.Single)",
                            &RecordPlay);
    ferrox::AddInternalCall("OndraEngine.Animator::Update(System.Single)", &RecordUpdate);
    g_Calls.clear();
    auto animator = ferrox::New<OndraEngine::Animator>();
    // Only the name is given. Hash turns "Run" into 77, and the defaults add layer -1 and minus
    // infinity, which gives "play 77 -1 -inf".
    animator->Play(ferrox::NewString("Run").Get());
    // An integer selects the hash form, so no hash line appears between the two play lines.
    animator->Play(5, 1, 0.5f);
    animator->Update(0.25f);
    EXPECT_EQ(g_Self, animator.Get());
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"hash Run", "play 77 -1 -inf", "play 5 1 0.500000",
                                                 "update 0.250000"}));
}

// Scripts reach the name hash and both Play forms by reflection, as they reach the others.
TEST_F(AnimatorTest, ScriptsFindTheHashAndBothPlayForms) {
    ferrox::AddInternalCall("OndraEngine.Animator::StringToHash(System.String)", &Hash);
    ferrox::AddInternalCall("OndraEngine.Animator::Play(System.Int32,System.Int32,System.Single)",
                            &RecordPlay);
    g_Calls.clear();
    const ferrox::Class* cls = ferrox::ClassOf<OndraEngine::Animator>();
    const ferrox::Method* hash = ferrox::FindMethod(cls, "StringToHash", 1);
    ASSERT_NE(hash, nullptr);
    // Follows from the kMethodStatic flag in the class description, and is why the invocation
    // below passes a null instance.
    EXPECT_FALSE(hash->IsInstance());
    ferrox::Ref<System::String> abc = ferrox::NewString("abc");
    // Reflection takes an object argument as the object pointer itself, while a number is passed
    // as the address of its value, as with layer and time below.
    void* hashArgs[] = {abc.Get()};
    std::int32_t hashed = 0;
    ASSERT_TRUE(ferrox::InvokeValue(hash, nullptr, hashArgs, &hashed, nullptr));
    EXPECT_EQ(hashed, 891568578);

    auto animator = ferrox::New<OndraEngine::Animator>();
    std::int32_t layer = 2;
    float time = 0.5f;
    std::int32_t byHash = 5;
    ferrox::Ref<System::String> run = ferrox::NewString("Run");
    int forms = 0;
    // Both forms share the name and the parameter count, so the loop visits every method instead
    // of asking for one by name and count.
    for (const ferrox::Method& method : cls->methods) {
        if (method.name != "Play")
            continue;
        ++forms;
        // The C++ default arguments do not shorten the described list, so a reflective caller has
        // to supply all three values.
        ASSERT_EQ(method.params.size(), 3u);
        // The type of the first parameter tells the forms apart: a 32-bit integer takes the hash
        // 5, otherwise the form takes the string "Run".
        void* args[] = {method.params[0].code == ferrox::TypeCode::I4
                            ? static_cast<void*>(&byHash)
                            : static_cast<void*>(run.Get()),
                        &layer, &time};
        ASSERT_TRUE(ferrox::InvokeValue(&method, animator.Get(), args, nullptr, nullptr));
    }
    EXPECT_EQ(forms, 2);
    // The string form is invoked first because the class description defines it first: "Run"
    // hashes to 77 and plays, then 5 plays directly. Swapping the two definitions would fail this
    // comparison.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"hash abc", "hash Run", "play 77 2 0.500000",
                                                 "play 5 2 0.500000"}));
}

// Writes through the extra pointer that the registered signature does not mention. The six values
// differ from one another, so a getter that read the wrong field would show up.
void FillStateInfo(System::Object* self, std::int32_t layer, OndraEngine::AnimatorStateInfo* info) {
    g_Self = self;
    g_Calls.push_back("state " + std::to_string(layer));
    *info = {11, 891568578, 0.5f, 2.0f, 13, 1};
}
ferrox::ObjectRef ClipObject(std::int32_t id) {
    g_Calls.push_back("clip " + std::to_string(id));
    return ferrox::ObjectRef(ferrox::New<OndraEngine::RuntimeAnimatorController>().Get());
}

// Checks the record as the body filled it, then records built by hand, so that each of the two
// stored name hashes gets to match alone.
TEST_F(AnimatorTest, StateInfoComesFromTheBodyAndComparesNamesByHash) {
    ferrox::AddInternalCall("OndraEngine.Animator::StringToHash(System.String)", &Hash);
    ferrox::AddInternalCall("OndraEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)",
                            &FillStateInfo);
    g_Calls.clear();
    auto animator = ferrox::New<OndraEngine::Animator>();
    const OndraEngine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(3);
    EXPECT_EQ(g_Self, animator.Get());
    // Fetching the state hashes nothing; that cost falls on the name and tag queries.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"state 3"}));
    // Cleared so that the final count covers the comparisons alone.
    g_Calls.clear();
    auto abc = ferrox::NewString("abc");
    auto other = ferrox::NewString("other");
    // nameHash is the second hash; IsName takes either.
    EXPECT_EQ(info.nameHash(), 891568578);
    // "abc" hashes to 891568578, which misses the first hash, 11, but equals the path hash.
    EXPECT_TRUE(info.IsName(abc.Get()));
    // "other" hashes to 77, which is neither 11 nor 891568578.
    EXPECT_FALSE(info.IsName(other.Get()));
    EXPECT_FALSE(info.IsTag(abc.Get()));
    EXPECT_EQ(info.tagHash(), 13);
    EXPECT_FLOAT_EQ(info.normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(info.length(), 2.0f);
    EXPECT_TRUE(info.loop());
    // The reverse case: the first hash matches and the path hash is 5, so IsName succeeds while
    // nameHash still returns 5.
    const OndraEngine::AnimatorStateInfo byName{891568578, 5, 0.0f, 0.0f, 891568578, 0};
    EXPECT_TRUE(byName.IsName(abc.Get()));
    EXPECT_EQ(byName.nameHash(), 5);
    EXPECT_TRUE(byName.IsTag(abc.Get()));
    EXPECT_FALSE(byName.loop());
    // A record made without a constructor is all zero.
    const OndraEngine::AnimatorStateInfo zero{};
    EXPECT_FALSE(zero.loop());
    EXPECT_EQ(zero.nameHash(), 0);

    const OndraEngine::AnimatorTransitionInfo transition{891568578, 7, 0.25f};
    // The two transition queries bring the hash count to seven, after three queries on info and
    // two on byName.
    EXPECT_TRUE(transition.IsName(abc.Get()));
    EXPECT_FALSE(transition.IsUserName(abc.Get()));
    EXPECT_EQ(transition.userNameHash(), 7);
    EXPECT_EQ(transition.nameHash(), 891568578);
    EXPECT_FLOAT_EQ(transition.normalizedTime(), 0.25f);
    // Every comparison went through the hash.
    EXPECT_EQ(g_Calls.size(), 7u);
}

// ID 0 must give null without calling the body, so the log ends up with the line for ID 42 alone.
TEST_F(AnimatorTest, AnimationInfoAsksForItsClipOnlyWithAnInstanceID) {
    ferrox::AddInternalCall(
        "OndraEngine.AnimationInfo::ClipInstanceToScriptingObject(System.Int32)", &ClipObject);
    g_Calls.clear();
    const OndraEngine::AnimationInfo none{0, 0.5f};
    EXPECT_EQ(none.clip(), nullptr);
    EXPECT_FLOAT_EQ(none.weight(), 0.5f);
    const OndraEngine::AnimationInfo some{42, 1.0f};
    EXPECT_NE(some.clip(), nullptr);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"clip 42"}));
}

// The records are script value types with the fields in their stored order (the bridge looks
// them up by name at start).
TEST_F(AnimatorTest, TheRecordsAreValueTypesWithTheirFieldsInOrder) {
    // Looks the fields up by name and requires each offset to be larger than the one before, so a
    // missing or reordered field fails with its name in the message.
    const ferrox::Class* state = ferrox::ClassOf<OndraEngine::AnimatorStateInfo>();
    ASSERT_NE(state, nullptr);
    const char* const stateFields[] = {"m_Name",   "m_Path", "m_NormalizedTime",
                                       "m_Length", "m_Tag",  "m_Loop"};
    // Starts below zero so that a first field at offset 0 passes the greater-than check.
    std::int32_t last = -1;
    for (const char* name : stateFields) {
        const ferrox::Field* field = ferrox::FindField(state, name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_GT(field->offset, last) << name;
        last = field->offset;
    }
    ASSERT_NE(ferrox::ClassOf<OndraEngine::AnimatorTransitionInfo>(), nullptr);
    ASSERT_NE(ferrox::ClassOf<OndraEngine::AnimationInfo>(), nullptr);
    ASSERT_NE(ferrox::ClassOf<OndraEngine::HumanLimit>(), nullptr);
    const ferrox::Class* bone = ferrox::ClassOf<OndraEngine::HumanBone>();
    ASSERT_NE(bone, nullptr);
    // Only limit is expected here, as the two name pointers are left out of the description.
    EXPECT_NE(ferrox::FindField(bone, "limit"), nullptr);
    OndraEngine::HumanBone record{};
    // The record does not count its strings, so this local has to hold "Hips" for as long as the
    // record points to it.
    auto hips = ferrox::NewString("Hips");
    record.set_boneName(hips.Get());
    EXPECT_EQ(record.boneName(), hips.Get());
    // Value initialisation left this pointer null, and setting the bone name does not touch it.
    EXPECT_EQ(record.humanName(), nullptr);
}

} // namespace TARNWICK_TEST_UNIT
