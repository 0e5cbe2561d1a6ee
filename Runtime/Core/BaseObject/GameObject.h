#pragma once
// GameObject (class 1): a named container of an ordered component list with a layer, a
// tag and an active flag. The transform (class 4 or 224) is held as the first entry.
// Everything here runs on the main thread and takes no lock.

#include "Core/BaseObject/Component.h"
#include "Core/Containers/DynamicArray.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of the component list. The class ID is copied when the entry is made, so
// queries test it without touching the component; the link may still be an instance ID.
struct ComponentPair {
    int classID;
    LazyPtr<Component> component;
};

class GameObject;
class SceneHooks;

// Node of the two circular active-game-object lists (sentinel heads).
struct ActiveGameObjectNode {
    ActiveGameObjectNode* prev = nullptr;
    ActiveGameObjectNode* next = nullptr;
    GameObject* owner = nullptr;
    bool IsLinked() const { return prev != nullptr; }
    void Unlink();
};

struct ActiveGameObjectList {
    ActiveGameObjectNode head;
    ActiveGameObjectList() { head.prev = head.next = &head; }
    void PushBack(ActiveGameObjectNode& node);
    bool Empty() const { return head.next == &head; }
};

struct ActiveGameObjectLists {
    ActiveGameObjectList tagged;   // active in hierarchy, tag != 0
    ActiveGameObjectList untagged; // active in hierarchy, tag 0
};
// Null outside the GameObject class's init and cleanup callbacks.
ActiveGameObjectLists* GetActiveGameObjectList();
// Always true: play-time work runs.
bool GetPlayStateFlag();

// Message-support bits reported by components.
enum SupportedMessages : unsigned {
    kHasCollisionStay = 1,
    kHasCollisionEnterExit = 2,
    kTransformChangedMessage = 8,
    kWantsOnWillRenderObject = 16,
    kHasOnDidVelocityChange = 32,
    kHasOnAnimatorMove = 64,
    kHasOnAnimatorIK = 128,
    kHasCollision2D = 256,
};

class GameObject : public EditorExtension {
public:
    static constexpr std::uint8_t kActiveCacheUnknown = 255;

    GameObject(MemLabelId label, ObjectCreationMode mode);
    ~GameObject() override;

    int GetClassID() const override { return ClassID_GameObject; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;
    void SetHideFlags(unsigned flags) override;

    // --- queries (first match in list order; a returned component is resolved) ---
    Component* GetTransformComponent();
    Component* QueryComponentExactClass(int classID);
    Component* QueryComponentOfClass(int classID);
    int CountDerivedComponents(int classID) const;
    Component* FindConflictingComponent(int classID);
    int GetComponentIndex(const Component* component);
    Component* GetComponentAtIndex(int index);
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    int GetComponentClassIDAtIndex(int index) const {
        return m_Component[static_cast<uint32_t>(index)].classID;
    }
    bool IsActiveInHierarchy();
    bool WillHandleMessage(const MessageIdentifier& message);

    // --- changes ---
    void AddComponentInternal(Component* component);
    void AppendComponentEntry(Component* component);
    void RemoveComponentAtIndex(int index);
    void ResizeComponentList(int count); // loading: entries are filled in afterwards
    ComponentPair& GetComponentPairAtIndex(int index) {
        return m_Component[static_cast<uint32_t>(index)];
    }
    void SetActive(bool active);
    // Loading and cloning: stores the active flag without running the activation walk.
    void SetSelfActiveInternal(bool active) {
        m_IsActive = active;
        m_IsActiveCached = kActiveCacheUnknown;
    }
    void Activate();
    void Deactivate(DeactivateOperation mode);
    // After a parent or sibling-order change: walks the subtree again if the object's cache
    // is known and it is not being activated already (true then), re-filing it and waking or
    // disabling what changed.
    bool RefreshActivation();
    // The same for an object of a subtree whose moved ancestor's walk has just gone over it:
    // an object that walk left right is only re-filed; one it did not is walked as above.
    void RefreshActivationAfterAncestorWalk();
    void SetLayer(int layer);
    int GetLayer() const { return static_cast<int>(m_Layer); }
    std::uint16_t GetTag() const { return m_Tag; }
    void SetTag(std::uint16_t tag);
    void SetIsStatic(bool) {}
    void MarkBeingDestroyed();
    bool IsDestroying() const { return m_IsDestroying; }
    bool IsActivating() const { return m_IsActivating; }
    bool IsSelfActive() const { return m_IsActive; }
    std::uint8_t GetActiveCache() const { return m_IsActiveCached; }
    void UpdateComponentSupportFlags();
    unsigned GetSupportedMessages() const { return m_SupportedMessages; }
    void EnsureTransform(bool laterWins, bool force);
    void SendMessageToComponents(const MessageIdentifier& message, MessageData& data);
    const ActiveGameObjectNode& GetActiveNode() const { return m_ActiveGONode; }

    // Moves on each change of which components sit where and which are active: a component
    // added or removed, an object loaded, activated or deactivated, a parent or a sibling
    // order changed, a behaviour enabled or disabled. What a walk of a subtree found holds
    // while it stands (the UI's panels keep their widget lists by it).
    static std::uint64_t HierarchyChangeCount();
    static void CountHierarchyChange();

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "GameObject"; }

    // Serialized fields, version 4: "m_Component" (left out by in-memory copies,
    // kTransferPerformUnloadDependencyTracking), "m_Layer", "m_Name", "m_Tag", "m_IsActive"
    // (GameObjectTransfer.cpp).
    DECLARE_OBJECT_SERIALIZE();

private:
    Component* ResolveEntry(std::uint32_t index) { return m_Component[index].component.Resolve(); }
    void EraseEntry(std::uint32_t index);
    void ActivateAwakeRecursively(DeactivateOperation mode);
    // Gathers the components to awake; the caller awakes them through the persistence
    // layer's awake-from-load queue (PersistentManagerHooks::AwakeObjectsFromLoad).
    void ActivateAwakeRecursivelyInternal(DeactivateOperation mode, std::vector<Object*>& awake);
    void RefileInActiveLists();
    // Computes the active-in-hierarchy cache anew from the active flag and the parent of the
    // given transform (the object's own).
    bool FillActiveCache(Component* transform, SceneHooks& scene);
    // What FillActiveCache would store, without storing it.
    bool ComputeActiveInHierarchy(Component* transform, SceneHooks& scene);
    unsigned ComputeComponentFlagMask();

    DynamicArray<ComponentPair> m_Component{kMemBaseObject};
    std::uint32_t m_Layer = 0;
    std::uint16_t m_Tag = 0;
    bool m_IsActive = false;
    std::uint8_t m_IsActiveCached = kActiveCacheUnknown;
    bool m_IsDestroying = false;
    bool m_IsActivating = false;
    unsigned m_SupportedMessages = 0;
    std::string m_Name;
    ActiveGameObjectNode m_ActiveGONode;
};

// One process-wide callback told of every game object a hierarchy destruction is about to
// mark, before its being-destroyed flag is set; none is installed by default. Main thread.
using GameObjectDestroyedCallback = void (*)(GameObject& go);
void SetGameObjectDestroyedCallback(GameObjectDestroyedCallback callback);
// Calls the installed callback, when there is one.
void CallGameObjectDestroyedHook(GameObject& go);

// Registers EditorExtension, GameObject, Component, the game-manager bases, NamedObject
// and TagManager with the class registry (their callbacks).
void RegisterCoreObjectClasses();
