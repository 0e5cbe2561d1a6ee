/*
 * Opens a serialized file, decodes its object table and external references, and then reads single
 * objects from it on request. Both open functions install a source and end in ParseHeader, which
 * checks the sizes, locates the metadata block and passes it to ParseMetadata in the byte order
 * the file declares. The table stays in ascending path ID order, which FindEntry and
 * MarkObjectDestroyed need for their binary searches. LoadObject finds an entry, creates the
 * object if the caller has none and lets it read its bytes through a transfer kept between loads.
 * Loading changes per-file state and takes no lock here.
 */
#include "Persistence/SerializedFile.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/FileCacherRead.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/TransferFlags.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
constexpr int32_t kExpectedTargetPlatform = 9;
constexpr uint32_t kHideFlagsAll = 0xF;
constexpr char kExpectedEngineVersion[] = "4.6.6p1";

// Header words are big-endian whatever the metadata's byte order: the bytes 00 00 00 09 give 9.
// Building the value from shifts works for any host byte order and alignment.
uint32_t ReadBigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

// Walks the metadata block; every read is checked against its end.
template <bool Swap> class MetadataCursor {
public:
    MetadataCursor(const uint8_t* data, size_t length) : m_Data(data), m_Length(length) {}

    template <class T> bool Read(T& value) {
        // Compares against what remains instead of adding to the position: the subtraction cannot
        // wrap, while a sum with a huge size could.
        if (m_Length - m_Position < sizeof(T))
            return false;
        // Copied bytewise because fields follow strings of any length and so may be unaligned.
        std::memcpy(&value, m_Data + m_Position, sizeof(T));
        if constexpr (Swap && sizeof(T) == 2)
            value = static_cast<T>(__builtin_bswap16(static_cast<uint16_t>(value)));
        else if constexpr (Swap && sizeof(T) == 4)
            value = static_cast<T>(__builtin_bswap32(static_cast<uint32_t>(value)));
        else if constexpr (Swap && sizeof(T) == 8)
            value = static_cast<T>(__builtin_bswap64(static_cast<uint64_t>(value)));
        m_Position += sizeof(T);
        return true;
    }
    bool ReadBytes(void* out, size_t size) {
        if (m_Length - m_Position < size)
            return false;
        std::memcpy(out, m_Data + m_Position, size);
        m_Position += size;
        return true;
    }
    bool ReadString(std::string& text) {
        if (Remaining() == 0)
            return false;
        // The search stops at the end of the block, so a string without a terminator fails instead
        // of running on.
        const void* zero = std::memchr(m_Data + m_Position, 0, m_Length - m_Position);
        if (zero == nullptr)
            return false;
        const size_t length =
            static_cast<size_t>(static_cast<const uint8_t*>(zero) - m_Data) - m_Position;
        text.assign(reinterpret_cast<const char*>(m_Data + m_Position), length);
        // Steps over the terminator too: "ab" has length 2 and moves the position by 3.
        m_Position += length + 1;
        return true;
    }
    size_t Remaining() const { return m_Length - m_Position; }
    // The next size bytes, checked once as a whole (null when fewer remain).
    const uint8_t* Take(size_t size) {
        if (m_Length - m_Position < size)
            return nullptr;
        const uint8_t* at = m_Data + m_Position;
        m_Position += size;
        return at;
    }

private:
    const uint8_t* m_Data;
    size_t m_Length;
    // Never exceeds m_Length, as each method checks before it advances; the subtractions above
    // depend on this.
    size_t m_Position = 0;
};
} // namespace

// Defined here because the header only forward-declares the types behind some unique_ptr members,
// and destroying those needs the complete types.
SerializedFile::SerializedFile() = default;
SerializedFile::~SerializedFile() = default;

bool SerializedFile::OpenFromPath(const std::string& path, const ResourceImageGroup& group,
                                  size_t blockSize, size_t blockCount, uint32_t options,
                                  uint32_t startOffset) {
    m_Transfer.reset(); // its reader may hold a block of the source replaced here
    m_Source = std::make_unique<FileCacherRead>(path, blockSize, blockCount);
    m_ResourceImages = group;
    // Bit 0x100 is added on both open paths, whatever the caller passed, and reaches each object's
    // transfer through the flags in LoadObject.
    m_Options = options | 0x100;
    m_StartOffset = startOffset;
    return ParseHeader();
}

