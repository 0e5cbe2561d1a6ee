/*
 * Reports false for every class until the script behaviour class is registered.
 */
#include "Scene/SceneScripting.h"

#include "Core/BaseObject/ClassRegistry.h"

bool IsScriptBehaviourClass(int classID) {
    return IsClassRegistered(ClassID_FerroxBehaviour) &&
           IsDerivedFromClassID(classID, ClassID_FerroxBehaviour);
}
