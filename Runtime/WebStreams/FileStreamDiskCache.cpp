/*
 * Writes web stream content to the on-disk cache, one file per directory entry, instead of keeping
 * it in memory. Both readers treat the start of the content alike: they read the directory,
 * reserve cache room and check the entries, then hand each piece to their DiskCacheWriter with its
 * content offset. The writer collects the files in a locked temporary folder, and Finish renames
 * that folder to its final place, so a partly written download never appears there. Failures are
 * reported through the reader's SetError, which stops further writing and makes Finish return
 * early.
 */
#include "WebStreams/FileStreamDiskCache.h"

#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Core/Log/LogMessage.h"
#include "Core/Log/StringUtilities.h"
#include "WebStreams/BundleCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <set>

namespace {

constexpr const char* kNoSpaceError = "Not enough space in cache to write file.";
constexpr const char* kWriteError = "Couldn't write to cache file!";
constexpr const char* kHeaderError = "Couldn't write cache header file.";
constexpr const char* kRemoveError = "Couldn't remove existing cached file.";
constexpr const char* kMoveError = "Couldn't move cache data into place.";
constexpr const char* kDirectoryError = "Invalid Ondra Web File (Can't read Directory).";
constexpr size_t kDiskCacheSliceSize = 0x40000;

// Copies the list under its lock, so that the slow file work afterwards does not hold the entries
// mutex and block another thread calling GetEntries.
std::vector<FileStreamEntry> EntriesOf(const std::vector<FileStreamEntry>& entries,
                                       std::recursive_mutex& mutex) {
    std::lock_guard<std::recursive_mutex> lock(mutex);
    return entries;
}

} // namespace

// --- DiskCacheWriter ---

DiskCacheWriter::DiskCacheWriter(const std::string& url, int32_t version)
    : m_URL(url), m_Version(version) {
    GetCachingManager();
    m_TempFolder = CreateTempCacheFolder();
    if (m_TempFolder.empty())
        return;
    const std::string lock = MakeAbsolutePath(AppendPathName(m_TempFolder, "__lock"));
    // The lock lasts as long as this descriptor is open; O_CLOEXEC keeps a program started from
    // this process from inheriting it. The constructor reports no failure itself: Reserve later
    // refuses an empty folder name or a descriptor of -1.
    m_LockDescriptor = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (m_LockDescriptor >= 0 && ::flock(m_LockDescriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_LockDescriptor);
        m_LockDescriptor = -1;
    }
}

// Removes the temporary folder of a download that was not published. Finish clears m_TempFolder
// after its rename, so a published folder is left alone.
DiskCacheWriter::~DiskCacheWriter() {
    CloseDataFile();
    ReleaseLock();
    if (!m_TempFolder.empty() && IsDirectory(m_TempFolder))
        DeleteFileOrDirectory(m_TempFolder);
}

void DiskCacheWriter::CloseDataFile() {
    if (m_DataFile.IsOpen())
        m_DataFile.Close();
    m_CurrentFile.clear();
}

void DiskCacheWriter::ReleaseLock() {
    if (m_LockDescriptor >= 0) {
        ::close(m_LockDescriptor);
        m_LockDescriptor = -1;
    }
}

bool DiskCacheWriter::Reserve(uint64_t size, FileStream& reader) {
    // Without its folder and lock the download cannot be cached at all.
    if (m_TempFolder.empty() || m_LockDescriptor < 0) {
        reader.SetError(kWriteError);
        return false;
    }
    if (!GetCachingManager().GetCache().MakeRoom(size)) {
        reader.SetError(kNoSpaceError);
        return false;
    }
    return true;
}

// Each name becomes a file name in the temporary folder, so it must be valid and unique before a
// file is opened. Ranges must be in order, not overlap and lie within the content: 100-300
// followed by 300-500 passes, 250-500 after 100-300 fails. Empty entries are allowed.
bool DiskCacheWriter::CheckEntries(const std::vector<FileStreamEntry>& entries,
                                   uint64_t contentSize, FileStream& reader) {
    std::set<std::string> names;
    uint64_t previousEnd = 0;
    for (const FileStreamEntry& entry : entries) {
        const bool valid = IsValidCachedFileName(entry.name) && names.insert(entry.name).second &&
                           entry.start <= entry.end && entry.start >= previousEnd &&
                           entry.end <= contentSize;
        if (!valid) {
            reader.SetError(kDirectoryError);
            return false;
        }
        previousEnd = entry.end;
    }
    return true;
}

