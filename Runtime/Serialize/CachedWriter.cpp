/*
 * Writes a byte stream into a sink's blocks, holding one block at a time. InitWrite must come
 * first; Write and WriteDirect then advance through the blocks, and CompleteWriting hands the
 * final size to the sink.
 */
#include "Serialize/CachedWriter.h"

#include "Core/Log/LogMessage.h"

#include <algorithm>

void* CacheWriterBase::GetAddressOfMemory() {
    LogMessage("GetAddressOfMemory called on CacheWriterBase which does not support it", 0, "",
               __LINE__, kLogModeError);
    return nullptr;
}

void CachedWriter::InitWrite(CacheWriterBase& sink) {
    m_Sink = &sink;
    m_BlockSize = sink.GetBlockSize();
    m_Block = 0;
    sink.AcquireBlock(0, &m_Begin, &m_End);
    m_Locked = true;
    m_Current = m_Begin;
}

void CachedWriter::SeekBlock(size_t position) {
    const size_t block = position / m_BlockSize;
    // After CompleteWriting the same block number is no longer held and must be acquired again.
    if (block != m_Block || !m_Locked) {
        if (m_Locked)
            m_Sink->ReleaseBlock(m_Block);
        m_Sink->AcquireBlock(block, &m_Begin, &m_End);
        m_Block = block;
        m_Locked = true;
    }
    m_Current = m_Begin + (position - block * m_BlockSize);
}

void CachedWriter::Write(const void* source, size_t size) {
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const size_t position = GetPosition();
    const size_t first = std::min(size, static_cast<size_t>(m_End - m_Current));
    if (first != 0)
        std::memcpy(m_Current, in, first);
    // Seeking releases the block just filled, so its part is copied first. With blocks of 100, 30
    // bytes at 90 put 10 in block 0 and 20 at the start of block 1.
    SeekBlock(position + size);
    const size_t rest = size - first;
    if (rest != 0)
        std::memcpy(m_Begin, in + first, rest);
}

void CachedWriter::WriteDirect(const void* source, size_t size) {
    // A write that would exactly fill the block goes through Write, which moves on to the next
    // one.
    if (m_End - m_Current > static_cast<ptrdiff_t>(size)) {
        if (size != 0)
            std::memcpy(m_Current, source, size);
        m_Current += size;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (size > 0) {
        // Pieces of at most one block cross at most one boundary, which is all Write handles.
        const size_t piece = std::min(size, m_BlockSize);
        Write(in, piece);
        in += piece;
        size -= piece;
    }
}

bool CachedWriter::CompleteWriting() {
    const size_t position = GetPosition();
    if (m_Locked)
        m_Sink->ReleaseBlock(m_Block);
    m_Locked = false;
    return m_Sink->CompleteWriting(position);
}
