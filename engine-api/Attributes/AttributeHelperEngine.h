// OndraEngine.AttributeHelperEngine: reads the component attributes of a script class for the
// native side, which calls these by name when it adds components or sets up script classes.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"

namespace OndraEngine {

class AttributeHelperEngine : public System::Object {
    FERROX_CLASS(AttributeHelperEngine, System::Object)
public:
    AttributeHelperEngine() = default;
    // The RequireComponent types of the class and its bases below FerroxBehaviour, or null. A
    // class directly below FerroxBehaviour with exactly one RequireComponent gets its three
    // entries as they are (null entries included).
    static ferrox::ArrayRef<ferrox::Ref<System::Type>> GetRequiredComponents(System::Type* klass);
    // The class nearest to FerroxBehaviour in the chain that carries DisallowMultipleComponent.
    static ferrox::Ref<System::Type> GetParentTypeDisallowingMultipleInclusion(System::Type* type);
    // True when the class or a base below FerroxBehaviour carries ExecuteInEditMode.
    static bool CheckIsEditorScript(System::Type* klass);
};

} // namespace OndraEngine
