#pragma once
// Small queries over the scene graph: the main camera, components in children or
// parents, a component by engine class or script, a message to every active game object,
// and display names of objects.

#include "Core/Containers/DynamicArray.h"

#include <string>
#include <vector>

class Object;
class Component;
class GameObject;
struct MessageIdentifier;
struct MessageData;

Component* FindMainCamera();
void FindGameObjectsWithTagValue(int tag, std::vector<GameObject*>& out);
Component* FindComponentOfClassOrScript(GameObject& go, int classID, Object* script);
void GetComponentsInChildrenImpl(GameObject& go, bool includeInactive, int classID,
                                 DynamicArray<Component*>& out);
void CollectComponentsInChildren(GameObject& go, int classID, DynamicArray<Component*>& out);
Component* FindComponentInParents(GameObject& go, int classID);
void SendMessageToEveryone(const MessageIdentifier& message, MessageData& data);
void GetObjectDisplayName(std::string& out, Object* object);
void GetComponentDisplayName(std::string& out, Component& component);
