/*
 * Reads a byte range of a block source by holding one block at a time and moving a pointer through
 * it. InitReadInOtherBlock sets the range and locks its first block; Read, Skip and SeekBlock then
 * work from absolute positions computed from that block. A failed range check sets m_PastEnd,
 * which lasts until the next range starts and makes Read fill its output with zeros. The resource
 * image functions work beside this and leave the reading position alone.
 */
#include "Serialize/CachedReader.h"

#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <string>

CachedReader::~CachedReader() {
    // EndKeepingBlock may have left a block held, so the source must still exist here.
    UnlockBlock();
}

void CachedReader::LockBlock(size_t block) {
    m_Source->AcquireBlock(block, &m_BlockBegin, &m_BlockEnd);
    // Callers may pull m_BlockEnd back to the range's end. The real end is kept so that InitRead
    // can extend it again for a later range in the same block.
    m_LockedEnd = m_BlockEnd;
    m_Block = static_cast<long>(block);
}

void CachedReader::UnlockBlock() {
    if (m_Source != nullptr && m_Block >= 0)
        m_Source->ReleaseBlock(static_cast<size_t>(m_Block));
    // The -1 marks that no block is held, so a second call releases nothing and InitRead cannot
    // reuse the old pointers.
    m_Block = -1;
}

void CachedReader::InitReadInOtherBlock(CacheReaderBase& source, size_t start, size_t size) {
    UnlockBlock();
    m_Source = &source;
    m_BlockSize = source.GetBlockSize();
    m_SourceLength = source.GetLength();
    m_RangeStart = start;
    m_RangeEnd = start + size;
    m_PastEnd = false;
    const size_t block = start / m_BlockSize;
    LockBlock(block);
    // The first block ends no later than the range, so the inline path cannot run past it.
    const size_t rangeEndInBlock = m_RangeEnd - block * m_BlockSize;
    // With blocks of 100 and a range from 250 to 280, block 2 is locked and its end is cut to 80
    // bytes after its begin.
    if (static_cast<size_t>(m_BlockEnd - m_BlockBegin) > rangeEndInBlock)
        m_BlockEnd = m_BlockBegin + rangeEndInBlock;
    m_Current = m_BlockBegin;
    SeekBlock(start);
}

// A size of 0 checks a position alone, and the range's end itself is accepted. Once m_PastEnd is
// set each check fails at once, so a damaged range is logged for its first fault only.
bool CachedReader::CheckRange(size_t position, size_t size) {
    if (m_PastEnd)
        return false;
    const size_t end = position + size;
    if (m_SourceLength >= end && m_RangeEnd >= end && position >= m_RangeStart) [[likely]]
        return true;
    if (m_QuietRangeFaults) {
        m_PastEnd = true;
        return false;
    }
    const char* path = m_Source->GetDisplayPath();
    static const char kMessage[] = "The file '%s' is corrupted! Remove it and launch ondra "
                                   "again!\n[Position out of bounds! %zu %s %zu]";
    bool ok = true;
    // The quick test used the length taken at the start of the range. The source is asked again
    // here, so one that has grown since can still pass.
    if (m_Source->GetLength() < end) {
        LogMessage(FormatString(kMessage, path, end, ">", m_Source->GetLength()), 0, "", __LINE__,
                   kLogModeFurtherError);
        ok = false;
    }
    if (m_RangeEnd < end) {
        LogMessage(FormatString(kMessage, path, end, ">", m_RangeEnd), 0, "", __LINE__,
                   kLogModeFurtherError);
        ok = false;
    }
    if (position < m_RangeStart) {
        LogMessage(FormatString(kMessage, path, end, "<", m_RangeStart), 0, "", __LINE__,
                   kLogModeFurtherError);
        ok = false;
    }
    if (!ok)
        m_PastEnd = true;
    return ok;
}

// On a failed check the pointer and the held block stay as they were. Seeking within the held
// block doesn't lock it again.
void CachedReader::SeekBlock(size_t position) {
    if (!CheckRange(position, 0))
        return;
    const size_t block = position / m_BlockSize;
    if (static_cast<long>(block) != m_Block) {
        UnlockBlock();
        LockBlock(block);
        // As the first block: the inline path stops at the range's end, so that no read runs
        // past it into the bytes that follow in the block.
        const size_t blockStart = block * m_BlockSize;
        if (m_RangeEnd >= blockStart &&
            static_cast<size_t>(m_BlockEnd - m_BlockBegin) > m_RangeEnd - blockStart)
            m_BlockEnd = m_BlockBegin + (m_RangeEnd - blockStart);
    }
    m_Current = m_BlockBegin + (position - block * m_BlockSize);
}

