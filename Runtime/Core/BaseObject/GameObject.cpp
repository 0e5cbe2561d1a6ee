/*
 * Keeps a game object's component list, its message-support mask and its place in the
 * active-object lists. Adding or removing a component edits the list, moves a process-wide change
 * counter and then recomputes the mask, telling components when it changed. Messages walk the same
 * list and go through the handler registry, which decides by class ID who is called. The active
 * lists and that registry live only until the GameObject class's cleanup callback, so the code
 * here checks that the registry exists before using it.
 */
#include "Core/BaseObject/GameObject.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/MessageSet.h"
#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelHooks.h"
#include "Core/BaseObject/TagManager.h"
#include "Core/Log/LogMessage.h"

#include <atomic>
#include <cstring>

namespace {

ActiveGameObjectLists* g_ActiveLists = nullptr;

void InitializeGameObjectClass() {
    if (g_ActiveLists == nullptr)
        g_ActiveLists = new ActiveGameObjectLists();
}

void CleanupGameObjectClass() {
    if (g_ActiveLists != nullptr) {
        // Game objects may outlive the lists. Unlinking their nodes first keeps them from pointing
        // at freed heads, and a later Unlink in ~GameObject then does nothing.
        for (ActiveGameObjectList* list : {&g_ActiveLists->tagged, &g_ActiveLists->untagged})
            while (!list->Empty())
                list->head.next->Unlink();
        delete g_ActiveLists;
        g_ActiveLists = nullptr;
    }
    FreeMessageHandlerRegistry();
}

} // namespace

ActiveGameObjectLists* GetActiveGameObjectList() {
    return g_ActiveLists;
}

bool GetPlayStateFlag() {
    return true;
}

// A null prev marks a node as being in no list, so a second call returns at once. Linked nodes
// have non-null neighbours because the lists are circular.
void ActiveGameObjectNode::Unlink() {
    if (prev == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

void ActiveGameObjectList::PushBack(ActiveGameObjectNode& node) {
    // Keeps a node in one list at most. It must come before head.prev is read, since that changes
    // if the node was itself the tail.
    node.Unlink();
    node.prev = head.prev;
    node.next = &head;
    // In an empty list head.prev is the head itself, so this line sets head.next and the same
    // steps serve both cases.
    head.prev->next = &node;
    head.prev = &node;
}

void GameObject::RegisterClass() {
    if (FindClassRecord(ClassID_EditorExtension) == nullptr)
        EditorExtension::RegisterClass();
    ::RegisterClass(ClassID_GameObject, ClassID_EditorExtension, "GameObject", sizeof(GameObject),
                    &ProduceObject<GameObject>, false);
}

void RegisterCoreObjectClasses() {
    RegisterClassCallbacks(ClassID_EditorExtension, &EditorExtension::RegisterClass, nullptr,
                           nullptr, nullptr);
    // The only class here with init and cleanup callbacks: they create and delete the active
    // lists, and the cleanup also frees the message handler registry.
    RegisterClassCallbacks(ClassID_GameObject, &GameObject::RegisterClass,
                           &InitializeGameObjectClass, nullptr, &CleanupGameObjectClass);
    RegisterClassCallbacks(ClassID_Component, &Component::RegisterClass, nullptr, nullptr, nullptr);
    RegisterClassCallbacks(ClassID_GameManager, &GameManager::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(ClassID_LevelGameManager, &LevelGameManager::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(ClassID_GlobalGameManager, &GlobalGameManager::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(ClassID_NamedObject, &NamedObject::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(ClassID_TagManager, &TagManager::RegisterClass, nullptr, nullptr,
                           nullptr);
}

GameObject::GameObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {
    m_ActiveGONode.owner = this;
}

GameObject::~GameObject() {
    // The node is a member of this object; left linked, its neighbours would point into freed
    // memory.
    m_ActiveGONode.Unlink();
    m_Component.FreeAndClear();
}

// Puts back layer and tag only; name, components and active flag stay as they are.
void GameObject::Reset() {
    m_Layer = 0;
    m_Tag = 0;
}

void GameObject::SetName(const char* name) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty name.
    m_Name = name != nullptr ? name : "";
}

// Components carry the same flags as their object: this passes a change on, and
// AddComponentInternal copies the flags to components added later.
void GameObject::SetHideFlags(unsigned flags) {
    Object::SetHideFlags(flags);
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveEntry(i))
            component->SetHideFlags(flags);
}

void GameObject::AwakeFromLoad(AwakeFromLoadMode) {
    CountHierarchyChange();
    UpdateComponentSupportFlags();
    // Unlinks even when the object turns out inactive, so one that was filed earlier does not stay
    // in a list.
    m_ActiveGONode.Unlink();
    if (IsActiveInHierarchy())
        RefileInActiveLists();
}

// --- queries ---

Component* GameObject::GetTransformComponent() {
    // The copied class ID picks the entry and only that one is resolved. If its link resolves to
    // null, null is returned and the search does not go on; the two class queries below work the
    // same way.
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (IsTransformClassID(m_Component[i].classID))
            return ResolveEntry(i);
    return nullptr;
}

Component* GameObject::QueryComponentExactClass(int classID) {
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].classID == classID)
            return ResolveEntry(i);
    return nullptr;
}

Component* GameObject::QueryComponentOfClass(int classID) {
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (IsDerivedFromClassID(m_Component[i].classID, classID))
            return ResolveEntry(i);
    return nullptr;
}

// Works from the copied class IDs alone, so no link is resolved and entries whose component cannot
// be resolved count too.
int GameObject::CountDerivedComponents(int classID) const {
    int count = 0;
    for (const ComponentPair& pair : m_Component)
        if (IsDerivedFromClassID(pair.classID, classID))
            ++count;
    return count;
}

Component* GameObject::FindConflictingComponent(int classID) {
    std::vector<int> conflicting;
    SceneHooksSlot().Get().GetConflictingComponentClasses(classID, conflicting);
    if (conflicting.empty())
        return nullptr;
    // List order decides: the first entry that conflicts with any of the classes is returned,
    // whatever the order of those classes.
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        for (int other : conflicting)
            if (IsDerivedFromClassID(m_Component[i].classID, other))
                return ResolveEntry(i);
    return nullptr;
}

int GameObject::GetComponentIndex(const Component* component) {
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (ResolveEntry(i) == component)
            return static_cast<int>(i);
    return -1;
}

Component* GameObject::GetComponentAtIndex(int index) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_Component.size())
        return nullptr;
    return ResolveEntry(static_cast<std::uint32_t>(index));
}

