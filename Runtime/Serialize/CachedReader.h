#pragma once
// Reads a byte range of a block source through the one block it holds locked. Small values
// are copied inline; block crossings go through Read, bulk data through ReadDirect.
#include "Serialize/CacheReaderBase.h"
#include "Serialize/ResourceImage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class CachedReader {
public:
    CachedReader() = default;
    ~CachedReader();
    CachedReader(const CachedReader&) = delete;
    CachedReader& operator=(const CachedReader&) = delete;

    // Starts reading [start, start + size) of the source. A block still held from the range
    // before (see EndKeepingBlock) is kept when the new range starts in it; the source's
    // length is then the one taken with the block.
    void InitRead(CacheReaderBase& source, size_t start, size_t size) {
        const size_t blockStart = static_cast<size_t>(m_Block) * m_BlockSize;
        if (m_Source == &source && m_Block >= 0 && start >= blockStart &&
            start - blockStart < m_BlockSize && start <= m_SourceLength) [[likely]] {
            m_RangeStart = start;
            m_RangeEnd = start + size;
            m_PastEnd = false;
            // The first block ends no later than the range, so the inline path cannot run
            // past it.
            const size_t rangeEndInBlock = m_RangeEnd - blockStart;
            m_BlockEnd = static_cast<size_t>(m_LockedEnd - m_BlockBegin) > rangeEndInBlock
                             ? m_BlockBegin + rangeEndInBlock
                             : m_LockedEnd;
            m_Current = m_BlockBegin + (start - blockStart);
            return;
        }
        InitReadInOtherBlock(source, start, size);
    }
    void SeekBlock(size_t position);
    void Read(void* destination, size_t size);
    void ReadDirect(void* destination, size_t size) {
        if (m_BlockEnd - m_Current >= static_cast<ptrdiff_t>(size)) [[likely]] {
            CopyBytes(static_cast<uint8_t*>(destination), m_Current, size);
            m_Current += size;
            return;
        }
        ReadDirectAcrossBlocks(destination, size);
    }
    void Skip(size_t count);
    void Align() {
        const size_t offset = static_cast<size_t>(m_Current - m_BlockBegin);
        m_Current = m_BlockBegin + ((offset + 3) & ~size_t(3));
    }
    // Checks the position reached, releases the block and returns the position.
    size_t End();
    // As End, but the block stays held for the next range, which mostly starts in it: objects
    // read one after another from a file share a block. The destructor or the next InitRead
    // in another block releases it.
    size_t EndKeepingBlock() {
        const size_t position = GetPosition();
        if (m_PastEnd || position > m_RangeEnd || position > m_SourceLength ||
            position < m_RangeStart)
            CheckRange(position, 0);
        return position;
    }

    // Copies size bytes when all of them lie before the inline path's end (the held block and
    // the range); false, with nothing read, otherwise.
    bool ReadInBlock(void* destination, size_t size) {
        if (m_BlockEnd - m_Current < static_cast<ptrdiff_t>(size))
            return false;
        std::memcpy(destination, m_Current, size);
        m_Current += size;
        return true;
    }

    // The next size bytes in place when all of them lie before the inline path's end, and the
    // reader moved past them; null, with nothing read, otherwise.
    const uint8_t* TakeInBlock(size_t size) {
        if (m_BlockEnd - m_Current < static_cast<ptrdiff_t>(size))
            return nullptr;
        const uint8_t* at = m_Current;
        m_Current += size;
        return at;
    }

    template <class T> void ReadValue(T& value) {
        if (m_BlockEnd - m_Current >= static_cast<ptrdiff_t>(sizeof(T))) {
            std::memcpy(&value, m_Current, sizeof(T));
            m_Current += sizeof(T);
        } else {
            Read(&value, sizeof(T));
        }
    }
    void ReadByte(uint8_t* destination) { ReadValue(*destination); }

    size_t GetPosition() const {
        return static_cast<size_t>(m_Current - m_BlockBegin) +
               static_cast<size_t>(m_Block) * m_BlockSize;
    }
    // Bytes left before the end of the readable range (0 once past it).
    size_t GetRemainingBytes() const {
        if (m_PastEnd)
            return 0;
        const size_t position = GetPosition();
        const size_t limit = m_RangeEnd < m_SourceLength ? m_RangeEnd : m_SourceLength;
        return position < limit ? limit - position : 0;
    }
    // Bytes the inline path can still read: those of the held block before the range's end
    // (never more than GetRemainingBytes).
    size_t GetBytesInBlock() const {
        return m_BlockEnd > m_Current ? static_cast<size_t>(m_BlockEnd - m_Current) : 0;
    }
    bool IsPastEnd() const { return m_PastEnd; }
    // Marks the reader as past its end: later reads give zeros and nothing more is logged.
    void MarkPastEnd() { m_PastEnd = true; }
    // Range faults set the past-end flag without logging: the caller reports them itself.
    void SetQuietRangeFaults(bool quiet) { m_QuietRangeFaults = quiet; }
    CacheReaderBase* GetSource() const { return m_Source; }

    // The group belongs to the file being read, which outlives the reader.
    void SetResourceImageGroup(const ResourceImageGroup* group) { m_Group = group; }
    // Selects one of the group's slots as the active image, or none with -1.
    void SetActiveResourceImage(int slot) {
        if (slot < 0)
            m_ActiveImage = nullptr;
        else
            SelectResourceImage(slot);
    }
    bool HasActiveResourceImage() const { return m_ActiveImage != nullptr; }
    // Data of the active image at offset; null (and logged) when there is no active image or
    // the range lies outside it.
    const uint8_t* FetchResourceImageData(size_t offset, size_t size);
    void MakeStreamingInfo(uint32_t offset, uint32_t size, StreamingInfo& info) const;