bool SerializedFile::OpenFromMemoryBlocks(std::vector<uint8_t*> blocks, size_t totalSize,
                                          uint32_t startOffset, uint32_t options,
                                          size_t blockSize) {
    m_Memory = true;
    // Released before the source is replaced, for the same reason as in OpenFromPath.
    m_Transfer.reset();
    m_Source = std::make_unique<MemoryCacherReadBlocks>(std::move(blocks), totalSize, blockSize);
    m_Options = options | 0x100;
    m_StartOffset = startOffset;
    return ParseHeader();
}

bool SerializedFile::ParseHeader() {
    const uint64_t length = m_Source->GetLength();
    // The first test keeps the subtraction in the second from wrapping. A source of 100 bytes
    // accepts a start offset of up to 80, which leaves exactly the header.
    if (length < kHeaderSize || length - kHeaderSize < m_StartOffset)
        return false;
    uint8_t header[kHeaderSize];
    ReadThroughCacheBlocks(*m_Source, header, m_StartOffset, kHeaderSize);
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    uint32_t dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1 || version > 9)
        return false;

    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint32_t dataEnd = 0;
    uint8_t swap = 0;
    // From version 9 the metadata follows the header, the byte order flag is header byte 16, and
    // object positions count from dataOffset. With a dataOffset of 4096, an object stored at 16
    // starts at 4112.
    if (version >= 9) {
        // The sum is made in 64 bits, since a start offset plus a file size can exceed 32 bits.
        if (length < uint64_t(m_StartOffset) + fileSize || dataOffset > fileSize)
            return false;
        // The metadata must lie inside the file before anything is allocated for it.
        if (uint64_t(kHeaderSize) + metadataSize > fileSize) {
            LogMessage(
                FormatString("The file '%s' is corrupted: metadata size %u exceeds file size %u.",
                             m_Source->GetDisplayPath(), metadataSize, fileSize),
                0, "", __LINE__, kLogModeError);
            LogMessage(FormatString("Failed to read file '%s' because it is corrupted.",
                                    m_Source->GetDisplayPath()),
                       0, "", __LINE__, kLogModeError);
            return false;
        }
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        swap = header[16];
        dataEnd = fileSize;
    } else {
        // Older versions keep the metadata at the end of the file, led by the byte order flag.
        // With a file size of 1000 and a metadata size of 200, the flag is at 800, the metadata
        // takes the 199 bytes from 801, and object data must end by 800. Refusing a size of 0
        // keeps the later minus one from wrapping.
        if (metadataSize == 0 || length < uint64_t(m_StartOffset) + fileSize ||
            metadataSize > fileSize)
            return false;
        const uint32_t metadataOffset = fileSize - metadataSize;
        ReadThroughCacheBlocks(*m_Source, &swap, m_StartOffset + uint64_t(metadataOffset), 1);
        metadataStart = uint64_t(metadataOffset) + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = metadataOffset;
    }
    // The flag is either 0 or 1; another value means the block is not what the header claims.
    if (swap > 1)
        return false;
    m_Swap = swap == 1;

    // Bounded by the file size checked above; filled completely by the read.
    const size_t blockLength = static_cast<size_t>(metadataLength);
    // The extra byte keeps the allocation non-empty when the metadata length is 0.
    std::unique_ptr<uint8_t[]> metadata(new uint8_t[blockLength + 1]);
    // Checked above to lie inside the source: read in one piece, past the block cache (a level's
    // object table is tens of megabytes, which would only pass through the cache's blocks).
    m_Source->ReadUncached(metadata.get(), m_StartOffset + metadataStart, blockLength);
    // The byte order is settled once as a template argument, so the loop over the object table has
    // no run-time test for it.
    const bool parsed =
        m_Swap ? ParseMetadata<true>(version, dataOffset, metadata.get(), blockLength, dataEnd)
               : ParseMetadata<false>(version, dataOffset, metadata.get(), blockLength, dataEnd);
    if (!parsed) {
        LogMessage(FormatString("Failed to read file '%s' because it is corrupted.",
                                m_Source->GetDisplayPath()),
                   0, "", __LINE__, kLogModeError);
        return false;
    }
    return true;
}