// --- component list changes ---

namespace {
// Relaxed: loading threads add components too; a reader only compares two readings.
std::atomic<std::uint64_t> g_HierarchyChanges{0};
} // namespace

std::uint64_t GameObject::HierarchyChangeCount() {
    return g_HierarchyChanges.load(std::memory_order_relaxed);
}

void GameObject::CountHierarchyChange() {
    g_HierarchyChanges.fetch_add(1, std::memory_order_relaxed);
}

namespace {
GameObjectDestroyedCallback g_GameObjectDestroyed = nullptr;
} // namespace

void SetGameObjectDestroyedCallback(GameObjectDestroyedCallback callback) {
    g_GameObjectDestroyed = callback;
}

// Does nothing while no callback is installed; setting a null callback uninstalls the current one.
void CallGameObjectDestroyedHook(GameObject& go) {
    if (g_GameObjectDestroyed != nullptr)
        g_GameObjectDestroyed(go);
}

void GameObject::EraseEntry(std::uint32_t index) {
    const std::uint32_t count = m_Component.size();
    if (index >= count)
        return;
    CountHierarchyChange();
    // Closes the gap while keeping the list order. With 5 entries and index 1, the 3 entries from
    // index 2 on move down by one, and pop_back drops the leftover last one. For the last entry
    // there is nothing to move.
    if (index + 1 < count)
        std::memmove(static_cast<void*>(&m_Component[index]), &m_Component[index + 1],
                     sizeof(ComponentPair) * (count - index - 1));
    m_Component.pop_back();
}

// The bare list change: no awake, no message and no new support mask, which are left to the
// caller. The component must not be null.
void GameObject::AppendComponentEntry(Component* component) {
    CountHierarchyChange();
    ComponentPair pair{component->GetCachedClassID(), LazyPtr<Component>(component)};
    m_Component.PushBack(pair);
    component->SetGameObjectInternal(this);
}

void GameObject::AddComponentInternal(Component* component) {
    if (component == nullptr)
        return;
    // Listing the component and setting its game object come before its awake, so it can already
    // reach its object there.
    AppendComponentEntry(component);
    component->SetHideFlags(GetHideFlags());
    component->AwakeFromLoad(IsActiveInHierarchy() ? kActivateAwakeFromLoad
                                                   : kDefaultAwakeFromLoad);
    MessageData data = MessageData::FromPointer(component, ClassID_Component);
    // The new component is in the list by now, so it can receive this message too.
    SendMessageToComponents(EngineMessages::kOnDidAddComponent, data);
    // Comes last, so the mask also covers components that handlers of the message added.
    UpdateComponentSupportFlags();
}

