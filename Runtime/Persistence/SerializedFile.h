#pragma once
// A serialized file: a big-endian 20-byte header, a metadata block with the object table and
// the external references, and the objects' data. Reads single objects on request.
#include "Serialize/CacheReaderBase.h"
#include "Serialize/ResourceImage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Object;
class ObjectSlabs;
class StreamedBinaryRead;
struct ClassTypeRecord;

struct ObjectEntry {
    int32_t pathID = 0;
    uint32_t byteStart = 0; // relative to the serialized file's start
    int32_t byteSize = 0;
    int32_t typeID = 0;
    int16_t classID = 0;
    uint16_t destroyed = 0;
};

struct ExternalReference {
    std::string pathName;
    int32_t type = 0;
    std::array<uint32_t, 4> guid{};
};

class SerializedFile {
public:
    static constexpr size_t kHeaderSize = 20;
    static constexpr size_t kMemoryBlockSize = 102400;

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    bool OpenFromPath(const std::string& path, const ResourceImageGroup& group, size_t blockSize,
                      size_t blockCount, uint32_t options, uint32_t startOffset);
    bool OpenFromMemoryBlocks(std::vector<uint8_t*> blocks, size_t totalSize, uint32_t startOffset,
                              uint32_t options, size_t blockSize = kMemoryBlockSize);

    // Reads the object of a path ID; creates it when object is null.
    void LoadObject(int32_t pathID, int32_t instanceID, int creationMode, bool isPersistent,
                    bool* typeTreeChanged, Object*& object);

    bool HasLiveObject(int32_t pathID) const;
    int32_t GetClassIDOfObject(int32_t pathID) const;
    void CollectLoadablePathIDs(std::vector<int32_t>& pathIDs) const;
    int32_t GetLastPathID() const;
    bool MarkObjectDestroyed(int32_t pathID);
    void AppendExternal(const ExternalReference& external) { m_Externals.push_back(external); }

    const std::vector<ObjectEntry>& GetObjects() const { return m_Objects; }
    const std::vector<ExternalReference>& GetExternals() const { return m_Externals; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    bool IsSwapped() const { return m_Swap; }
    bool IsDirty() const { return m_Dirty; }
    bool IsMemoryFile() const { return m_Memory; }
    bool IsStream() const { return m_Stream; }
    void SetIsStream(bool stream) { m_Stream = stream; }
    CacheReaderBase* GetSource() const { return m_Source.get(); }

private:
    bool ParseHeader();
    template <bool Swap>
    bool ParseMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* block, size_t length,
                       uint32_t dataEnd);
    const ObjectEntry* FindEntry(int32_t pathID) const;
    // The registry's record of a class, looked up once per class and file (null: unknown);
    // used by the reads, which the file's shared transfer already confines to one thread.
    const ClassTypeRecord* ClassRecordOf(int classID);

    uint32_t m_StartOffset = 0;
    std::vector<ObjectEntry> m_Objects;
    // Whole-file loads ask for path IDs in table order: the entry after the last one found is
    // tried before the binary search.
    mutable size_t m_LastFound = 0;
    bool m_Swap = false;
    bool m_Dirty = false;
    bool m_Memory = false;
    bool m_Stream = false;
    uint32_t m_Options = 0;
    int32_t m_TargetPlatform = -2;
    std::vector<ExternalReference> m_Externals;
    std::unique_ptr<CacheReaderBase> m_Source;
    ResourceImageGroup m_ResourceImages;
    // The objects' read transfer, kept from one object to the next together with the block its
    // reader holds (made at the first read; released before the source). A read that starts
    // inside another object's read uses a transfer of its own.
    std::unique_ptr<StreamedBinaryRead> m_Transfer;
    bool m_TransferBusy = false;
    struct ClassRecordEntry {
        int classID;
        const ClassTypeRecord* record;
    };
    std::vector<ClassRecordEntry> m_ClassRecords;
    size_t m_LastClassRecord = 0;
    // The objects this file creates share blocks per class (made at the first creation).
    std::unique_ptr<ObjectSlabs> m_Slabs;
};