// Reads the fields strictly in sequence, and several exist only from a certain version on. Reading
// or skipping one for the wrong version shifts everything after it. A false return makes the open
// fail, but members filled up to that point keep their values.
template <bool Swap>
bool SerializedFile::ParseMetadata(uint32_t version, uint32_t dataOffset, const uint8_t* block,
                                   size_t length, uint32_t dataEnd) {
    MetadataCursor<Swap> cursor(block, length);
    const char* path = m_Source->GetDisplayPath();
    std::string engineVersion;
    if (version >= 7 && !cursor.ReadString(engineVersion))
        return false;
    if (version >= 8) {
        if (!cursor.Read(m_TargetPlatform))
            return false;
        if (m_TargetPlatform != kExpectedTargetPlatform) {
            LogMessage(
                FormatString(
                    "The file can not be loaded because it was created for another build target "
                    "that is not compatible with this platform.\nPlease make sure to build asset "
                    "bundles using the build target platform that it is used by.\nFile's Build "
                    "target is: %d\n",
                    m_TargetPlatform),
                0, "", __LINE__, kLogModeError);
            return false;
        }
    }
    // A non-zero value is logged but not refused, and it also turns off the engine version check
    // further down.
    int32_t typeTreeField = 0;
    if (!cursor.Read(typeTreeField))
        return false;
    if (typeTreeField != 0)
        LogMessage("Serialized file contains typetrees but the target can't use them. Will "
                   "ignore typetrees.",
                   0, "", __LINE__, kLogModeError);
    int32_t longPathIDs = 0;
    if (version >= 7 && !cursor.Read(longPathIDs))
        return false;
    int32_t objectCount = 0;
    if (!cursor.Read(objectCount))
        return false;
    // An entry takes 20 bytes with a 4-byte path ID and 24 with an 8-byte one. Dividing the
    // remaining bytes avoids an overflowing product: 1000 bytes left allow at most 50 short
    // entries.
    const size_t entrySize = (longPathIDs != 0 ? 8 : 4) + 4 + 4 + 4 + 2 + 2;
    if (objectCount < 0 || static_cast<size_t>(objectCount) > cursor.Remaining() / entrySize) {
        LogMessage(FormatString("The file '%s' is corrupted: object count %d exceeds the metadata.",
                                path, objectCount),
                   0, "", __LINE__, kLogModeError);
        return false;
    }
    // The whole table was checked against the metadata above: its entries are decoded from
    // the bytes without a bounds check per field.
    const uint8_t* table = cursor.Take(static_cast<size_t>(objectCount) * entrySize);
    if (table == nullptr)
        return false;
    const size_t pathIDSize = longPathIDs != 0 ? 8 : 4;
    // Entries are appended as they are decoded: the table is not first filled with defaults.
    m_Objects.clear();
    // The count was bounded by the metadata size above, so a corrupt one cannot ask for an
    // enormous reservation here.
    m_Objects.reserve(static_cast<size_t>(objectCount));
    int32_t previousPathID = 0;
    for (size_t i = 0; i < static_cast<size_t>(objectCount); ++i) {
        const uint8_t* raw = table + i * entrySize;
        ObjectEntry entry;
        // Of a long path ID only the low 32 bits are kept.
        uint32_t pathID = 0;
        // On a little-endian host the low half of a long ID is its first four bytes, but its last
        // four when the file is swapped. The ID 5 is then stored as seven zero bytes and 05, so
        // the copy starts at byte 4 and the swap below yields 5.
        std::memcpy(&pathID, Swap && pathIDSize == 8 ? raw + 4 : raw, 4);
        const uint8_t* fields = raw + pathIDSize;
        int32_t byteStart = 0;
        std::memcpy(&byteStart, fields, 4);
        std::memcpy(&entry.byteSize, fields + 4, 4);
        std::memcpy(&entry.typeID, fields + 8, 4);
        std::memcpy(&entry.classID, fields + 12, 2);
        std::memcpy(&entry.destroyed, fields + 14, 2);
        if constexpr (Swap) {
            pathID = __builtin_bswap32(pathID);
            byteStart = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(byteStart)));
            entry.byteSize =
                static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(entry.byteSize)));
            entry.typeID =
                static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(entry.typeID)));
            entry.classID =
                static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(entry.classID)));
            entry.destroyed = __builtin_bswap16(entry.destroyed);
        }
        entry.pathID = static_cast<int32_t>(pathID);
        // Computed in 64 bits, so neither this sum nor the one with the size can wrap and slip
        // past the range check.
        const int64_t start = int64_t(byteStart) + dataOffset;
        // Lookups are binary searches and path IDs name objects: a table that is not in
        // strictly ascending order is corrupt. The entries before a bad one are kept.
        if (start < 0 || entry.byteSize < 0 || start + entry.byteSize > int64_t(dataEnd) ||
            (i != 0 && entry.pathID <= previousPathID))
            return false;
        // The cast loses nothing: start is not negative and is at most dataEnd, which is a 32-bit
        // value.
        entry.byteStart = static_cast<uint32_t>(start);
        previousPathID = entry.pathID;
        // 1012 is folded into 1011 for both IDs, so lookups, creation and GetClassIDOfObject meet
        // only 1011.
        if (entry.typeID == 1012)
            entry.typeID = 1011;
        if (entry.classID == 1012)
            entry.classID = 1011;
        m_Objects.push_back(entry);
    }
    // The version matters only if there are objects to read, and option bit 0x1000000 waives it.
    // Files below version 7 carry no version string, so it stays empty and does not match.
    if (typeTreeField == 0 && !m_Objects.empty() && !(m_Options & 0x1000000)) {
        const size_t lineFeed = engineVersion.find('\n');
        // With a line feed, only the part after it counts and must be "1": "4.6.6p1\n1" passes and
        // "4.6.6p1\n2" does not. Without one, the whole string must equal the expected version.
        const bool matches = (!engineVersion.empty() && lineFeed != std::string::npos)
                                 ? engineVersion.substr(lineFeed + 1) == "1"
                                 : engineVersion == kExpectedEngineVersion;
        if (!matches) {
            LogMessage(FormatString("Invalid serialized file version. File: \"%s\". Expected "
                                    "version: 4.6.6p1. Actual version: %s.",
                                    path, engineVersion.c_str()),
                       0, "", __LINE__, kLogModeError);
            return false;
        }
    }
    int32_t externalCount = 0;
    if (!cursor.Read(externalCount))
        return false;
    // The smallest possible entry: one byte for an empty path's terminator, 20 more for the GUID
    // and type from version 5, and one more for the extra string from version 6. It bounds the
    // count before the resize below.
    const size_t externalMinimum = version < 5 ? 1 : (version == 5 ? 21 : 22);
    if (externalCount < 0 ||
        static_cast<size_t>(externalCount) > cursor.Remaining() / externalMinimum) {
        LogMessage(
            FormatString("The file '%s' is corrupted: external count %d exceeds the metadata.",
                         path, externalCount),
            0, "", __LINE__, kLogModeError);
        return false;
    }
    m_Externals.resize(static_cast<size_t>(externalCount));
    for (ExternalReference& external : m_Externals) {
        // Read only to move the cursor past it.
        std::string ignored;
        if (version >= 6 && !cursor.ReadString(ignored))
            return false;
        if (version >= 5) {
            for (uint32_t& word : external.guid) {
                if (!cursor.Read(word))
                    return false;
            }
            if (!cursor.Read(external.type))
                return false;
        }
        if (!cursor.ReadString(external.pathName))
            return false;
    }
    // The content of this closing string is dropped, but the string must be there and be
    // terminated.
    if (version >= 5) {
        std::string ignored;
        if (!cursor.ReadString(ignored))
            return false;
    }
    return true;
}

