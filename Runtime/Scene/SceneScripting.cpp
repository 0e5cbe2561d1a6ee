#include "Scene/SceneScripting.h"

#include "Core/BaseObject/ClassRegistry.h"

namespace {
SceneScriptingBridge g_Default;
SceneScriptingBridge* g_Bridge = &g_Default;
} // namespace

void SetSceneScriptingBridge(SceneScriptingBridge* bridge) {
    g_Bridge = bridge != nullptr ? bridge : &g_Default;
}

SceneScriptingBridge& GetSceneScriptingBridge() {
    return *g_Bridge;
}

bool IsScriptBehaviourClass(int classID) {
    return IsClassRegistered(ClassID_FerroxBehaviour) &&
           IsDerivedFromClassID(classID, ClassID_FerroxBehaviour);
}
