#pragma once
// The animation binding of script behaviours (class 114, custom binding type 24): animation
// curves on "m_Enabled" switch a behaviour on and off. One binding exists for the whole run;
// the animation module reaches it through the ScriptAnimationBindings seam, which it
// implements by registering the binding with its binding cache.

#include "seams/ServiceSlot.h"

#include <string>

class Object;

class FerroxBehaviourPropertyBinding {
public:
    static constexpr int kClassID = 114;
    static constexpr int kBindingType = 24;
    // Value-type code of the bound value: a boolean (100000 int, 100002 float, 100003 object).
    static constexpr int kBoolValueType = 100001;

    // The operations in the order of the animation module's binding interface.
    // 1. 1.0 when the target behaviour is enabled, else 0.0 (0.0 for anything else).
    float GetFloatValue(Object* target) const;
    // 2. Enables the target when the value is above 0.001 or below -0.001, else disables it.
    void SetFloatValue(Object* target, float value) const;
    // 3. and 4. Object-reference curves do not apply: nothing is written, 0 is read.
    void SetPPtrValue(Object* target, int instanceID) const;
    int GetPPtrValue(Object* target) const;
    // 5. True only for the attribute "m_Enabled" on a curve that is not an object-reference
    // curve; the binding itself carries nothing more.
    bool GenerateBinding(const std::string& attribute, bool isPPtrCurve) const;
    // 6. The value-type code of the bound value.
    int BindValue(Object* target) const;
    // 7. and 8. No property paths.
    std::string SerializedPropertyPathToCurveAttribute(Object* target,
                                                       const std::string& path) const;
    std::string CurveAttributeToSerializedPath(Object* target, const std::string& attribute) const;
};

// What the animation module does with the binding: registers it with its binding cache under
// a class ID and a custom binding type, and forgets it again.
class ScriptAnimationBindings {
public:
    virtual ~ScriptAnimationBindings() = default;
    virtual void RegisterBinding(int classID, int bindingType,
                                 const FerroxBehaviourPropertyBinding& binding) = 0;
    virtual void UnregisterBinding(int classID, int bindingType) = 0;
};

class NullScriptAnimationBindings : public ScriptAnimationBindings {
public:
    void RegisterBinding(int, int, const FerroxBehaviourPropertyBinding&) override {}
    void UnregisterBinding(int, int) override {}
};

ServiceSlot<ScriptAnimationBindings>& ScriptAnimationBindingsSlot();

// The binding of the run; registered with the animation module by the class initialiser of
// script behaviours and unregistered by its clean-up.
const FerroxBehaviourPropertyBinding& GetFerroxBehaviourPropertyBinding();
void RegisterFerroxBehaviourPropertyBinding();
void UnregisterFerroxBehaviourPropertyBinding();
