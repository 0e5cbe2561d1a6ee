// Bodies of OndraEngine.Behaviour, FerroxBehaviour, Time, Random and Debug.

#include "Core/Log/LogMessage.h"
#include "Core/Math/Vector3.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptRandom.h"
#include "Ferrox/Coroutine.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Player/BuildSettings.h"
#include "Scene/Behaviour.h"
#include "Time/TimeManager.h"
#include "ferrox/runtime/Exception.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using ferrox::ObjectRef;

// Where script log entries say they come from.
constexpr const char* kDebugBindingSource = "Runtime/Ferrox/Bindings/BehaviourBindings.cpp";
// A fixed number rather than __LINE__, so edits to this source do not change the place that script
// log entries report.
constexpr int kDebugBindingLine = 56;

// A receiver of another class raises inside ReceiverOrRaise, so callers use the reference without
// testing it.
Behaviour& SelfBehaviour(ScriptingObjectPtr self) {
    return ReceiverOrRaise<Behaviour>(self, Behaviour::kClassID);
}
// The class test must come first, because the result of AsFerroxBehaviour is dereferenced without
// a null test. The conversion goes through that function instead of the template's static_cast.
FerroxBehaviour& SelfScriptBehaviour(ScriptingObjectPtr self) {
    return *AsFerroxBehaviour(&ReceiverOrRaise(self, FerroxBehaviour::kClassID));
}
// The coroutine calls accept only a live script behaviour with an instance ID.
FerroxBehaviour& CoroutineOwner(ScriptingObjectPtr self, const char* message) {
    // Class ID 0 leaves the class out of this lookup. The test below makes it instead, so that a
    // receiver of the wrong class raises an argument exception with the caller's message and not
    // the null reference exception of ReceiverOrRaise.
    Object* object = ScriptingObjectToObjectOrRaise(self, 0);
    if (object->GetInstanceID() == 0 || !object->IsDerivedFrom(FerroxBehaviour::kClassID))
        RaiseArgumentException("%s", message);
    // Reached only by a receiver that passed both tests, so this relies on RaiseArgumentException
    // not returning.
    return *AsFerroxBehaviour(object);
}
constexpr const char* kStartOnlyOnBehaviour =
    "Coroutines can only be started from a FerroxBehaviour";
constexpr const char* kStopOnlyOnBehaviour = "Coroutines can only be stopped on a FerroxBehaviour";

// ---- Behaviour ----

bool Behaviour_get_enabled(ScriptingObjectPtr self) {
    return SelfBehaviour(self).GetEnabled();
}
// Script booleans arrive as 32-bit integers; ScriptingBoolArgument turns them into a bool before
// native code sees them.
void Behaviour_set_enabled(ScriptingObjectPtr self, std::int32_t value) {
    SelfBehaviour(self).SetEnabled(ScriptingBoolArgument(value));
}
bool Behaviour_get_isActiveAndEnabled(ScriptingObjectPtr self) {
    // Asks whether the behaviour is registered with its manager, not for the enabled flag, so the
    // answer can differ from get_enabled.
    return SelfBehaviour(self).IsAddedToManager();
}

// ---- FerroxBehaviour ----

// The native behaviour comes from adding the component or loading it, never from here.
void FerroxBehaviour_Ctor(ScriptingObjectPtr /*self*/) {}

// A repeat rate of 0 marks a single call; InvokeRepeating goes through the same InvokeDelayed with
// the script's rate. The name is cast without a type or null test, so a null name is passed on as
// it is.
void FerroxBehaviour_Invoke(ScriptingObjectPtr self, ScriptingObjectPtr methodName, float delay) {
    SelfScriptBehaviour(self).InvokeDelayed(static_cast<System::String*>(methodName), delay, 0.0f);
}
void FerroxBehaviour_InvokeRepeating(ScriptingObjectPtr self, ScriptingObjectPtr methodName,
                                     float delay, float repeatRate) {
    SelfScriptBehaviour(self).InvokeDelayed(static_cast<System::String*>(methodName), delay,
                                            repeatRate);
}
// Works by method name alone, so it makes no distinction here between calls queued by Invoke and
// by InvokeRepeating.
void FerroxBehaviour_CancelInvoke(ScriptingObjectPtr self, ScriptingObjectPtr methodName) {
    SelfScriptBehaviour(self).CancelInvoke(static_cast<System::String*>(methodName));
}

// The enumerator is tested before the receiver, so when both are bad the script sees the exception
// for the enumerator.
ObjectRef FerroxBehaviour_StartCoroutine_Auto(ScriptingObjectPtr self,
                                              ScriptingObjectPtr enumerator) {
    ScriptingEnsureNotNull(enumerator);
    return CoroutineOwner(self, kStartOnlyOnBehaviour).StartCoroutineFromEnumerator(enumerator);
}

