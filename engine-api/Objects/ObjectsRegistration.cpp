/*
 * Puts the object handle classes and the enums they use into a script image, enums first. Each
 * enum is registered and then given its constant names and values, which are written out by hand
 * and so have to change together with the C++ declarations.
 */
#include "engine-api/Objects/ObjectsRegistration.h"

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/ScriptableObject.h"
#include "engine-api/Objects/TrackedReference.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterObjectClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterEnum<HideFlags>(image, ns);
    // Marks the values as combinable bits: 13 is 1 + 4 + 8, which leaves out HideInInspector (2).
    ferrox::corlib::SetEnumFlags(ferrox::ClassOf<HideFlags>());
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<HideFlags>(), {{"None", 0},
                                                                    {"HideInHierarchy", 1},
                                                                    {"HideInInspector", 2},
                                                                    {"DontSave", 4},
                                                                    {"NotEditable", 8},
                                                                    {"HideAndDontSave", 13}});
    ferrox::RegisterEnum<SendMessageOptions>(image, ns);
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<SendMessageOptions>(),
                                     {{"RequireReceiver", 0}, {"DontRequireReceiver", 1}});
    ferrox::RegisterEnum<Space>(image, ns);
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Space>(), {{"World", 0}, {"Self", 1}});
    // Object goes in ahead of ScriptableObject and GameObject, which derive from it.
    ferrox::RegisterClass<Object>(image, ns);
    ferrox::RegisterClass<TrackedReference>(image, ns);
    ferrox::RegisterClass<ScriptableObject>(image, ns);
    ferrox::RegisterClass<Component>(image, ns);
    ferrox::RegisterClass<Behaviour>(image, ns);
    ferrox::RegisterClass<GameObject>(image, ns);
    ferrox::RegisterClass<Transform>(image, ns);
    // The nested class gets its name explicitly, with a slash between the outer and the inner
    // class.
    ferrox::RegisterClass<Transform::Enumerator>(image, ns, "Transform/Enumerator");
}

} // namespace OndraEngine
