/*
 * Maps tags and layers between names and numbers and keeps the sorting layers with the position of
 * their default entry. A read clears the tables, registers the built-in entries and then adds the
 * project's own. A registration never replaces an existing entry, so this order lets the built-ins
 * win a clash. A write collects the project's tags, the layer names and the sorting layers again.
 * The tables are created on first use, while the sorting-layer lookups return 0 without a manager
 * object.
 */
#include "Core/BaseObject/TagManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/InitCallbacks.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/LabelAllocator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace {

// The tables live from start-up to shutdown: their nodes go under the permanent label.
template <class Key, class Value>
using PermanentMap = std::map<Key, Value, std::less<Key>,
                              LabelAllocator<std::pair<const Key, Value>, kMemPermanent>>;

// The maps are filled independently, so two numbers may share a name that leads back to the first
// of them only. Layer names by number are in g_LayerNames.
struct TagTables {
    PermanentMap<std::string, std::uint32_t> tagNameToNumber;
    PermanentMap<std::uint32_t, std::string> tagNumberToName;
    PermanentMap<std::string, int> layerNameToNumber;
};

TagTables* g_Tables = nullptr;
std::string g_LayerNames[32];
const std::string g_EmptyName;

const int s_TagCallbacks =
    RegisterInitAndCleanupCallbacks(0, &InitializeTagManagerGlobals, &CleanupTagManagerGlobals, 0);

TagTables& Tables() {
    InitializeTagManagerGlobals();
    return *g_Tables;
}

TagManager* GetTagManager() {
    return static_cast<TagManager*>(GetManagerFromContext(kTagManager));
}

void LogRegistration(const std::string& message) {
    const Object* manager = GetManagerFromContext(kTagManager);
    LogMessage(message, 0, "", __LINE__, kLogModeLog,
               manager != nullptr ? manager->GetInstanceID() : 0);
}

} // namespace

void InitializeTagManagerGlobals() {
    if (g_Tables == nullptr)
        g_Tables = new TagTables();
}

void CleanupTagManagerGlobals() {
    delete g_Tables;
    g_Tables = nullptr;
    for (std::string& name : g_LayerNames)
        name.clear();
}

// Both inserts run even if the first fails. A project tag "Player" at 20003 is logged and the name
// still leads to 6, but 20003 reads back as "Player", so a write keeps its place. Repeated empty
// names stay silent.
void RegisterTag(std::uint32_t tag, const std::string& name) {
    TagTables& tables = Tables();
    if (!tables.tagNameToNumber.emplace(name, tag).second && !name.empty())
        LogRegistration("Default GameObject Tag: " + name + " already registered");
    if (!tables.tagNumberToName.emplace(tag, name).second)
        LogRegistration("Default GameObject Tag for name: " + name + " already registered");
}

// A user layer 8 called "Water" is logged once: the name keeps leading to 4, while slot 8 takes it
// as well.
void RegisterLayer(std::uint32_t layer, const std::string& name) {
    if (layer >= 32)
        return;
    TagTables& tables = Tables();
    if (!tables.layerNameToNumber.emplace(name, static_cast<int>(layer)).second && !name.empty())
        LogRegistration("Default GameObject BitMask: " + name + " already registered");
    if (!g_LayerNames[layer].empty())
        LogRegistration("Default GameObject BitMask for name: " + name + " already registered");
    else
        g_LayerNames[layer] = name;
}

void RegisterDefaultTagsAndLayers() {
    TagTables& tables = Tables();
    // Without the clearing, a second read would keep the earlier project names, because emplace
    // leaves existing keys alone.
    tables.tagNameToNumber.clear();
    tables.tagNumberToName.clear();
    tables.layerNameToNumber.clear();
    for (std::string& name : g_LayerNames)
        name.clear();
    if (TagManager* manager = GetTagManager()) {
        manager->m_SortingLayers.clear();
        manager->m_SortingLayers.push_back(SortingLayerEntry{"Default", 0, 0});
        manager->m_DefaultLayerIndex = 0;
    }
    RegisterTag(0, "Untagged");
    RegisterTag(1, "Respawn");
    RegisterTag(2, "Finish");
    RegisterTag(3, "EditorOnly");
    RegisterTag(5, "MainCamera");
    RegisterTag(7, "GameController");
    RegisterTag(6, "Player");
    RegisterLayer(0, "Default");
    RegisterLayer(1, "TransparentFX");
    RegisterLayer(2, "Ignore Raycast");
    RegisterLayer(4, "Water");
    RegisterLayer(5, "UI");
}