// Starts a coroutine by method name. The name and the receiver are checked before any text is
// copied; the value is passed on untested, so null is allowed to reach StartCoroutineManaged.
ObjectRef FerroxBehaviour_StartCoroutine(ScriptingObjectPtr self, ScriptingObjectPtr methodName,
                                         ScriptingObjectPtr value) {
    ScriptingEnsureNotNull(methodName);
    FerroxBehaviour& behaviour = CoroutineOwner(self, kStartOnlyOnBehaviour);
    return ferrox::CallBody([&] {
        const std::string name = ScriptingStringArgument(methodName);
        // The run time keeps its own copy of the name for the coroutine's life.
        std::unique_ptr<char[]> copy(new char[name.size() + 1]);
        // The extra byte carries the terminating zero: the name "Fade" has size 4 and copies 5
        // bytes.
        std::memcpy(copy.get(), name.c_str(), name.size() + 1);
        // The buffer is lent, not handed over: it is freed as the lambda returns, so the callee
        // must not keep this pointer.
        return behaviour.StartCoroutineManaged(copy.get(), value);
    });
}

// Stops by the identity of the enumerator object that the script passed, where StopCoroutine_Auto
// below goes by the native coroutine pointer.
void FerroxBehaviour_StopCoroutineViaEnumerator_Auto(ScriptingObjectPtr self,
                                                     ScriptingObjectPtr enumerator) {
    ScriptingEnsureNotNull(enumerator);
    CoroutineOwner(self, kStopOnlyOnBehaviour).StopCoroutineByEnumerator(enumerator);
}

void FerroxBehaviour_StopCoroutine_Auto(ScriptingObjectPtr self, ScriptingObjectPtr routine) {
    // The script Coroutine object holds the native pointer, and the cast trusts it to be a
    // Coroutine. This lookup runs before the receiver is checked, so a bad routine is the first to
    // raise.
    auto* coroutine = static_cast<Coroutine*>(GetNativePointerOrRaise(routine, "(null)"));
    CoroutineOwner(self, kStopOnlyOnBehaviour).StopCoroutine(coroutine);
}

void FerroxBehaviour_StopAllCoroutines(ScriptingObjectPtr self) {
    // Takes the same owner check as the other stop calls, so a receiver that is not a script
    // behaviour gets the same message.
    CoroutineOwner(self, kStopOnlyOnBehaviour).StopAllCoroutines();
}

void FerroxBehaviour_set_useGUILayout(ScriptingObjectPtr self, std::int32_t value) {
    SelfScriptBehaviour(self).SetUseGUILayout(ScriptingBoolArgument(value));
}

// ---- Time ----

float Time_get_time() {
    // Scripts receive a float, whose neighbouring values lie about 0.002 apart at 16384.
    // Differences between two readings therefore grow coarser as the time rises; deltaTime does
    // not suffer from this.
    return static_cast<float>(GetTimeManager().GetCurTime());
}
float Time_get_deltaTime() {
    return GetTimeManager().GetDeltaTime();
}
float Time_get_unscaledTime() {
    return static_cast<float>(GetTimeManager().GetUnscaledTime());
}
float Time_get_unscaledDeltaTime() {
    return static_cast<float>(GetTimeManager().GetUnscaledDeltaTime());
}
std::int32_t Time_get_frameCount() {
    return GetTimeManager().GetFrameCount();
}
// Read from the clock at the moment of the call, not frozen for the frame.
float Time_get_realtimeSinceStartup() {
    return static_cast<float>(GetTimeManager().GetRealtime());
}

// ---- Random ----

float Random_get_value() {
    // The four random bodies draw from the generator that GetScriptRandom returns and keep no
    // state of their own.
    return GetScriptRandom().NextUnitFloat();
}
float Random_Range(float min, float max) {
    return GetScriptRandom().Range(min, max);
}
// The bounds go on in the order given; a minimum above the maximum is left to RangeInt.
std::int32_t Random_RandomRangeInt(std::int32_t min, std::int32_t max) {
    return GetScriptRandom().RangeInt(min, max);
}
void Random_get_insideUnitSphere(Vector3f* result) {
    *result = GetScriptRandom().InsideUnitSphere();
}

// ---- Debug ----

void Debug_INTERNAL_CALL_DrawLine(const void* /*start*/, const void* /*end*/, const void* /*color*/,
                                  float /*duration*/, std::int32_t /*depthTest*/) {}

// Level 0 logs, 1 warns, anything else is an error; all three carry the no-file-and-line bit.
std::int32_t ScriptLogMode(std::int32_t level) {
    switch (level) {
    case 0:
        return kLogModeNoFileAndLine | kLogModeScriptLog;
    case 1:
        return kLogModeNoFileAndLine | kLogModeWarning;
    // Levels such as 2 and -1 both end here, so an unknown level shows up as an error instead of
    // being lost.
    default:
        return kLogModeNoFileAndLine | kLogModeScriptError;
    }
}

