/*
 * Opens an asset bundle from an uncompressed file on disk or from a stream held in memory, and
 * returns its AssetBundle object or null. Both routes check the contents first, then hold the
 * PersistentManager's lock while they make sure none of the file names is loaded and register the
 * files, undoing the earlier ones if one fails. They meet in CreateOrFindAssetBundle, which looks
 * for the bundle object in the main file, attaches the source of its files and runs the
 * compatibility check. A bundle that fails the check is unloaded again, which also closes the
 * files just registered.
 */
#include "AssetBundles/AssetBundleLoading.h"

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundleScripting.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/File.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuildSettings.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamData.h"

#include <cstring>
#include <memory>

namespace {

// Serves as the size of the first read, the smallest header accepted and the fixed start of the
// level table. Signature with its NUL (9 bytes), one skipped word (4) and the four words after the
// strings (16) make 29, which leaves 14 bytes for the two strings and their NULs; longer ones make
// a read fail.
constexpr uint32_t kFirstHeaderRead = 43;
constexpr uint32_t kRequiredOffsetAlignment = 4;

// Reads big-endian fields from [position, end); every read fails once past the end.
class BundleCursor {
public:
    BundleCursor(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}
    bool ReadU32(uint32_t& value) {
        // Compares the bytes left before touching any. A failed read moves nothing and leaves
        // `value` as it was.
        if (m_End - m_Position < 4)
            return false;
        // Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would not
        // fit a signed int. The bytes 0, 0, 1, 2 give 258.
        value = (uint32_t(m_Position[0]) << 24) | (uint32_t(m_Position[1]) << 16) |
                (uint32_t(m_Position[2]) << 8) | uint32_t(m_Position[3]);
        m_Position += 4;
        return true;
    }
    bool Skip(size_t count) {
        // The count is compared with the bytes left instead of being added to the position, so a
        // huge count such as SIZE_MAX fails and cannot wrap.
        if (static_cast<size_t>(m_End - m_Position) < count)
            return false;
        m_Position += count;
        return true;
    }
    bool ReadCString(std::string& out) {
        // The search stops at the end of the range, so text without a NUL fails. On success the
        // position moves past the NUL, and an empty string is valid.
        const void* nul = std::memchr(m_Position, 0, static_cast<size_t>(m_End - m_Position));
        if (nul == nullptr)
            return false;
        out.assign(reinterpret_cast<const char*>(m_Position),
                   static_cast<const uint8_t*>(nul) - m_Position);
        m_Position = static_cast<const uint8_t*>(nul) + 1;
        return true;
    }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};

// A text shorter than the prefix compares unequal and does not throw: "CA" does not start with
// "CAB".
bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// `format` must hold exactly one %s, which receives the path or bundle name.
void LogBundleError(const char* format, const std::string& path) {
    ONDRA_ERROR(FormatString(format, path.c_str()));
}

// Holds the manager's lock for a scope. Release may be called early, as the error paths do before
// logging; it clears the pointer, so the destructor does not unlock a second time. Copying is
// disabled for the same reason.
class PersistentLock {
public:
    explicit PersistentLock(PersistentManager& manager) : m_Manager(&manager) { manager.Lock(); }
    ~PersistentLock() { Release(); }
    void Release() {
        if (m_Manager != nullptr)
            m_Manager->Unlock();
        m_Manager = nullptr;
    }
    PersistentLock(const PersistentLock&) = delete;
    PersistentLock& operator=(const PersistentLock&) = delete;

private:
    PersistentManager* m_Manager;
};

// Gives "Game.Player" for namespace "Game" and class "Player", and plain "Player" without a
// leading dot when the namespace is empty.
std::string FullScriptName(const AssetBundleScriptInfo& info) {
    return info.nameSpace.empty() ? info.className : info.nameSpace + "." + info.className;
}

} // namespace

bool IsAssetBundleMainFileName(const std::string& name) {
    return StartsWith(name, "BuildPlayer-") || StartsWith(name, "CustomAssetBundle") ||
           StartsWith(name, "CAB");
}

