#pragma once
// Compiled programs of a pass: a `Program` holds the variants of one program slot, one
// `SubProgram` per keyword combination, and picks the variant that best matches the active
// keyword set (remembered per requested set).

#include "Core/Containers/DynamicArray.h"
#include "Core/Memory/LabelAllocator.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/ShaderKeywords.h"

#include <cstdint>
#include <memory>
#include <vector>

class GpuProgram;
class GpuProgramParameters;

namespace Glazework {

struct ParserSubProgram;

enum : int { kProgramFogModeCount = 4 };

// One compiled variant: the device-side GPU program, its parameter lists (one per fog mode,
// or one list shared by all four) and its vertex channel assignment.
class SubProgram {
public:
    // Makes the GPU program from `source` (errors appended to `errors`).
    SubProgram(const char* source, ShaderErrors& errors);
    // A variant made on the first ask for its GPU program or parameters, from its parsed form
    // (the parameters it names added as a built variant's are); until then its channels are
    // `channels`, those of a built variant with the same vertex text.
    SubProgram(std::unique_ptr<ParserSubProgram> parsed, const ChannelAssigns& channels);
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;
    ~SubProgram();

    GpuProgram* GetGpuProgram() const {
        Make();
        return m_GpuProgram;
    }
    GpuProgramParameters& GetParams(int fogMode) {
        Make();
        return *m_Params[fogMode & 3];
    }
    const GpuProgramParameters& GetParams(int fogMode) const {
        Make();
        return *m_Params[fogMode & 3];
    }
    bool HasSeparateParams() const {
        Make();
        return m_Params[0] != m_Params[1];
    }
    ChannelAssigns& GetChannels() { return m_Channels; }
    const ChannelAssigns& GetChannels() const { return m_Channels; }
    // Not made yet (its GPU program waits for its first use).
    bool IsDeferred() const { return m_Parsed != nullptr; }

private:
    void Make() const {
        if (m_Parsed != nullptr)
            MakeDeferred();
    }
    void MakeDeferred() const;
    void Create(const char* source, ShaderErrors& errors) const;

    mutable GpuProgramParameters* m_Params[kProgramFogModeCount] = {};
    mutable ChannelAssigns m_Channels;
    mutable GpuProgram* m_GpuProgram = nullptr;
    mutable std::unique_ptr<ParserSubProgram> m_Parsed;
};

// The variants of one program slot (1 vertex, 2 fragment, 3 geometry, 4 hull, 5 domain).
class Program : public ThreadSharedObject {
public:
    Program(int expectedVariants, int kind);
    ~Program() override;

    // Takes the variant: kept when its GPU program runs here (or on renderer 4), else
    // destroyed and the program marked. Null is ignored.
    void AddSubProgram(SubProgram* subProgram, const ShaderKeywordSet& keywords);
    // The best variant for the requested keywords: +1 per requested keyword it has, -16 per
    // keyword it has that is not requested; ties go to the earlier variant. Null only without
    // variants.
    SubProgram* FindSubProgram(const ShaderKeywordSet& requested, bool* outFallback = nullptr);
    // The union of the variants' source-channel masks; also computes UsesShadowKeywords.
    uint32_t ComputeChannels();
    bool IsUsable() const {
        return (m_HasVariants || m_GpuProgramID != -1) && !m_SomeVariantUnsupported;
    }
    // Fixed-function passes: channels that texture-coordinate generation needs.
    static void BindTexGenChannels(const SubProgram& subProgram, ChannelAssigns& channels,
                                   const PropertySheet& sheet);

    int GetKind() const { return m_Kind; }
    int GetGpuProgramID() const { return m_GpuProgramID; }
    void SetGpuProgramID(int id) { m_GpuProgramID = id; }
    bool HasVariants() const { return m_HasVariants; }
    bool HasUnsupportedVariant() const { return m_SomeVariantUnsupported; }
    bool UsesShadowKeywords() const { return m_UsesShadowKeywords; }
    int GetVariantCount() const { return int(m_SubPrograms.size()); }
    SubProgram* GetVariant(int i) const { return m_SubPrograms[size_t(i)]; }
    const ShaderKeywordSet& GetVariantKeywords(int i) const { return m_Keywords[size_t(i)]; }
    // Number of requests answered by scoring (not by the cache).
    int GetScoringCount() const { return m_ScoringCount; }

private:
    struct CacheEntry {
        uint64_t key;
        SubProgram* value;
        bool used;
    };
    SubProgram* ChooseVariant(const ShaderKeywordSet& requested) const;
    void CacheInsert(uint64_t key, SubProgram* value);
    void Place(uint64_t key, SubProgram* value);

    // The variants and their keyword sets count as dynamic arrays, the cache as a container.
    std::vector<SubProgram*, LabelAllocator<SubProgram*, kMemDynamicArray>> m_SubPrograms;
    std::vector<ShaderKeywordSet, LabelAllocator<ShaderKeywordSet, kMemDynamicArray>> m_Keywords;
    std::vector<CacheEntry, LabelAllocator<CacheEntry, kMemSTL>> m_Cache;
    size_t m_CacheCount = 0;
    int m_GpuProgramID = -1;
    int m_Kind = 0;
    bool m_HasVariants = false;
    bool m_SomeVariantUnsupported = false;
    bool m_UsesShadowKeywords = false;
    int m_ScoringCount = 0;
};

} // namespace Glazework