int TagNameToNumber(const std::string& name) {
    const TagTables& tables = Tables();
    auto it = tables.tagNameToNumber.find(name);
    return it != tables.tagNameToNumber.end() ? static_cast<int>(it->second) : -1;
}

// A found name is a reference into a map node: adding tags keeps it valid, clearing the tables
// ends it.
const std::string& TagNumberToName(std::uint32_t tag) {
    const TagTables& tables = Tables();
    auto it = tables.tagNumberToName.find(tag);
    return it != tables.tagNumberToName.end() ? it->second : g_EmptyName;
}

int TagManager::NameToLayer(const std::string& name) {
    const TagTables& tables = Tables();
    auto it = tables.layerNameToNumber.find(name);
    return it != tables.layerNameToNumber.end() ? it->second : -1;
}

const std::string& TagManager::LayerToName(std::uint32_t layer) {
    if (layer >= 32) {
        LogMessage("Layer index out of bounds", 0, "", __LINE__, kLogModeError);
        return g_EmptyName;
    }
    return g_LayerNames[layer];
}

// Leaves m_DefaultLayerIndex alone if an entry with userID 0 exists, so a caller that replaced the
// list must find the position itself.
void TagManager::EnsureDefaultSortingLayer() {
    for (const SortingLayerEntry& entry : m_SortingLayers)
        if (entry.userID == 0)
            return;
    m_SortingLayers.insert(m_SortingLayers.begin(), SortingLayerEntry{"Default", 0, 0});
    m_DefaultLayerIndex = 0;
}

void TagManager::SetSortingLayers(std::vector<SortingLayerEntry> layers) {
    m_SortingLayers = std::move(layers);
    EnsureDefaultSortingLayer();
    // The first entry with userID 0 wins: for userIDs 5, 0, 7 the default index becomes 1.
    for (std::size_t i = 0; i < m_SortingLayers.size(); ++i)
        if (m_SortingLayers[i].userID == 0) {
            m_DefaultLayerIndex = static_cast<int>(i);
            break;
        }
}

void TagManager::ReadSerializedData(const TagManagerSerializedData& data) {
    RegisterDefaultTagsAndLayers();
    // A tag's number comes from its position in the list: the entry at 2 becomes 20002.
    for (std::size_t i = 0; i < data.tags.size(); ++i)
        RegisterTag(kFirstUserTag + static_cast<std::uint32_t>(i), data.tags[i]);
    // Built-in layer names (0-7) always come from the defaults.
    for (std::uint32_t layer = 8; layer < 32; ++layer)
        RegisterLayer(layer, data.layers[layer]);
    SetSortingLayers(data.sortingLayers);
}

void TagManager::WriteSerializedData(TagManagerSerializedData& data) const {
    data.tags.clear();
    const TagTables& tables = Tables();
    // The map is ordered, so this start skips the built-in tags and yields the rest by number.
    // Only positions are stored: a gap in the numbers would close at the next read.
    for (auto it = tables.tagNumberToName.lower_bound(kFirstUserTag);
         it != tables.tagNumberToName.end() && it->first <= kLastUserTag; ++it)
        data.tags.push_back(it->second);
    // The test for an existing empty name keeps the list from growing with each read and write.
    if (data.tags.empty() || !data.tags.back().empty())
        data.tags.emplace_back();
    for (int layer = 0; layer < 32; ++layer)
        data.layers[layer] = g_LayerNames[layer];
    data.sortingLayers = m_SortingLayers;
}

void TagManager::RegisterClass() {
    // The call below needs its leading :: because this member hides the free function of the same
    // name.
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(ClassID_TagManager, ClassID_GlobalGameManager, "TagManager", sizeof(TagManager),
                    &ProduceObject<TagManager>, false);
}

std::uint32_t GetSortingLayerUniqueIDFromIndex(int index) {
    TagManager* manager = GetTagManager();
    if (manager == nullptr)
        return 0;
    // The index counts from the default layer and may be negative: with the default at position 1,
    // index -1 means position 0.
    const int position = index + manager->GetDefaultSortingLayerIndex();
    const auto& layers = manager->GetSortingLayers();
    if (position < 0 || position >= static_cast<int>(layers.size()))
        return 0;
    return layers[static_cast<std::size_t>(position)].userID;
}

// An unknown ID gives 0 too, so the result does not tell it from the default layer.
int GetSortingLayerIndexFromUniqueID(std::uint32_t id) {
    TagManager* manager = GetTagManager();
    if (id == 0 || manager == nullptr)
        return 0;
    const auto& layers = manager->GetSortingLayers();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].uniqueID == id)
            return static_cast<int>(i) - manager->GetDefaultSortingLayerIndex();
    return 0;
}
