/*
 * Walks an object's fields to find its references, using the same Transfer calls as the streamed
 * transfers. Nested objects call back into this one, arrays are walked element by element, and
 * each reference ends in TransferPPtr, which asks the functor. Meta flags gather on a stack on the
 * way down, so the functor sees those of all enclosing fields.
 */
#pragma once
// Remap transfer: hands every object reference to a functor and, when asked, stores the
// answer back. Plain values are not visited.
#include "Serialize/GenerateIDFunctor.h"
#include "Serialize/SerializeTraits.h"
#include "Serialize/TransferFlags.h"

class RemapPPtrTransfer {
public:
    RemapPPtrTransfer(uint32_t flags, bool remapReadReferences)
        : m_Flags(flags), m_RemapReadReferences(remapReadReferences) {
        m_MetaFlags.reserve(4);
        // The bottom entry of 0 lets PushMetaFlag and GetMetaFlags read the top without checking
        // for an empty stack.
        m_MetaFlags.push_back(0);
    }

    uint32_t GetFlags() const { return m_Flags; }
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    // Must be set before the first reference is visited, as TransferPPtr calls it without a null
    // check.
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    // Whether the functor's answers are stored (remapping) or only observed (collecting).
    bool RemapsReadReferences() const { return m_RemapReadReferences; }

    // Flags add up with depth: 2 pushed inside 1 gives 3, and the pop restores 1. Each push needs
    // its pop.
    void PushMetaFlag(uint32_t flags) { m_MetaFlags.push_back(flags | m_MetaFlags.back()); }
    void PopMetaFlag() { m_MetaFlags.pop_back(); }
    uint32_t GetMetaFlags() const { return m_MetaFlags.back(); }
    size_t GetMetaFlagDepth() const { return m_MetaFlags.size(); }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0) {
        if constexpr (kIsBasicValue<T> || std::is_same_v<T, std::string>) {
            return;
        } else if constexpr (kIsArrayField<T>) {
            using Element = ArrayFieldElement<T>;
            // Arrays of numbers, enums or strings hold no references, so their elements are not
            // even looped over.
            if constexpr (!kIsBasicValue<Element> && !std::is_same_v<Element, std::string>) {
                if (metaFlags != 0)
                    PushMetaFlag(metaFlags);
                // Elements pass no flags of their own and inherit the array's from the stack.
                for (Element& element : data)
                    Transfer(element, "data");
                if (metaFlags != 0)
                    PopMetaFlag();
            }
        } else {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            data.Transfer(*this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    void Align() {}
    void TransferTypeless(int32_t*, const char*, uint32_t = 0) {}
    void TransferTypelessData(int32_t, const void*, uint32_t = 0) {}
    // The flags argument is ignored; the functor gets the stack's top instead. It is called even
    // when its answer is not stored.
    void TransferPPtr(int32_t& instanceID, const char*, const char*, uint32_t) {
        const int32_t answer = m_Functor->GenerateInstanceID(instanceID, GetMetaFlags());
        if (m_RemapReadReferences)
            instanceID = answer;
    }

private:
    uint32_t m_Flags;
    GenerateIDFunctor* m_Functor = nullptr;
    std::vector<uint32_t> m_MetaFlags;
    bool m_RemapReadReferences;
};