private:
    // Names and short arrays are a few bytes to a few dozen: those are copied inline as two
    // overlapping words rather than through a call.
    static void CopyBytes(uint8_t* out, const uint8_t* in, size_t size) {
        if (size >= 8 && size <= 16) {
            uint64_t head = 0;
            uint64_t tail = 0;
            std::memcpy(&head, in, 8);
            std::memcpy(&tail, in + size - 8, 8);
            std::memcpy(out, &head, 8);
            std::memcpy(out + size - 8, &tail, 8);
        } else if (size >= 4 && size < 8) {
            uint32_t head = 0;
            uint32_t tail = 0;
            std::memcpy(&head, in, 4);
            std::memcpy(&tail, in + size - 4, 4);
            std::memcpy(out, &head, 4);
            std::memcpy(out + size - 4, &tail, 4);
        } else if (size != 0) {
            std::memcpy(out, in, size);
        }
    }
    void InitReadInOtherBlock(CacheReaderBase& source, size_t start, size_t size);
    void ReadDirectAcrossBlocks(void* destination, size_t size);
    void SelectResourceImage(int slot);
    // Range check; logs and sets the past-end flag on the first failure.
    bool CheckRange(size_t position, size_t size);
    void LockBlock(size_t block);
    void UnlockBlock();

    uint8_t* m_Current = nullptr;
    uint8_t* m_BlockBegin = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    // The held block's own end (m_BlockEnd may stop at the range's end).
    uint8_t* m_LockedEnd = nullptr;
    CacheReaderBase* m_Source = nullptr;
    long m_Block = -1;
    size_t m_BlockSize = 0;
    size_t m_RangeStart = 0;
    size_t m_RangeEnd = 0;
    // The source's length, taken once per range: the checks need no call into the source.
    size_t m_SourceLength = 0;
    bool m_PastEnd = false;
    bool m_QuietRangeFaults = false;
    ResourceImage* m_ActiveImage = nullptr;
    const ResourceImageGroup* m_Group = nullptr;
};
