#pragma once
// The one road by which engine objects are destroyed on request: components taken off
// their game object with the right notifications (when nothing depends on them), game
// objects with their whole transform hierarchy, other objects deleted plainly. Refusals
// are logged as errors and leave the object as it was.

#include <string>
#include <vector>

class Object;
class Component;
class GameObject;

void DestroyObjectHighLevel(Object* object, bool skipRemovalCheck = false);
// Destroys after delay seconds through the delayed call manager (mode 3).
void DestroyObjectDelayed(Object* object, float delay);
void DestroyObjectDelayedCallback(Object* object, void* userData);
bool CheckCanRemoveComponent(Component& component, std::string* error);

void DestroyGameObjectHierarchy(GameObject& go);
void PrepareHierarchyForDestruction(GameObject& go, int& count);
void CollectHierarchyForDestruction(GameObject& go, std::vector<Object*>& destroyList);
void AddObjectToDestroyList(Object& object, std::vector<Object*>& destroyList);

// Objects deleted together under one hold of the instance-ID map's lock (a game-object
// hierarchy, the collector's unused assets).
using ObjectBatch = std::vector<Object*>;
ObjectBatch AllocateObjectBatch(int count);
// Unregisters, destroys and frees every object of the batch in order, then empties it.
void DeleteObjectBatch(ObjectBatch& batch);