// Takes a piece from offset 1000 to 1500 with files at 1200-1400 and 1400-2000. The first file
// gets 200 bytes from piece offset 200 and is closed; the second gets the last 100 bytes and stays
// open, and the next piece continues it at file offset 100.
void DiskCacheWriter::WritePiece(const std::vector<FileStreamEntry>& entries, uint64_t offset,
                                 const uint8_t* data, size_t length, FileStream& reader) {
    const uint64_t pieceEnd = offset + length;
    // Entries are in content order without overlaps (CheckEntries), so one pass writes every
    // file the piece touches, each opened once and closed when complete.
    for (const FileStreamEntry& entry : entries) {
        // The >= also lets in an empty entry that starts exactly where the piece ends, so its file
        // is created with a count of 0. The test also keeps the subtractions below from wrapping.
        if (!(pieceEnd >= entry.start && offset < entry.end))
            continue;
        if (m_CurrentFile != entry.name) {
            CloseDataFile();
            if (!m_DataFile.Open(AppendPathName(m_TempFolder, entry.name), kFileWrite,
                                 kFileOpenSilent)) {
                reader.SetError(kWriteError);
                return;
            }
            m_CurrentFile = entry.name;
        }
        const uint64_t fileOffset = offset > entry.start ? offset - entry.start : 0;
        const uint64_t pieceOffset = entry.start > offset ? entry.start - offset : 0;
        const uint64_t fileSize = uint64_t(entry.end) - entry.start;
        const uint64_t count = std::min<uint64_t>(length - pieceOffset, fileSize - fileOffset);
        if (count > 0 && !m_DataFile.WriteAt(static_cast<int64_t>(fileOffset), data + pieceOffset,
                                             static_cast<size_t>(count))) {
            CloseDataFile();
            reader.SetError(kWriteError);
            return;
        }
        m_BytesWritten += static_cast<int64_t>(count);
        // A failed close counts as a write error, so a file is not taken as complete before it has
        // closed successfully.
        if (fileOffset + count == fileSize) {
            if (!m_DataFile.Close()) {
                m_CurrentFile.clear();
                reader.SetError(kWriteError);
                return;
            }
            m_CurrentFile.clear();
        }
    }
}

// Publishes the temporary folder. Files and the info file are completed inside it first, so the
// final rename brings everything into place together. An early return leaves the folder for the
// destructor to delete.
void DiskCacheWriter::Finish(const std::vector<FileStreamEntry>& entries, FileStream& reader) {
    if (!reader.GetError().empty())
        return;
    CloseDataFile();
    BundleCache& cache = GetCachingManager().GetCache();
    std::vector<std::string> names;
    for (const FileStreamEntry& entry : entries) {
        names.push_back(entry.name);
        // An empty file that no piece reached still belongs to the folder.
        const std::string path = AppendPathName(m_TempFolder, entry.name);
        if (!IsFile(path) && !WriteBytesToFile(nullptr, 0, path)) {
            reader.SetError(kWriteError);
            return;
        }
    }
    if (cache.GetPath(std::string(), true).empty()) {
        reader.SetError(kMoveError);
        return;
    }
    const int64_t infoLength = WriteBundleInfoFileNow(m_TempFolder, names);
    if (infoLength == 0) {
        reader.SetError(kHeaderError);
        return;
    }
    m_BytesWritten += infoLength;
    const std::string finalFolder = cache.GetPath(BundleCache::GetFolderName(m_URL, m_Version));
    if (finalFolder.empty()) {
        reader.SetError(kMoveError);
        return;
    }
    // An older copy is moved aside first and deleted only once the new one is in place.
    std::string aside;
    if (IsDirectory(finalFolder)) {
        uint8_t uuid[16];
        GenerateUUIDBytes(uuid);
        // Placed beside the temporary folder under a fresh UUID, so the old copy can be restored
        // if the final rename fails.
        aside = AppendPathName(DeleteLastPathNameComponent(m_TempFolder), UUIDToString(uuid));
        if (!RenameFile(MakeAbsolutePath(finalFolder), MakeAbsolutePath(aside))) {
            reader.SetError(kRemoveError);
            return;
        }
        cache.ForgetFolder(finalFolder);
    }
    // The lock file is removed before the rename, or it would end up in the published folder.
    ReleaseLock();
    DeleteFileOrDirectory(AppendPathName(m_TempFolder, "__lock"));
    if (!RenameFile(MakeAbsolutePath(m_TempFolder), MakeAbsolutePath(finalFolder))) {
        // Puts the older copy back and registers it again with its measured size, since
        // ForgetFolder has already dropped it from the cache's records.
        if (!aside.empty() && RenameFile(MakeAbsolutePath(aside), MakeAbsolutePath(finalFolder)))
            cache.AddCachedFolder(finalFolder, GetFolderSize(finalFolder));
        reader.SetError(kMoveError);
        return;
    }
    m_TempFolder.clear();
    if (!aside.empty())
        DeleteFileOrDirectory(aside);
    for (const std::string& name : names)
        MarkCacheExcludedFromBackup(AppendPathName(finalFolder, name));
    PrintConsole("%s cached to %s\n", RedactUrlUserInfo(m_URL).c_str(), finalFolder.c_str());
    cache.AddCachedFolder(finalFolder, m_BytesWritten);
}

