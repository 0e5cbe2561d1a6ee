#pragma once
// Tags, layers and sorting layers.
//
// The tag and layer tables are module globals that live from engine start-up to
// shutdown (InitializeTagManagerGlobals / CleanupTagManagerGlobals); reading the
// TagManager resets them to the built-in defaults and adds the project's own. The
// sorting layers live in the TagManager object (manager slot 2). Main thread only.

#include "Core/BaseObject/GameManager.h"

#include <cstdint>
#include <string>
#include <vector>

struct SortingLayerEntry {
    std::string name;
    std::uint32_t userID = 0;   // 0 marks the default layer
    std::uint32_t uniqueID = 0; // what serialized renderers and canvases store

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    // The name and the entry are each padded to 4 bytes.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(userID, "userID");
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

// The serialized fields of the tag manager, in their stored order; the manager's transfer
// passes move them between streams and this record (TagManagerTransfer.cpp).
struct TagManagerSerializedData {
    std::vector<std::string> tags;
    std::string layers[32];
    std::vector<SortingLayerEntry> sortingLayers;
};

class TagManager : public GlobalGameManager {
public:
    static constexpr std::uint32_t kFirstUserTag = 20000;
    static constexpr std::uint32_t kLastUserTag = 30000;

    TagManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int GetClassID() const override { return ClassID_TagManager; }
    bool IsContainerLike() const override { return true; }

    // The read pass: defaults, project tags from 20000, user layers 8-31, sorting layers.
    void ReadSerializedData(const TagManagerSerializedData& data);
    // The write pass: project tags (with one trailing empty name), 32 layers, sorting layers.
    void WriteSerializedData(TagManagerSerializedData& data) const;

    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(std::uint32_t layer);
    void EnsureDefaultSortingLayer();

    std::vector<SortingLayerEntry>& GetSortingLayers() { return m_SortingLayers; }
    int GetDefaultSortingLayerIndex() const { return m_DefaultLayerIndex; }
    void SetSortingLayers(std::vector<SortingLayerEntry> layers); // recomputes the default

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "TagManager"; }

    // Reading resets the tag and layer tables to the defaults first; remapping changes
    // nothing (the manager holds no references).
    DECLARE_OBJECT_SERIALIZE();

private:
    friend void RegisterDefaultTagsAndLayers();
    std::vector<SortingLayerEntry> m_SortingLayers;
    int m_DefaultLayerIndex = 0;
};

void RegisterTag(std::uint32_t tag, const std::string& name);
void RegisterLayer(std::uint32_t layer, const std::string& name);
void RegisterDefaultTagsAndLayers();
// Tag number of a name (-1 when unknown) and name of a tag number (empty when unknown).
int TagNameToNumber(const std::string& name);
const std::string& TagNumberToName(std::uint32_t tag);

// Sorting-layer lookups relative to the default layer (through manager slot 2).
std::uint32_t GetSortingLayerUniqueIDFromIndex(int index);
int GetSortingLayerIndexFromUniqueID(std::uint32_t id);

void InitializeTagManagerGlobals();
void CleanupTagManagerGlobals();