// Tries the entry after the last hit, then falls back to the binary search; both give the same
// answer because path IDs are unique. After a hit at index 4, index 5 is tested first. A miss
// leaves m_LastFound as it was. The returned pointer is valid only until the table changes, as it
// does when MarkObjectDestroyed inserts. Even const callers write m_LastFound here, so lookups on
// one file must not run concurrently.
const ObjectEntry* SerializedFile::FindEntry(int32_t pathID) const {
    const size_t next = m_LastFound + 1;
    if (next < m_Objects.size() && m_Objects[next].pathID == pathID) {
        m_LastFound = next;
        return &m_Objects[next];
    }
    auto found =
        std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                         [](const ObjectEntry& entry, int32_t id) { return entry.pathID < id; });
    if (found == m_Objects.end() || found->pathID != pathID)
        return nullptr;
    m_LastFound = static_cast<size_t>(found - m_Objects.begin());
    return &*found;
}

// When the path ID is absent or marked destroyed, object is left as the caller passed it, so a
// null stays null.
void SerializedFile::LoadObject(int32_t pathID, int32_t instanceID, int creationMode,
                                bool isPersistent, bool* typeTreeChanged, Object*& object) {
    const ObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr || entry->destroyed != 0)
        return;
    // Remembered because a refused object is deleted below only if it was made here; one passed in
    // belongs to the caller.
    const bool created = object == nullptr;
    if (created) {
        if (const ClassTypeRecord* record = ClassRecordOf(entry->classID)) {
            if (m_Slabs == nullptr)
                m_Slabs = std::make_unique<ObjectSlabs>();
            // The request is meant for this one creation and is cancelled right after it, so that
            // it does not linger for a later one.
            m_Slabs->Request(entry->classID);
            object = CreateObjectFromClassRecord(*record, instanceID, kMemBaseObject,
                                                 static_cast<ObjectCreationMode>(creationMode));
            ObjectSlabs::CancelRequest();
        }
        // Reached with null both when the class has no record and when creation itself gave
        // nothing.
        if (object == nullptr) {
            LogMessage(FormatString("Could not produce class with ID %d", int(entry->classID)), 0,
                       "", __LINE__, kLogModeError, instanceID);
            return;
        }
    }
    object->SetIsPersistent(isPersistent);
    if (!m_Swap) {
        uint32_t flags = m_Options | 0x1;
        if (creationMode == 1)
            flags |= 0x800000;
        // The file's own transfer unless a read of another object is under way (a read that
        // starts inside an object's read).
        std::unique_ptr<StreamedBinaryRead> nested;
        // TransferRead may lead back into LoadObject on this file. Resetting the shared transfer
        // then would destroy the outer read's position, so the inner read gets its own.
        const bool shared = !m_TransferBusy;
        if (shared) {
            if (m_Transfer == nullptr)
                m_Transfer = std::make_unique<StreamedBinaryRead>(flags);
            else
                m_Transfer->Reset(flags);
        } else {
            nested = std::make_unique<StreamedBinaryRead>(flags);
        }
        StreamedBinaryRead& transfer = shared ? *m_Transfer : *nested;
        // Clears the busy flag on every way out, including the early return for a refused object.
        // Only the load that claimed the shared transfer clears it; a nested one has set false and
        // leaves the outer load's claim in place.
        struct Busy {
            bool& flag;
            bool set;
            ~Busy() {
                if (set)
                    flag = false;
            }
        } busy{m_TransferBusy, shared};
        m_TransferBusy = true;
        CachedReader& reader = transfer.GetCachedReader();
        // The table's positions count from the serialized file's start, which may itself lie
        // inside a larger source: a start offset of 100 and a byteStart of 4112 give 4212.
        const size_t start = m_StartOffset + static_cast<size_t>(entry->byteStart);
        // The engine's own assets have fallbacks: one shorter than its class reads is refused
        // below with one message naming it, where a zero-filled object would be used.
        const bool builtin = (m_Options & kTransferBuiltinResourceFile) != 0;
        // Written on each load, false included, because the shared reader carries over from one
        // object to the next.
        reader.SetQuietRangeFaults(builtin);
        reader.InitRead(*m_Source, start, static_cast<size_t>(entry->byteSize));
        reader.SetResourceImageGroup(&m_ResourceImages);
        reader.SetActiveResourceImage(-1);
        object->TransferRead(transfer);
        const bool tooShort = reader.IsPastEnd();
        // The shared reader keeps its block for the next load, while a nested one goes away with
        // this call.
        const size_t reached = shared ? reader.EndKeepingBlock() : reader.End();
        // The bytes the object consumed: starting at 4212 and stopping at 4250 gives 38, which
        // should equal the entry's size.
        const int64_t read = int64_t(reached) - int64_t(start);
        if (builtin && tooShort) {
            LogMessage(FormatString("The built-in object with path ID %d (class '%s', named '%s') "
                                    "in the file '%s' is shorter than its class reads (%d bytes): "
                                    "it is not loaded.",
                                    int(pathID), GetClassName(entry->classID).c_str(),
                                    object->GetName(), m_Source->GetDisplayPath(), entry->byteSize),
                       0, "", __LINE__, kLogModeError, instanceID);
            // An object the caller passed in is kept even though its data was short, and control
            // goes on to the hide flags below.
            if (created) {
                // Its file mapping stays: the instance ID still names the built-in object.
                DeleteObjectLocked(object);
                object = nullptr;
                return;
            }
        } else if (read != entry->byteSize) {
            if (entry->classID == ClassID_FerroxBehaviour)
                LogMessage(
                    FormatString(
                        "A script behaviour has a different serialization layout when loading. "
                        "(Read "
                        "%d bytes but expected %d bytes)\nDid you #ifdef ONDRA_EDITOR a section of "
                        "your serialized properties in any of your scripts?",
                        int(read), entry->byteSize),
                    0, "", __LINE__, kLogModeError, object->GetInstanceID());
            else
                LogMessage(FormatString("Mismatched serialization in the builtin class '%s'. (Read "
                                        "%d bytes but expected %d bytes)",
                                        GetClassName(entry->classID).c_str(), int(read),
                                        entry->byteSize),
                           0, "", __LINE__, kLogModeError, object->GetInstanceID());
        }
        if (typeTreeChanged != nullptr)
            *typeTreeChanged = false;
    }
    // The same option bit that waives the engine version check hides the file's objects.
    if (m_Options & 0x1000000)
        object->SetHideFlags(kHideFlagsAll);
}

