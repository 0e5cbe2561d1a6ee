#pragma once
// A hand-written animator controller stream for tests: one state machine with one looping
// state that plays clip 0, parameters of three kinds, and layers synchronised to the first.
#include <cstdint>
#include <cstring>
#include <vector>

#include "Animation/Tendrix/ValueArrayConstant.h"

namespace animatortest {

inline constexpr uint32_t kStateName = 0x1001;
inline constexpr uint32_t kStatePath = 0x2002;
// The name hashes of "speed", "jump" and "grounded".
inline constexpr uint32_t kFloatParameter = 0x0f26fef6;
inline constexpr uint32_t kTriggerParameter = 0xa7b30616;
inline constexpr uint32_t kBoolParameter = 0xca19bc96;

// Little-endian stream pieces.
struct Bytes {
    std::vector<uint8_t> data;
    template <class T> Bytes& Put(T value) {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), p, p + sizeof value);
        return *this;
    }
    Bytes& U(uint32_t v) { return Put(v); }
    Bytes& F(float v) { return Put(v); }
    Bytes& B(bool v) { return Put<uint8_t>(v ? 1 : 0); }
    Bytes& Align() {
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    Bytes& Str(const char* text) {
        U(static_cast<uint32_t>(std::strlen(text)));
        data.insert(data.end(), text, text + std::strlen(text));
        return Align();
    }
};

// layers: the first plays the state machine's motion set 0; a second, when asked, is
// synchronised to it (motion set 1). One state (name, path), looping, playing clip 0 through a
// one-leaf blend tree; a float, a trigger and a bool parameter.
// `bodyMask` is each layer's human body mask (two words). `layerClips`, when given, names the
// clip that motion set l plays (its leaf's index offset); else every motion set plays clip 0.
inline Bytes ControllerStream(uint32_t layers, uint32_t bodyMask0 = 1, uint32_t bodyMask1 = 2,
                              const uint32_t* layerClips = nullptr) {
    Bytes b;
    b.Str("ctl").U(512);
    b.U(layers);
    for (uint32_t l = 0; l < layers; ++l) {
        b.U(0).U(l);                 // state machine, motion set
        b.U(bodyMask0).U(bodyMask1); // body mask
        b.U(0);                      // skeleton mask: none
        b.U(0).U(0).F(1.0f);         // binding, blending mode, default weight
        b.B(true).B(false).Align();  // IK pass, synced timing
    }
    b.U(1); // one state machine
    b.U(1); // one state
    b.U(0); // no transitions
    b.U(layers);
    for (uint32_t l = 0; l < layers; ++l)
        b.U(0); // blend tree index per motion set
    b.U(layers);
    for (uint32_t l = 0; l < layers; ++l)
        b.U(1).U(0x99).U(layerClips != nullptr ? layerClips[l] : 0); // leaf info per motion set
    b.U(1);                                                          // one blend tree
    b.U(1);                                                          // one node
    b.U(0).U(0xffffffffu).U(0xffffffffu).U(0);                       // 1D, no events, no children
    b.U(0);                                                          // 1D thresholds
    b.U(0).U(0).U(0).U(0).U(0);                                      // 2D arrays
    b.U(0x99).U(0).F(1.0f).F(0.0f).B(false).Align();
    b.U(kStateName).U(kStatePath).U(0x3003).F(1.0f).F(0.0f).B(false).B(true).B(false).Align();
    b.U(0);           // any-state transitions
    b.U(0).U(layers); // default state, motion sets
    // m_Values
    b.U(3);
    b.U(kFloatParameter).U(0).U(tendrix::kFloatType).U(0);
    b.U(kTriggerParameter).U(0).U(tendrix::kTriggerType).U(0);
    b.U(kBoolParameter).U(0).U(tendrix::kBoolType).U(1);
    // m_DefaultValues
    b.U(2).B(false).B(false).Align(); // bools
    b.U(0);                           // ints
    b.U(1).F(2.5f);                   // floats
    b.U(0).U(0).U(0);                 // positions, quaternions, scales
    b.U(0);                           // m_TOS
    b.U(0);                           // m_AnimationClips
    return b;
}

} // namespace animatortest
