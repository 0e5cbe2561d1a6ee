/*
 * Serves a file on disk as fixed-size blocks kept in a map, each in memory of its own or pointing
 * into one shared read-ahead window. An acquire looks in the map, then in the window, then reads
 * from disk, and locks the block until its release. Locked blocks are not evicted, so the map can
 * outgrow its limit while many are held, and releases trim it again.
 */
#include "Serialize/FileCacherRead.h"

#include "Core/Files/FileUtilities.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// One pread may return fewer bytes than asked, so the loop goes on where the last call stopped.
// End of file or an error ends it and the rest is zeroed: if 100 of 256 bytes arrive, the last 156
// are zeros.
void ReadFully(int file, uint8_t* out, size_t size, size_t position) {
    size_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(file, out + done, size - done, static_cast<off_t>(position + done));
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    if (done < size)
        std::memset(out + done, 0, size - done);
}
} // namespace

// The read-ahead window's size: a few hundred kilobytes, well inside a core's cache, and one
// system call for every few dozen blocks of the engine's size.
constexpr size_t kWindowBytes = 256 * 1024;

// The window must hold at least four blocks, so block sizes above 64 KB leave m_WindowBlocks at 0
// and read-ahead off; 8192-byte blocks give 32. A failed open is logged and leaves m_File at -1,
// which later reads test.
FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, size_t maxBlocks)
    : m_BlockSize(blockSize), m_MaxBlocks(maxBlocks), m_Path(MakeAbsolutePath(path)) {
    // Blocks in the window keep the 16-byte alignment of blocks of their own.
    if (blockSize != 0 && blockSize % 16 == 0 && kWindowBytes / blockSize >= 4)
        m_WindowBlocks = kWindowBytes / blockSize;
    struct stat info {};
    if (::stat(m_Path.c_str(), &info) == 0 && info.st_size > 0)
        m_FileSize = static_cast<size_t>(info.st_size);
    m_File = ::open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_File < 0)
        LogMessage(FormatString("Could not open file %s for read", m_Path.c_str()), 0, "", __LINE__,
                   kLogModeError);
}

FileCacherRead::~FileCacherRead() {
    // Windowed entries point into m_Window, which is freed once as a whole below.
    for (auto& entry : m_Blocks)
        if (!entry.second.inWindow)
            ::operator delete(entry.second.data, std::align_val_t(16));
    if (m_Window != nullptr)
        ::operator delete(m_Window, std::align_val_t(16));
    if (m_File >= 0)
        ::close(m_File);
}

// The last block may be short: in a 1000-byte file with 256-byte blocks, block 3 starts at 768 and
// has 232 bytes.
size_t FileCacherRead::BlockLength(size_t block) const {
    const size_t start = block * m_BlockSize;
    if (start >= m_FileSize)
        return 0;
    return std::min(m_BlockSize, m_FileSize - start);
}

uint8_t* FileCacherRead::EvictOne() {
    auto victim = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it) {
        // Ties go to the lower block index: the map iterates in index order.
        if (it->second.lockCount == 0 &&
            (victim == m_Blocks.end() || it->second.stamp < victim->second.stamp))
            victim = it;
    }
    if (victim == m_Blocks.end())
        return nullptr;
    // Null also comes back when the victim lay in the window, whose memory cannot be handed on by
    // the block; its entry is erased all the same.
    uint8_t* data = victim->second.inWindow ? nullptr : victim->second.data;
    if (victim->first == m_LastBlock) {
        m_LastBlock = SIZE_MAX;
        m_LastEntry = nullptr;
    }
    m_Blocks.erase(victim);
    return data;
}

FileCacherRead::CachedBlock* FileCacherRead::FindBlock(size_t block) {
    if (block == m_LastBlock)
        return m_LastEntry;
    auto found = m_Blocks.find(block);
    if (found == m_Blocks.end())
        return nullptr;
    m_LastBlock = block;
    m_LastEntry = &found->second;
    return m_LastEntry;
}