// Tries the last record used, then scans the file's short list, and asks the registry only for a
// class not seen before. A null result is stored as well, so a class registered after its first
// lookup stays unknown to this file. Records are only appended, which keeps m_LastClassRecord
// valid.
const ClassTypeRecord* SerializedFile::ClassRecordOf(int classID) {
    if (m_LastClassRecord < m_ClassRecords.size() &&
        m_ClassRecords[m_LastClassRecord].classID == classID)
        return m_ClassRecords[m_LastClassRecord].record;
    for (size_t i = 0; i < m_ClassRecords.size(); ++i) {
        if (m_ClassRecords[i].classID == classID) {
            m_LastClassRecord = i;
            return m_ClassRecords[i].record;
        }
    }
    m_ClassRecords.push_back(ClassRecordEntry{classID, FindClassRecord(classID)});
    m_LastClassRecord = m_ClassRecords.size() - 1;
    return m_ClassRecords.back().record;
}

bool SerializedFile::HasLiveObject(int32_t pathID) const {
    const ObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr && entry->destroyed == 0;
}

// Gives -1 for an absent path ID, but a destroyed entry still reports its stored class ID, which
// is 0 for one inserted by MarkObjectDestroyed.
int32_t SerializedFile::GetClassIDOfObject(int32_t pathID) const {
    const ObjectEntry* entry = FindEntry(pathID);
    return entry == nullptr ? -1 : entry->classID;
}