// The context object is reduced to its instance ID, so the log entry gets a number and no pointer
// to the object.
void Debug_Internal_Log(std::int32_t level, ScriptingObjectPtr message,
                        ScriptingObjectPtr context) {
    const std::string text = ScriptingStringArgument(message);
    LogMessage(text, 0, kDebugBindingSource, kDebugBindingLine, ScriptLogMode(level),
               ScriptingObjectToInstanceID(context));
}

void Debug_Internal_LogException(ScriptingObjectPtr exception, ScriptingObjectPtr context) {
    LogScriptingException(exception, ScriptingObjectToInstanceID(context), "");
}

// Answers false while there are no build settings, so a caller needs no test of its own before
// they exist.
bool Debug_get_isDebugBuild() {
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr && settings->isDebugBuild;
}

// Each entry pairs a script method's full name with its body. Nothing here compares the body's
// parameters with the script declaration, so a change to either side must be made on both.
const InternalCallEntry kBehaviourCalls[] = {
    {"OndraEngine.Behaviour::get_enabled", &Behaviour_get_enabled},
    {"OndraEngine.Behaviour::set_enabled", &Behaviour_set_enabled},
    {"OndraEngine.Behaviour::get_isActiveAndEnabled", &Behaviour_get_isActiveAndEnabled},
};

// Bodies of instance methods take the receiver as their first parameter, even the constructor,
// which ignores it.
const InternalCallEntry kFerroxBehaviourCalls[] = {
    {"OndraEngine.FerroxBehaviour::.ctor", &FerroxBehaviour_Ctor},
    {"OndraEngine.FerroxBehaviour::Invoke", &FerroxBehaviour_Invoke},
    {"OndraEngine.FerroxBehaviour::InvokeRepeating", &FerroxBehaviour_InvokeRepeating},
    {"OndraEngine.FerroxBehaviour::CancelInvoke", &FerroxBehaviour_CancelInvoke},
    {"OndraEngine.FerroxBehaviour::StartCoroutine_Auto", &FerroxBehaviour_StartCoroutine_Auto},
    {"OndraEngine.FerroxBehaviour::StartCoroutine", &FerroxBehaviour_StartCoroutine},
    {"OndraEngine.FerroxBehaviour::StopCoroutineViaEnumerator_Auto",
     &FerroxBehaviour_StopCoroutineViaEnumerator_Auto},
    {"OndraEngine.FerroxBehaviour::StopCoroutine_Auto", &FerroxBehaviour_StopCoroutine_Auto},
    {"OndraEngine.FerroxBehaviour::StopAllCoroutines", &FerroxBehaviour_StopAllCoroutines},
    {"OndraEngine.FerroxBehaviour::set_useGUILayout", &FerroxBehaviour_set_useGUILayout},
};

// These are static properties, so the bodies have no receiver parameter.
const InternalCallEntry kTimeCalls[] = {
    {"OndraEngine.Time::get_time", &Time_get_time},
    {"OndraEngine.Time::get_deltaTime", &Time_get_deltaTime},
    {"OndraEngine.Time::get_unscaledTime", &Time_get_unscaledTime},
    {"OndraEngine.Time::get_unscaledDeltaTime", &Time_get_unscaledDeltaTime},
    {"OndraEngine.Time::get_frameCount", &Time_get_frameCount},
    {"OndraEngine.Time::get_realtimeSinceStartup", &Time_get_realtimeSinceStartup},
};

// The unit sphere call returns its vector through a pointer parameter, while the scalar calls
// return theirs directly.
const InternalCallEntry kRandomCalls[] = {
    {"OndraEngine.Random::get_value", &Random_get_value},
    {"OndraEngine.Random::Range", &Random_Range},
    {"OndraEngine.Random::RandomRangeInt", &Random_RandomRangeInt},
    {"OndraEngine.Random::get_insideUnitSphere", &Random_get_insideUnitSphere},
};

const InternalCallEntry kDebugCalls[] = {
    {"OndraEngine.Debug::INTERNAL_CALL_DrawLine", &Debug_INTERNAL_CALL_DrawLine},
    {"OndraEngine.Debug::Internal_Log", &Debug_Internal_Log},
    {"OndraEngine.Debug::Internal_LogException", &Debug_Internal_LogException},
    {"OndraEngine.Debug::get_isDebugBuild", &Debug_get_isDebugBuild},
};

} // namespace

// The span points at an array with static storage, so it stays valid while the program runs, and
// its length follows the array when entries are added.
std::span<const InternalCallEntry> BehaviourBindingCalls() {
    return kBehaviourCalls;
}
std::span<const InternalCallEntry> FerroxBehaviourBindingCalls() {
    return kFerroxBehaviourCalls;
}
std::span<const InternalCallEntry> TimeBindingCalls() {
    return kTimeCalls;
}
std::span<const InternalCallEntry> RandomBindingCalls() {
    return kRandomCalls;
}
std::span<const InternalCallEntry> DebugBindingCalls() {
    return kDebugCalls;
}