// Reads a count, then for each file a NUL-terminated name, an offset and a size. The stored
// offsets count from the end of the header; adding `dataOffset` makes them count from the bundle's
// first byte, so offset 100 behind a 60-byte header becomes 160. On failure `records` may already
// hold some entries, and the caller has to discard them.
bool ParseAssetBundleDirectory(std::vector<AssetBundleFileRecord>& records, const uint8_t* begin,
                               const uint8_t* end, uint32_t dataOffset) {
    BundleCursor cursor(begin, end);
    uint32_t count = 0;
    if (!cursor.ReadU32(count))
        return false;
    // The count is not used to reserve memory. If it is larger than the data allows, a read fails
    // and ends the loop.
    for (uint32_t i = 0; i < count; ++i) {
        AssetBundleFileRecord record;
        uint32_t offset = 0;
        if (!cursor.ReadCString(record.name) || !cursor.ReadU32(offset) ||
            !cursor.ReadU32(record.size))
            return false;
        // Summed in 64 bits so that a result beyond 32 bits is noticed and refused instead of
        // wrapping to a small offset.
        const uint64_t moved = uint64_t(offset) + dataOffset;
        if (moved > UINT32_MAX)
            return false;
        record.offset = static_cast<uint32_t>(moved);
        records.push_back(std::move(record));
    }
    return true;
}

