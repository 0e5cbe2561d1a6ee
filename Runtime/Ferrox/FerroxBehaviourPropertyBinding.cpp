/*
 * Presents the enabled state of a script behaviour to the animation system as a float, so a curve
 * can switch it. The binding holds no state: each call works on the target it is given, and one
 * shared instance is registered and later unregistered through the service slot under the same
 * pair of class ID and binding type.
 */
#include "Ferrox/FerroxBehaviourPropertyBinding.h"

#include "Ferrox/FerroxBehaviour.h"

ONDRA_DEFINE_SERVICE_SLOT(ScriptAnimationBindingsSlot, ScriptAnimationBindings,
                          NullScriptAnimationBindings)

float FerroxBehaviourPropertyBinding::GetFloatValue(Object* target) const {
    FerroxBehaviour* behaviour = AsFerroxBehaviour(target);
    // A target that is not a script behaviour reads as 0.0, the same as a disabled one.
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void FerroxBehaviourPropertyBinding::SetFloatValue(Object* target, float value) const {
    // The band around zero absorbs rounding in sampled curves: 0.0005 disables, 0.5 and -1 enable.
    // Other targets are ignored.
    if (FerroxBehaviour* behaviour = AsFerroxBehaviour(target))
        behaviour->SetEnabled(value > 0.001f || value < -0.001f);
}

void FerroxBehaviourPropertyBinding::SetPPtrValue(Object*, int) const {}

int FerroxBehaviourPropertyBinding::GetPPtrValue(Object*) const {
    return 0;
}

bool FerroxBehaviourPropertyBinding::GenerateBinding(const std::string& attribute,
                                                     bool isPPtrCurve) const {
    return !isPPtrCurve && attribute == "m_Enabled";
}

int FerroxBehaviourPropertyBinding::BindValue(Object*) const {
    return kBoolValueType;
}

std::string
FerroxBehaviourPropertyBinding::SerializedPropertyPathToCurveAttribute(Object*,
                                                                       const std::string&) const {
    return std::string();
}

std::string
FerroxBehaviourPropertyBinding::CurveAttributeToSerializedPath(Object*, const std::string&) const {
    return std::string();
}

const FerroxBehaviourPropertyBinding& GetFerroxBehaviourPropertyBinding() {
    // Built on the first call; later calls return the same object.
    static const FerroxBehaviourPropertyBinding binding;
    return binding;
}

void RegisterFerroxBehaviourPropertyBinding() {
    ScriptAnimationBindingsSlot().Get().RegisterBinding(
        FerroxBehaviourPropertyBinding::kClassID, FerroxBehaviourPropertyBinding::kBindingType,
        GetFerroxBehaviourPropertyBinding());
}

void UnregisterFerroxBehaviourPropertyBinding() {
    ScriptAnimationBindingsSlot().Get().UnregisterBinding(
        FerroxBehaviourPropertyBinding::kClassID, FerroxBehaviourPropertyBinding::kBindingType);
}
