/*
 * Checks the tables that tie script call names to native bodies against the live registration. The
 * first test walks the modules and demands that each name is well formed, occurs once and resolves
 * to the function in its entry. The second takes the waiting list, whose names must give a reason
 * and must not resolve. The third feeds both lists to the start-up search for unbound names, which
 * must accept them and report only unknown ones.
 */
#include "BindingTestSupport.h"

#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/InternalCallRegistration.h"

#include <set>
#include <string>

namespace TARNWICK_TEST_UNIT {

namespace {

using RegistrationTest = BindingTest;

TEST_F(RegistrationTest, EveryTableNameIsWellFormedUniqueAndResolvesToItsBody) {
    std::set<std::string> seen;
    for (const ScriptBindingModule& module : ScriptBindingModules()) {
        EXPECT_FALSE(module.calls.empty()) << module.name;
        for (const InternalCallEntry& entry : module.calls) {
            EXPECT_TRUE(IsInternalCallName(entry.name)) << entry.name;
            EXPECT_TRUE(seen.insert(entry.name).second) << "twice: " << entry.name;
            EXPECT_EQ(ferrox::ResolveInternalCall(entry.name), entry.function) << entry.name;
            // A name followed by an argument list must resolve to the same body as the bare name.
            EXPECT_EQ(ferrox::ResolveInternalCall(std::string(entry.name) + "(int,string)"),
                      entry.function)
                << entry.name;
            EXPECT_FALSE(IsWaitingInternalCall(entry.name)) << "built and waiting: " << entry.name;
        }
    }
    const auto& registered = RegisteredInternalCallNames();
    // The set holds each name once, so a count other than 1 means a name that never got registered
    // or was registered twice.
    for (const std::string& name : seen)
        EXPECT_EQ(std::count(registered.begin(), registered.end(), name), 1) << name;
}

TEST_F(RegistrationTest, WaitingNamesAreWellFormedAndUnregistered) {
    for (const WaitingInternalCall& waiting : WaitingInternalCalls()) {
        const std::string name = waiting.name;
        EXPECT_NE(std::string(waiting.waitsFor), "") << name;
        // An entry ending in two colons names no single call, so the checks on a full name do not
        // apply to it.
        if (name.ends_with("::"))
            continue;
        EXPECT_TRUE(IsInternalCallName(waiting.name)) << name;
        EXPECT_EQ(ferrox::ResolveInternalCall(name), nullptr) << name;
    }
}

TEST_F(RegistrationTest, StartUpSelfTestReportsOnlyUnboundNames) {
    std::vector<const char*> names;
    for (const ScriptBindingModule& module : ScriptBindingModules())
        for (const InternalCallEntry& entry : module.calls)
            names.push_back(entry.name);
    for (const WaitingInternalCall& waiting : WaitingInternalCalls())
        names.push_back(waiting.name);
    names.push_back("OndraEngine.GameObject::get_transform()");
    names.push_back(
        "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()");
    EXPECT_TRUE(FindUnboundInternalCalls(names).empty());

    // One unknown type and one name cut short: both come back unchanged, in the order given.
    const char* unknown[] = {"OndraEngine.Nowhere::Call(int)", "OndraEngine.GameObject::get_"};
    EXPECT_EQ(FindUnboundInternalCalls(unknown),
              (std::vector<std::string>{"OndraEngine.Nowhere::Call(int)",
                                        "OndraEngine.GameObject::get_"}));
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