void SerializedFile::CollectLoadablePathIDs(std::vector<int32_t>& pathIDs) const {
    pathIDs.reserve(pathIDs.size() + m_Objects.size());
    for (const ObjectEntry& entry : m_Objects) {
        if (entry.destroyed != 0)
            continue;
        // Asks the registry directly, since this const method cannot fill the cache of
        // ClassRecordOf. Classes without a factory are left out because no object could be made
        // for them.
        const ClassTypeRecord* record = FindClassRecord(entry.classID);
        if (record != nullptr && record->factory != nullptr)
            pathIDs.push_back(entry.pathID);
    }
}

// The table is ascending, so its last entry holds the largest path ID; destroyed entries count
// too.
int32_t SerializedFile::GetLastPathID() const {
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

// Returns whether the path ID was already in the table. If not, it adds an entry that exists only
// to record the destruction, so later lookups see the ID as destroyed. The file becomes dirty
// either way.
bool SerializedFile::MarkObjectDestroyed(int32_t pathID) {
    m_Dirty = true;
    auto found =
        std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                         [](const ObjectEntry& entry, int32_t id) { return entry.pathID < id; });
    // An insertion shifts the entries behind it. The index is only a hint that FindEntry verifies,
    // so resetting it costs at most one binary search.
    m_LastFound = 0;
    if (found != m_Objects.end() && found->pathID == pathID) {
        found->destroyed = 1;
        return true;
    }
    ObjectEntry entry;
    entry.pathID = pathID;
    entry.destroyed = 1;
    // Inserting at the lower bound keeps the order: with 1, 3 and 7 in the table, 5 goes before 7.
    m_Objects.insert(found, entry);
    return false;
}