// Reads in three steps, each sized by the one before: a fixed first piece, the whole header, then
// the directory. `offset` is where the bundle starts inside the file, so every read and bound
// counts from there. A file that cannot be opened gives null without a message.
AssetBundle* LoadAssetBundleFromFile(const std::string& path, uint32_t offset) {
    File file;
    if (!file.Open(path, kFileRead, kFileOpenSilent))
        return nullptr;
    // Closes the file on every early return. The IsOpen test is needed because the successful path
    // closes it by hand before this runs.
    std::unique_ptr<File, void (*)(File*)> closer(&file, [](File* f) {
        if (f->IsOpen())
            f->Close();
    });
    if (offset % kRequiredOffsetAlignment != 0) {
        ONDRA_ERROR(FormatString("Error while reading asset bundle '%s'. The offset must be a "
                                 "multiple of '%ud'",
                                 path.c_str(), kRequiredOffsetAlignment));
        return nullptr;
    }
    const int64_t length = file.GetLength();
    // At least one byte must follow the first piece: at offset 0 a file of 43 bytes is refused and
    // one of 44 goes on.
    if (length <= int64_t(offset) + kFirstHeaderRead) {
        LogBundleError("Error while reading asset bundle header. File '%s' is too small!", path);
        return nullptr;
    }
    uint8_t first[kFirstHeaderRead];
    if (file.Read(offset, first, kFirstHeaderRead) != kFirstHeaderRead) {
        LogBundleError("Error while reading asset bundle header in file '%s'!", path);
        return nullptr;
    }
    BundleCursor cursor(first, first + kFirstHeaderRead);
    std::string signature;
    if (!cursor.ReadCString(signature))
        return nullptr;
    if (signature != "OndraRaw") {
        ONDRA_ERROR(FormatString("This asset bundle '%s' was not created with "
                                 "UncompressedAssetBundle flag, expected id 'OndraRaw', got '%s'",
                                 path.c_str(), signature.c_str()));
        return nullptr;
    }
    std::string skipped;
    uint32_t headerSize = 0;
    uint32_t levelCount = 0;
    // The fields have to be taken in exactly this order, since the position of each depends on the
    // lengths of the strings before it. Only the header size and the level count are kept.
    if (!cursor.Skip(4) || !cursor.ReadCString(skipped) || !cursor.ReadCString(skipped) ||
        !cursor.Skip(4) || !cursor.ReadU32(headerSize) || !cursor.Skip(4) ||
        !cursor.ReadU32(levelCount))
        return nullptr;
    // A header shorter than its first read holds no level table: the fields after it lie past
    // the header.
    if (headerSize < kFirstHeaderRead)
        return nullptr;
    // The header sizes the buffer read next: it must lie inside the file and stay bounded.
    if (headerSize > kMaxAssetBundleHeaderSize || int64_t(offset) + headerSize > length) {
        LogBundleError("Error while reading asset bundle header in file '%s'!", path);
        return nullptr;
    }
    std::vector<uint8_t> header(headerSize);
    // Reads again from the bundle's start, first piece included, so positions in the buffer equal
    // positions in the header.
    if (file.Read(offset, header.data(), headerSize) != headerSize) {
        LogBundleError("Error while reading asset bundle header in file '%s'!", path);
        return nullptr;
    }
    // Starts at the fixed offset, not where the first cursor stopped. The minimum checked above
    // keeps this start within the buffer.
    BundleCursor headerCursor(header.data() + kFirstHeaderRead, header.data() + header.size());
    uint32_t completeSize = 0;
    uint32_t directorySize = 0;
    // Each level entry takes 8 bytes, so a count of 2 skips 16. The product is formed in 64 bits,
    // and one larger than the header becomes SIZE_MAX, which Skip refuses; cast directly, it could
    // wrap where size_t has 32 bits.
    if (!headerCursor.Skip(uint64_t(levelCount) * 8 > headerSize ? SIZE_MAX
                                                                 : size_t(levelCount) * 8) ||
        !headerCursor.ReadU32(completeSize) || !headerCursor.ReadU32(directorySize))
        return nullptr;
    // The complete size counts from `offset`, and the file may go on after the bundle, so only a
    // shorter file is an error.
    if (length < int64_t(offset) + completeSize) {
        LogBundleError("Error while reading asset bundle file '%s'. File is too small!", path);
        return nullptr;
    }
    // The directory must lie inside the bundle.
    if (uint64_t(headerSize) + directorySize > completeSize) {
        LogBundleError("Failed to parsed asset bundle header in file '%s'", path);
        return nullptr;
    }
    std::vector<uint8_t> directory(directorySize);
    // An empty directory needs no read. It is refused further on, because the parser finds no
    // count in it.
    if (directorySize != 0 &&
        file.Read(int64_t(offset) + headerSize, directory.data(), directorySize) != directorySize) {
        LogBundleError("Error while reading asset bundle header in file '%s'!", path);
        return nullptr;
    }
    // The manager opens the path itself later on, so this handle is given up first.
    file.Close();

    auto records = std::make_unique<std::vector<AssetBundleFileRecord>>();
    if (!ParseAssetBundleDirectory(*records, directory.data(), directory.data() + directory.size(),
                                   headerSize)) {
        LogBundleError("Failed to parsed asset bundle header in file '%s'", path);
        return nullptr;
    }
    // The first record names the main file, in which the bundle object is looked up. The empty
    // test must come first, as front() needs an element.
    if (records->empty() || !IsAssetBundleMainFileName(records->front().name)) {
        LogBundleError("The file at path '%s' is not a valid asset bundle.", path);
        return nullptr;
    }
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr)
        return nullptr;
    {
        // One lock spans the check and the registration, so that no other user of the lock can
        // load a file of the same name in between.
        PersistentLock lock(*persistent);
        // All names are checked before any file is opened, so this failure has nothing to undo.
        for (const AssetBundleFileRecord& record : *records) {
            if (persistent->IsFileLoaded(record.name)) {
                lock.Release();
                LogBundleError("The asset bundle '%s' can't be loaded because another asset "
                               "bundle with the same files are already loaded.",
                               path);
                return nullptr;
            }
        }
        for (size_t i = 0; i < records->size(); ++i) {
            const AssetBundleFileRecord& record = (*records)[i];
            // Turns the offset within the bundle into one within the file: a bundle at 1024 with a
            // record at 160 starts reading at 1184. The sum is formed in 64 bits because the call
            // takes only 32.
            const uint64_t start = uint64_t(offset) + record.offset;
            if (start > UINT32_MAX || !persistent->LoadStreamFromBundleFile(
                                          record.name, path, 0, static_cast<uint32_t>(start))) {
                // Files opened before the failing one are closed, so a later try can open them.
                for (size_t j = 0; j < i; ++j) {
                    persistent->UnloadStream((*records)[j].name);
                    persistent->RemoveFileMappings((*records)[j].name);
                }
                lock.Release();
                LogBundleError("The asset bundle '%s' can't be loaded because it was not built "
                               "with the right version or build target.",
                               path);
                return nullptr;
            }
        }
    }
    // This copy keeps the name valid even if the call frees the records, which it owns from here
    // on.
    const std::string mainFile = records->front().name;
    return CreateOrFindAssetBundle(path, mainFile, records.release());
}

