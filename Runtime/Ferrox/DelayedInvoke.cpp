/*
 * Runs a script method by name after a delay. InvokeDelayed queues a heap copy of the name under
 * the behaviour's instance ID, DelayedInvokeCallback later receives that copy and calls the
 * method, and CancelInvoke removes queued calls with an equal name.
 */
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Scene/DelayedCallManager.h"

#include <cstdlib>
#include <cstring>

namespace {

// The copy comes from malloc because FreeName releases it with free. A null name becomes an empty
// string.
char* CopyName(System::String* methodName) {
    const std::string name = methodName != nullptr ? ScriptingStringToStdString(methodName) : "";
    auto* copy = static_cast<char*>(std::malloc(name.size() + 1));
    if (copy != nullptr)
        std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

void FreeName(void* name) {
    std::free(name);
}

int CompareInvokeMethodName(void* recordName, void* wanted) {
    return std::strcmp(static_cast<const char*>(recordName), static_cast<const char*>(wanted)) == 0
               ? 1
               : 0;
}

} // namespace

void FerroxBehaviour::InvokeDelayed(System::String* methodName, float delay, float repeatRate) {
    // Zero is accepted; 0.00001 itself, negative rates and NaN are refused.
    if (!(repeatRate == 0.0f || repeatRate > 0.00001f))
        RaiseEngineException("%s", "Invoke repeat rate has to be larger than 0.00001F)");
    DelayedCallManager* delayed = GetDelayedCallManagerPtr();
    if (delayed == nullptr)
        return;
    char* name = CopyName(methodName);
    if (name == nullptr)
        return;
    delayed->CallDelayed(&FerroxBehaviour::DelayedInvokeCallback, GetInstanceID(), delay, name,
                         repeatRate, &FreeName, kRunFixedFrameRate | kRunDynamicFrameRate);
}

void FerroxBehaviour::CancelInvoke(System::String* methodName) {
    DelayedCallManager* delayed = GetDelayedCallManagerPtr();
    char* name = CopyName(methodName);
    if (delayed != nullptr && name != nullptr)
        delayed->CancelCallDelayed(GetInstanceID(), &FerroxBehaviour::DelayedInvokeCallback,
                                   &CompareInvokeMethodName, name);
    // This name served only for comparison, so it is freed here even when no manager exists.
    std::free(name);
}

void FerroxBehaviour::DelayedInvokeCallback(Object* object, void* userData) {
    FerroxBehaviour* behaviour = AsFerroxBehaviour(object);
    // The behaviour may have lost its script instance since the call was queued.
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr)
        return;
    behaviour->CallMethodByName(static_cast<const char*>(userData));
}
