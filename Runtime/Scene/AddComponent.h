#pragma once
// Adding components at run time and creating game objects. Adding runs a check phase
// that walks the component rules and script attributes, collects what must be created in
// dependency order and refuses with a message; only then are the collected components
// created and attached. Refusal texts go to an optional caller-owned error text.

#include "Core/Containers/DynamicArray.h"
#include "Scene/SceneScripting.h"

#include <string>

class GameObject;
class Component;
class Object;

struct ComponentToAdd {
    int classID;
    ScriptingClassPtr scriptClass; // null for engine classes
};
using ComponentAddList = DynamicArray<ComponentToAdd>;

Component* AddComponent(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                        std::string* error);
bool AddComponentChecked(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                         ComponentAddList& addList, ComponentAddList& pending, std::string* error);
Component* AddComponentWithScript(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                                  std::string* error);
Component* CreateAndAttachComponent(GameObject& go, int classID, ScriptingClassPtr scriptClass,
                                    Object* script, std::string* error);
Component* AddComponentByName(GameObject& go, const char* className, std::string* error);

// Names end with a null entry: CreateGameObject("Cam", "Transform", "Camera", nullptr).
GameObject* CreateGameObject(const char* name, const char* firstComponent, ...);
GameObject* CreateGameObjectWithFlags(const char* name, bool activate, unsigned hideFlags,
                                      const char* firstComponent, ...);
// Adds each name; every failure is logged as an error and the rest are still added.
void AddComponentsByNameList(GameObject& go, const char* firstComponent,
                             const char* const* furtherComponents);

bool CanAddComponentOfClass(GameObject& go, int classID);
bool CheckRequiredComponentIsConcrete(GameObject& go, int classID, std::string* error);
ScriptingClassPtr QueryDisallowingParentType(ScriptingClassPtr scriptClass);
bool CheckDisallowMultipleScript(GameObject& go, ScriptingClassPtr scriptClass,
                                 ScriptingClassPtr* disallowingType, int* existingClassID,
                                 std::string* existingName);
bool ComponentMatchesScriptClass(Component& component, ScriptingClassPtr scriptClass);
