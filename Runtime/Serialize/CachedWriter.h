#pragma once
// Writes into blocks handed out by a block sink; small values are stored inline and only
// block switches go through Write.
#include <cstddef>
#include <cstdint>
#include <cstring>

class CacheWriterBase {
public:
    virtual ~CacheWriterBase() = default;
    virtual bool CompleteWriting(size_t finalSize) = 0;
    virtual void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) = 0;
    virtual void ReleaseBlock(size_t block) = 0;
    virtual size_t GetBlockSize() const = 0;
    virtual const char* GetDisplayPath() const = 0;
    virtual size_t GetLength() const = 0;
    // Sinks do not support it: logs and gives null.
    virtual void* GetAddressOfMemory();
};

class CachedWriter {
public:
    void InitWrite(CacheWriterBase& sink);
    void Write(const void* source, size_t size);
    void WriteDirect(const void* source, size_t size);
    void WriteByte(uint8_t value) {
        if (m_End - m_Current > 1)
            *m_Current++ = value;
        else
            Write(&value, 1);
    }
    template <class T> void WriteValue(const T& value) {
        if (m_End - m_Current > static_cast<ptrdiff_t>(sizeof(T))) {
            std::memcpy(m_Current, &value, sizeof(T));
            m_Current += sizeof(T);
        } else {
            Write(&value, sizeof(T));
        }
    }
    void Align() {
        while ((m_Current - m_Begin) % 4 != 0)
            WriteByte(0);
    }
    size_t GetPosition() const {
        return static_cast<size_t>(m_Current - m_Begin) + m_Block * m_BlockSize;
    }
    void SeekBlock(size_t position);
    // Releases the block and completes the sink at the position reached.
    bool CompleteWriting();

private:
    uint8_t* m_Current = nullptr;
    uint8_t* m_Begin = nullptr;
    uint8_t* m_End = nullptr;
    size_t m_Block = 0;
    size_t m_BlockSize = 0;
    bool m_Locked = false;
    CacheWriterBase* m_Sink = nullptr;
};
