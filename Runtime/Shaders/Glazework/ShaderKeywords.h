#pragma once
// Shader keywords: names that select among the compiled variants of a program. Every name
// gets a small index once (at most 64 per process, the 19 built-in ones first), and a set
// of active keywords is 64 bits of such indices. One process-wide set holds the keywords
// switched on globally; materials add theirs while one of their passes is applied.

#include <cstdint>
#include <string>

enum : int {
    kMaxShaderKeywords = 64,
    kBuiltinShaderKeywordCount = 19,
};

// 64 bits as two 32-bit words (indices 0-31 in the low word). Indices of 64 or more and
// negative ones touch no bit.
class ShaderKeywordSet {
public:
    void Enable(int index) {
        if (index >= 0 && index < 32)
            m_Bits[0] |= 1u << index;
        else if (index >= 32 && index < kMaxShaderKeywords)
            m_Bits[1] |= 1u << (index - 32);
    }
    void Disable(int index) {
        if (index >= 0 && index < 32)
            m_Bits[0] &= ~(1u << index);
        else if (index >= 32 && index < kMaxShaderKeywords)
            m_Bits[1] &= ~(1u << (index - 32));
    }
    bool IsEnabled(int index) const {
        if (index >= 0 && index < 32)
            return (m_Bits[0] >> index) & 1u;
        if (index >= 32 && index < kMaxShaderKeywords)
            return (m_Bits[1] >> (index - 32)) & 1u;
        return false;
    }
    void Reset() { m_Bits[0] = m_Bits[1] = 0; }
    bool IsEmpty() const { return (m_Bits[0] | m_Bits[1]) == 0; }
    // Union.
    ShaderKeywordSet& operator|=(const ShaderKeywordSet& other) {
        m_Bits[0] |= other.m_Bits[0];
        m_Bits[1] |= other.m_Bits[1];
        return *this;
    }
    // Intersection with the complement of `other`.
    void RemoveAll(const ShaderKeywordSet& other) {
        m_Bits[0] &= ~other.m_Bits[0];
        m_Bits[1] &= ~other.m_Bits[1];
    }
    ShaderKeywordSet Intersect(const ShaderKeywordSet& other) const {
        ShaderKeywordSet result;
        result.m_Bits[0] = m_Bits[0] & other.m_Bits[0];
        result.m_Bits[1] = m_Bits[1] & other.m_Bits[1];
        return result;
    }
    int Count() const { return __builtin_popcount(m_Bits[0]) + __builtin_popcount(m_Bits[1]); }
    uint64_t GetMask() const { return uint64_t(m_Bits[0]) | (uint64_t(m_Bits[1]) << 32); }
    void SetMask(uint64_t mask) {
        m_Bits[0] = uint32_t(mask);
        m_Bits[1] = uint32_t(mask >> 32);
    }
    uint32_t GetWord(int word) const { return m_Bits[word & 1]; }
    bool operator==(const ShaderKeywordSet& other) const { return GetMask() == other.GetMask(); }

private:
    uint32_t m_Bits[2] = {0, 0};
};

namespace ShaderKeywordMap {
// The index of a keyword, registering it when new (the built-ins first on first use).
// A name past the 64th gets 64, which no keyword set stores; a warning names it once.
int GetOrCreate(const std::string& name);
// The name of an index, or an empty string.
const std::string& GetName(int index);
// Number of names held.
int Count();
// Deletes the map; the next use creates it again, built-ins first.
void Cleanup();
} // namespace ShaderKeywordMap

// The process-wide set of globally enabled keywords.
ShaderKeywordSet& GlobalShaderKeywords();

// "Shader.EnableKeyword" / "Shader.DisableKeyword": register the name and switch its bit in
// the global set.
void EnableGlobalShaderKeyword(const std::string& name);
void DisableGlobalShaderKeyword(const std::string& name);