// Deletes the published copy for this URL and version, if there is one. The temporary folder stays
// until the writer is destroyed.
void DiskCacheWriter::Abort(FileStream& reader) {
    CloseDataFile();
    BundleCache& cache = GetCachingManager().GetCache();
    const std::string finalFolder = cache.GetPath(BundleCache::GetFolderName(m_URL, m_Version));
    if (!finalFolder.empty() && IsDirectory(finalFolder)) {
        if (!DeleteFileOrDirectory(finalFolder))
            reader.SetError(kRemoveError);
        else
            cache.ForgetFolder(finalFolder);
    }
}

// --- CompressedFileStreamDiskCache ---

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& url,
                                                             int32_t version)
    : m_Writer(url, version) {}

CompressedFileStreamDiskCache::~CompressedFileStreamDiskCache() = default;

// Lists entries at once, without waiting for their bytes, because WritePiece needs the ranges
// before the data arrives. The null blocks pointer marks content that is not in memory.
void CompressedFileStreamDiskCache::AddEntry(const std::string& name, uint32_t start,
                                             uint32_t end) {
    m_Entries.push_back(FileStreamEntry{name, end, nullptr, start});
}

// A processed size of 0 identifies the first output, as Decompress raises it only after this
// returns without an error. The directory is read just this once, so it must be complete in that
// first output.
void CompressedFileStreamDiskCache::ConsumeDecompressed(size_t length) {
    const uint32_t processed = GetProcessedSize();
    if (processed == 0) {
        if (!m_Writer.Reserve(m_TotalSize, *this))
            return;
        ReadDirectory(OutputBuffer(), length);
        if (!GetError().empty() ||
            !m_Writer.CheckEntries(EntriesOf(m_Entries, m_EntriesMutex), m_TotalSize, *this))
            return;
    }
    const size_t count = std::min<size_t>(length, m_TotalSize - processed);
    m_Writer.WritePiece(EntriesOf(m_Entries, m_EntriesMutex), processed, OutputBuffer(), count,
                        *this);
}

// The decoder is freed even when the writer has reported an error.
void CompressedFileStreamDiskCache::Finish() {
    m_Writer.Finish(EntriesOf(m_Entries, m_EntriesMutex), *this);
    FreeDecoder();
}

void CompressedFileStreamDiskCache::Abort() {
    m_Writer.Abort(*this);
    FreeDecoder();
}

// --- UncompressedFileStreamDiskCache ---

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& url,
                                                                 int32_t version)
    : m_Writer(url, version) {}

UncompressedFileStreamDiskCache::~UncompressedFileStreamDiskCache() = default;

void UncompressedFileStreamDiskCache::AddEntry(const std::string& name, uint32_t start,
                                               uint32_t end) {
    m_Entries.push_back(FileStreamEntry{name, end, nullptr, start});
}

// With 300,000 bytes expected, a piece of 400,000 is split into slices of 262,144 and 137,856. The
// second writes only 37,856 bytes, but the processed size still reaches 400,000, and later pieces
// are ignored. The directory must be complete in the first slice.
void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t length) {
    if (GetProcessedSize() > m_ExpectedSize || length == 0 || !GetError().empty())
        return;
    while (length > 0) {
        const size_t slice = std::min(length, kDiskCacheSliceSize);
        if (!m_DirectoryRead) {
            if (!ReadDirectory(data, slice))
                return;
            if (!m_Writer.Reserve(m_ExpectedSize, *this) ||
                !m_Writer.CheckEntries(EntriesOf(m_Entries, m_EntriesMutex), m_ExpectedSize, *this))
                return;
            // Set only after the directory, the room and the entries have all been accepted, so
            // nothing is written before that.
            m_DirectoryRead = true;
        }
        const uint32_t processed = GetProcessedSize();
        // Bytes past the expected size are counted (the stream then ends with a length
        // error) but not written.
        const size_t inside =
            processed < m_ExpectedSize ? std::min<size_t>(slice, m_ExpectedSize - processed) : 0;
        m_Writer.WritePiece(EntriesOf(m_Entries, m_EntriesMutex), processed, data, inside, *this);
        if (!GetError().empty())
            return;
        const uint64_t after = uint64_t(processed) + slice;
        m_ProcessedSize.store(after > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(after),
                              std::memory_order_release);
        data += slice;
        length -= slice;
    }
}

void UncompressedFileStreamDiskCache::Finish() {
    m_Writer.Finish(EntriesOf(m_Entries, m_EntriesMutex), *this);
}

// Like the compressed reader's Abort, but with no decoder to free.
void UncompressedFileStreamDiskCache::Abort() {
    m_Writer.Abort(*this);
}