// The caller keeps its own reference to `stream`; the bundle takes a separate one. `name` serves
// only for messages.
AssetBundle* LoadAssetBundleFromMemory(WebStreamData* stream, const std::string& name) {
    if (stream == nullptr || stream->GetReader() == nullptr)
        return nullptr;
    const FileStream& reader = *stream->GetReader();
    const std::vector<FileStreamEntry> entries = reader.GetEntries();
    // Loading the same stream again returns the bundle it already produced. The stream remembers
    // an ID and not a pointer, so a bundle destroyed meanwhile is simply not found, and the class
    // test covers an ID that now names something else.
    if (!entries.empty() && stream->m_BundleInstanceID != 0) {
        Object* existing = FindObjectByInstanceIDNoLock(stream->m_BundleInstanceID);
        if (existing != nullptr && existing->IsDerivedFrom(AssetBundle::kClassID))
            return static_cast<AssetBundle*>(existing);
    }
    // The "BuildPlayer-" prefix may also stand on the second entry, while the other two count only
    // on the first. The size test guards entries[1].
    const bool valid =
        !entries.empty() &&
        (StartsWith(entries[0].name, "BuildPlayer-") ||
         (entries.size() >= 2 && StartsWith(entries[1].name, "BuildPlayer-")) ||
         StartsWith(entries[0].name, "CustomAssetBundle") || StartsWith(entries[0].name, "CAB"));
    // Only readers that keep the content in memory have blocks to open files from.
    if (!valid || entries[0].blocks == nullptr) {
        ONDRA_ERROR("The ondra3d file is not a valid asset bundle.");
        return nullptr;
    }
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr)
        return nullptr;
    {
        PersistentLock lock(*persistent);
        for (const FileStreamEntry& entry : entries) {
            if (persistent->IsFileLoaded(entry.name)) {
                lock.Release();
                LogBundleError("The asset bundle '%s' can't be loaded because another asset "
                               "bundle with the same files are already loaded",
                               name);
                return nullptr;
            }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const FileStreamEntry& entry = entries[i];
            // Only the first entry's blocks were checked above, so each further one is tested
            // before use.
            if (entry.blocks == nullptr ||
                !persistent->LoadMemoryStream(entry.name, entry.blocks->blocks, entry.start,
                                              entry.end)) {
                // Files opened before the failing one are closed, so a later try can open them.
                for (size_t j = 0; j < i; ++j) {
                    persistent->UnloadStream(entries[j].name);
                    persistent->RemoveFileMappings(entries[j].name);
                }
                lock.Release();
                LogBundleError("The asset bundle '%s' can't be loaded because it was not built "
                               "with the right version or build target.",
                               name);
                return nullptr;
            }
        }
    }
    // No records are passed: Unload takes the file names from the stream's reader.
    return CreateOrFindAssetBundle(name, entries[0].name, nullptr, stream);
}