// The block must start inside the file, or m_FileSize - start would wrap around. A locked block in
// the window means that its pointers are still in use, so the buffer must not be overwritten.
bool FileCacherRead::RefillWindow(size_t block) {
    for (const auto& entry : m_Blocks)
        if (entry.second.inWindow && entry.second.lockCount > 0)
            return false;
    // The window's unlocked blocks go with its old contents.
    for (auto it = m_Blocks.begin(); it != m_Blocks.end();) {
        if (it->second.inWindow) {
            if (it->first == m_LastBlock) {
                m_LastBlock = SIZE_MAX;
                m_LastEntry = nullptr;
            }
            it = m_Blocks.erase(it);
        } else {
            ++it;
        }
    }
    if (m_Window == nullptr)
        m_Window = static_cast<uint8_t*>(
            ::operator new(m_WindowBlocks* m_BlockSize, std::align_val_t(16)));
    const size_t start = block * m_BlockSize;
    const size_t length = std::min(m_WindowBlocks * m_BlockSize, m_FileSize - start);
    ReadFully(m_File, m_Window, length, start);
    m_WindowFirst = block;
    // Rounded up so that a short last block counts: 20000 bytes in 8192-byte blocks make 3.
    m_WindowCount = (length + m_BlockSize - 1) / m_BlockSize;
    return true;
}

void FileCacherRead::AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) {
    CachedBlock* entry = FindBlock(block);
    if (entry == nullptr) {
        // Blocks answered from the window are misses here too, which keeps the run going. With 32
        // blocks to a window, a load reads block 0 alone, fills the window from block 1 and
        // refills it at block 33.
        const bool sequential = block == m_LastMiss + 1;
        m_LastMiss = block;
        const bool readable = m_File >= 0 && BlockLength(block) > 0;
        const bool inWindow =
            m_Window != nullptr && block >= m_WindowFirst && block - m_WindowFirst < m_WindowCount;
        if (readable && m_WindowBlocks != 0 && (inWindow || (sequential && RefillWindow(block)))) {
            // Room is made before the insert because the new entry, with stamp 0 and no lock yet,
            // would itself be the first victim.
            if (m_Blocks.size() >= m_MaxBlocks)
                ::operator delete(EvictOne(), std::align_val_t(16));
            CachedBlock windowed;
            windowed.data = m_Window + (block - m_WindowFirst) * m_BlockSize;
            windowed.inWindow = true;
            entry = &m_Blocks.emplace(block, windowed).first->second;
            m_LastBlock = block;
            m_LastEntry = entry;
        }
    }
    if (entry == nullptr) {
        // A block read through replaces the one used least recently, in its memory.
        uint8_t* reused = m_Blocks.size() >= m_MaxBlocks ? EvictOne() : nullptr;
        CachedBlock cached;
        cached.data =
            reused != nullptr
                ? reused
                : static_cast<uint8_t*>(::operator new(m_BlockSize, std::align_val_t(16)));
        const size_t length = BlockLength(block);
        if (length > 0 && m_File >= 0)
            ReadFully(m_File, cached.data, length, block * m_BlockSize);
        entry = &m_Blocks.emplace(block, cached).first->second;
        m_LastBlock = block;
        m_LastEntry = entry;
    }
    entry->stamp = ++m_UseCounter;
    entry->lockCount++;
    *begin = entry->data;
    *end = entry->data + BlockLength(block);
}

void FileCacherRead::ReleaseBlock(size_t block) {
    CachedBlock* entry = FindBlock(block);
    if (entry == nullptr)
        return;
    // The map is over its limit only after acquires that found every block locked. The entry
    // dropped is the one acquired longest ago, not necessarily this block.
    if (--entry->lockCount == 0 && m_Blocks.size() > m_MaxBlocks)
        ::operator delete(EvictOne(), std::align_val_t(16));
}

void FileCacherRead::ReadUncached(void* destination, size_t position, size_t size) {
    // Subtracting avoids an overflow of position + size. The destination is zeroed first and the
    // part inside the file read over it: 100 bytes from position 950 of a 1000-byte file give 50
    // bytes, then 50 zeros.
    if (position > m_FileSize || m_FileSize - position < size) {
        LogMessage("m_FileSize - position < size", 0, "", __LINE__, kLogModeOutOfMemory);
        std::memset(destination, 0, size);
        if (position >= m_FileSize)
            return;
        size = m_FileSize - position;
    }
    if (m_File >= 0)
        ReadFully(m_File, static_cast<uint8_t*>(destination), size, position);
    else
        std::memset(destination, 0, size);
}
