#pragma once
// The script float arrays the audio manager keeps for script callbacks: one of 4096 floats for
// the script clips' PCM reads and one of the kit's block length times its larger channel count
// for the script filters. A call for another length gets a fresh array of its own. The arrays
// are made on first use and touched only inside the kit's mixing, whose lock serialises the
// callbacks.
#include "ferrox/runtime/Class.h"

#include <cstddef>

class AudioScriptBufferPool {
public:
    static constexpr std::size_t kPCMLength = 4096;
    explicit AudioScriptBufferPool(std::size_t filterLength) : m_FilterLength(filterLength) {}
    AudioScriptBufferPool(const AudioScriptBufferPool&) = delete;
    AudioScriptBufferPool& operator=(const AudioScriptBufferPool&) = delete;

    std::size_t PCMLength() const { return kPCMLength; }
    std::size_t FilterLength() const { return m_FilterLength; }
    // A script float array of `n` elements: the kept one when `n` is the pool's length, else a
    // new one; null while the script run time has no float class.
    ferrox::ObjectRef GetPCMArray(std::size_t n) { return Get(m_PCMArray, kPCMLength, n); }
    ferrox::ObjectRef GetFilterArray(std::size_t n) {
        return Get(m_FilterArray, m_FilterLength, n);
    }

private:
    static ferrox::ObjectRef Get(ferrox::ObjectRef& kept, std::size_t keptLength, std::size_t n);

    std::size_t m_FilterLength;
    ferrox::ObjectRef m_PCMArray;
    ferrox::ObjectRef m_FilterArray;
};

// The name the audio manager's accessors (GetScriptBufferManager) use for the pool.
using ScriptBufferManager = AudioScriptBufferPool;