// Takes ownership of `records` in every case, failure included, and retains `stream` for the
// bundle. Either may be null. The files must already be registered with the PersistentManager, as
// the bundle object is looked up in `mainFile`.
AssetBundle* CreateOrFindAssetBundle(const std::string& name, const std::string& mainFile,
                                     std::vector<AssetBundleFileRecord>* records,
                                     WebStreamData* stream) {
    PersistentManager* persistent = GetPersistentManager();
    Object* found = nullptr;
    if (persistent != nullptr) {
        // The bundle object is looked for under local ID 1, then 2; the first one of the right
        // class ends the search.
        for (int32_t pathID : {1, 2}) {
            if (persistent->GetClassIDOfObjectInFile(mainFile, pathID) == AssetBundle::kClassID) {
                found =
                    ResolveInstanceID(persistent->InstanceIDFromPathAndLocalID(mainFile, pathID));
                break;
            }
        }
    }
    AssetBundle* bundle = nullptr;
    if (found != nullptr && found->IsDerivedFrom(AssetBundle::kClassID)) {
        bundle = static_cast<AssetBundle*>(found);
    } else {
        bundle = CreateObjectOfClass<AssetBundle>(AssetBundle::kClassID);
        if (bundle == nullptr) {
            delete records;
            return nullptr;
        }
        if (bundle->GetInstanceID() == 0)
            AssignInstanceID(bundle);
        bundle->Reset();
        bundle->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
        // The check below refuses 0, so a bundle made here because the main file held none never
        // reaches the caller. It exists so that Unload has an object through which to close the
        // files.
        bundle->m_RuntimeCompatibility = 0;
    }
    // A bundle that was found may still hold records from before; they are freed and replaced,
    // also when the new ones are null.
    delete bundle->m_FileRecords;
    bundle->m_FileRecords = records;
    if (stream != nullptr) {
        // Retained before the old reference is released: if both are the same stream, the other
        // order could free it in between.
        stream->Retain();
        if (bundle->m_StreamData != nullptr)
            bundle->m_StreamData->Release();
        bundle->m_StreamData = stream;
        stream->m_BundleInstanceID = bundle->GetInstanceID();
    }
    std::string error;
    if (!CheckAssetBundleCompatibility(*bundle, name, error)) {
        ONDRA_ERROR(error);
        // Unload returns early when a bundle has no source of file names and would leave the
        // object alive, so such a bundle is destroyed directly. Otherwise Unload(true) removes the
        // bundle, its loaded objects and its open files.
        if (bundle->m_FileRecords == nullptr && bundle->m_CachedFiles == nullptr &&
            bundle->m_StreamData == nullptr)
            DestroySingleObject(bundle);
        else
            bundle->Unload(true);
        return nullptr;
    }
    return bundle;
}

// Checks scripts, then engine classes, then the runtime value, and stops after the first group
// that fails. Within a group each mismatch is logged before the function returns, so one attempt
// shows them all. `error` is filled only when the result is false.
bool CheckAssetBundleCompatibility(AssetBundle& bundle, const std::string& name,
                                   std::string& error) {
    error.clear();
    bool mismatch = false;
    AssetBundleScripting& scripting = AssetBundleScriptingSlot().Get();
    for (const AssetBundleScriptInfo& info : bundle.m_ScriptCompatibility) {
        uint32_t supported = 0;
        // A script that is not found has no hash to compare with and does not count as a mismatch.
        if (!scripting.FindScriptPropertiesHash(info.className, info.nameSpace, info.assemblyName,
                                                supported))
            continue;
        if (supported != info.hash) {
            ONDRA_WARNING(FormatString("AssetBundle loading failed because the %s script "
                                       "serialization hash does not match. Supported: %08x, "
                                       "loading: %08x\n",
                                       FullScriptName(info).c_str(), supported, info.hash));
            mismatch = true;
        }
    }
    if (mismatch) {
        error = FormatString("The asset bundle '%s' could not be loaded because it references "
                             "scripts that are not compatible with the currently loaded ones. "
                             "Rebuild the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }
    BuildSettings* settings = GetBuildSettingsPtr();
    for (const AssetBundleClassInfo& info : bundle.m_ClassCompatibility) {
        const uint32_t supported =
            settings != nullptr ? settings->GetRuntimeClassHash(info.first) : 0;
        // A supported hash of 0 means there is nothing to compare, either because no build
        // settings exist or because they give 0 for the class, so the class passes.
        if (supported != 0 && supported != info.second) {
            ONDRA_WARNING(FormatString("AssetBundle loading failed because the %s class "
                                       "serialization hash does not match. Supported: %08x, "
                                       "loading: %08x\n",
                                       GetClassName(info.first).c_str(), supported, info.second));
            mismatch = true;
        }
    }
    if (mismatch) {
        error = FormatString("The asset bundle '%s' could not be loaded because it contains "
                             "run-time classes of incompatible version. Rebuild the AssetBundle "
                             "to fix this error.",
                             name.c_str());
        return false;
    }
    if (bundle.m_RuntimeCompatibility == 0) {
        error = FormatString("The asset bundle '%s' could not be loaded because it is not "
                             "compatible with this newer version of the Ondra runtime. Rebuild "
                             "the AssetBundle to fix this error.",
                             name.c_str());
        return false;
    }
    return true;
}