void GameObject::RemoveComponentAtIndex(int index) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_Component.size())
        return;
    // Resolved before the erase, because afterwards the index names the next entry. The component
    // is detached, not destroyed, and an entry whose link resolves to null is removed all the
    // same.
    Component* component = ResolveEntry(static_cast<std::uint32_t>(index));
    EraseEntry(static_cast<std::uint32_t>(index));
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateComponentSupportFlags();
}

void GameObject::ResizeComponentList(int count) {
    // A negative count empties the list. New entries have class ID 0 and an empty link until they
    // are filled in.
    m_Component.Resize(count < 0 ? 0u : static_cast<std::uint32_t>(count),
                       ComponentPair{0, LazyPtr<Component>()});
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) {
        ONDRA_ERROR("A game object can only be in one layer. The layer needs to be in the range "
                    "[0...31]");
        return;
    }
    m_Layer = static_cast<std::uint32_t>(layer);
    MessageData empty;
    SendMessageToComponents(EngineMessages::kOnLayersChanged, empty);
}

void GameObject::SetTag(std::uint16_t tag) {
    m_Tag = tag;
    // The lists are split by whether the tag is 0, so going from tag 0 to 3 moves a linked object
    // from untagged to tagged. An unlinked object is filed once it becomes active.
    if (m_ActiveGONode.IsLinked())
        RefileInActiveLists();
}

void GameObject::MarkBeingDestroyed() {
    // Set before the components are told, so a support-flag update they trigger leaves the mask at
    // 0 and notifies nobody.
    m_IsDestroying = true;
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveEntry(i))
            component->WillDestroyGameObject();
}

// Joins the bits of the components that resolve: one reporting 16 and one reporting 2 give 18.
unsigned GameObject::ComputeComponentFlagMask() {
    unsigned mask = 0;
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveEntry(i))
            mask |= component->GetSupportedMessages();
    return mask;
}

void GameObject::UpdateComponentSupportFlags() {
    const unsigned previous = m_SupportedMessages;
    m_SupportedMessages = 0;
    if (m_IsDestroying)
        return;
    m_SupportedMessages = ComputeComponentFlagMask();
    // Components hear only of a changed mask. If two of them report bit 2 and one is removed, the
    // bit stays set and no call is made.
    if (m_SupportedMessages == previous)
        return;
    for (std::uint32_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveEntry(i))
            component->SupportedMessagesDidChange(m_SupportedMessages);
}

// --- messages ---

void GameObject::SendMessageToComponents(const MessageIdentifier& message, MessageData& data) {
    if (!HasMessageHandlerRegistry())
        return;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    const int messageID = message.messageID;
    // The length is re-read after every delivery: handlers may add or remove components.
    for (std::uint32_t i = 0; i < m_Component.size(); ++i) {
        const int classID = m_Component[i].classID;
        // Tested on the copied class ID first, so components whose class has no handler are never
        // resolved for the message.
        if (!registry.HasMessageCallback(classID, messageID))
            continue;
        Component* component = ResolveEntry(i);
        if (component == nullptr)
            continue;
        // A null set means the component takes whatever its class has handlers for; otherwise the
        // message must be in the set.
        const MessageSet* taken = component->GetTakenMessages();
        if (taken != nullptr && !taken->Contains(messageID))
            continue;
        registry.Dispatch(classID, component, messageID, data);
    }
}

// Applies the same filters as SendMessageToComponents, then asks the registry and stops at the
// first component that would handle the message. A filter changed in one must change in the other,
// or the answer no longer matches what a send does.
bool GameObject::WillHandleMessage(const MessageIdentifier& message) {
    if (!HasMessageHandlerRegistry())
        return false;
    const MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    for (std::uint32_t i = 0; i < m_Component.size(); ++i) {
        const int classID = m_Component[i].classID;
        if (!registry.HasMessageCallback(classID, message.messageID))
            continue;
        Component* component = ResolveEntry(i);
        if (component == nullptr)
            continue;
        const MessageSet* taken = component->GetTakenMessages();
        if (taken != nullptr && !taken->Contains(message.messageID))
            continue;
        if (registry.WillHandle(classID, component, message.messageID))
            return true;
    }
    return false;
}