// Copies what the held block offers, then seeks to the next block until size bytes are done. With
// blocks of 16, reading 10 bytes at position 12 takes 4 from block 0 and 6 from block 1. On
// failure the whole output is zeroed, including pieces already copied.
void CachedReader::Read(void* destination, size_t size) {
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t position = GetPosition();
    if (!CheckRange(position, size)) {
        std::memset(out, 0, size);
        return;
    }
    SeekBlock(position);
    size_t done = 0;
    while (true) {
        // The pointer can lie beyond the end of a short block; the difference is then negative and
        // must not turn into a huge unsigned count.
        const size_t available =
            static_cast<size_t>(std::max<ptrdiff_t>(m_BlockEnd - m_Current, 0));
        const size_t piece = std::min(size - done, available);
        if (piece != 0)
            std::memcpy(out + done, m_Current, piece);
        done += piece;
        if (done == size) {
            m_Current += piece;
            return;
        }
        // The rest lies in the following block(s).
        SeekBlock(position + done);
        // A block with no bytes at this position would make the loop spin without progress, so it
        // counts as past the end.
        if (m_PastEnd || m_BlockEnd == m_Current) {
            std::memset(out, 0, size);
            m_PastEnd = true;
            return;
        }
    }
}

// Splits a large read into a head up to the next block boundary, whole blocks fetched past the
// cache, and a tail. With blocks of 100, 320 bytes at position 250 become a head of 50, two whole
// blocks from 300 and a tail of 70.
void CachedReader::ReadDirectAcrossBlocks(void* destination, size_t size) {
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t position = GetPosition();
    if (!CheckRange(position, size)) {
        std::memset(out, 0, size);
        return;
    }
    if (position % m_BlockSize != 0) {
        const size_t head = std::min(m_BlockSize - position % m_BlockSize, size);
        Read(out, head);
        out += head;
        position += head;
        size -= head;
    }
    const size_t reachable = std::min(m_SourceLength, position + size) - position;
    const size_t whole = reachable / m_BlockSize;
    if (whole > 0) {
        const size_t bytes = whole * m_BlockSize;
        m_Source->ReadUncached(out, position, bytes);
        out += bytes;
        position += bytes;
        size -= bytes;
        // The next access finds its block again from the absolute position.
        m_Current += bytes;
    }
    while (size > 0) {
        const size_t piece = std::min(size, m_BlockSize);
        Read(out, piece);
        out += piece;
        size -= piece;
    }
}

void CachedReader::Skip(size_t count) {
    const size_t target = GetPosition() + count;
    // Moving exactly to the block's end is allowed here, as GetPosition then already gives the
    // next position to read.
    if (m_BlockEnd - m_Current >= static_cast<ptrdiff_t>(count))
        m_Current += count;
    else
        SeekBlock(target);
}

size_t CachedReader::End() {
    // The position depends on m_Block and the block pointers, so it is taken before they are
    // reset.
    const size_t position = GetPosition();
    CheckRange(position, 0);
    UnlockBlock();
    m_Current = m_BlockBegin = m_BlockEnd = m_LockedEnd = nullptr;
    return position;
}

void CachedReader::SelectResourceImage(int slot) {
    // A missing group or a slot outside 0 to 2 selects no image. The group keeps ownership of the
    // image.
    m_ActiveImage = (m_Group != nullptr && slot >= 0 && slot < 3)
                        ? m_Group->images[static_cast<size_t>(slot)].get()
                        : nullptr;
}

// The result points into the image and is not a copy. The size is compared with what remains after
// offset, because offset + size could wrap: in an image of 100 bytes, 20 bytes at 90 are refused
// since only 10 remain.
const uint8_t* CachedReader::FetchResourceImageData(size_t offset, size_t size) {
    const std::string path = m_Source != nullptr ? m_Source->GetDisplayPath() : "";
    if (m_ActiveImage == nullptr || m_ActiveImage->GetData() == nullptr) {
        LogMessage(("Resource image for '" + path + "' couldn't be loaded!"), 0, "", __LINE__,
                   kLogModeError);
        return nullptr;
    }
    // Offsets come from the file: refuse any range outside the image.
    if (offset > m_ActiveImage->GetSize() || size > m_ActiveImage->GetSize() - offset) {
        LogMessage(FormatString("Resource image for '%s' is too small: %zu bytes at %zu requested, "
                                "image has %zu bytes.",
                                path.c_str(), size, offset, m_ActiveImage->GetSize()),
                   0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    return m_ActiveImage->GetData() + offset;
}

// Only describes where the data lies, without fetching it; the path is empty when no image is
// active.
void CachedReader::MakeStreamingInfo(uint32_t offset, uint32_t size, StreamingInfo& info) const {
    info.offset = offset;
    info.size = size;
    info.path = m_ActiveImage != nullptr ? m_ActiveImage->GetPath() : std::string();
}
