// OndraEngine.AudioClip: the script handle of a sound asset and the two callbacks through which
// a clip made from script data gets its samples (the engine calls the two invoke methods by
// name from the audio kit's reading thread).
#pragma once

#include "engine-api/Objects/Object.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {

class AudioClip : public Object {
    FERROX_CLASS(AudioClip, Object)
public:
    // AudioClip/PCMReaderCallback: fills the array with samples.
    class PCMReaderCallback final
        : public ferrox::corlib::DelegateImpl<PCMReaderCallback, void, ferrox::ArrayRef<float>> {
        FERROX_CLASS(PCMReaderCallback, System::MulticastDelegate)
    public:
        PCMReaderCallback() = default;
    };
    // AudioClip/PCMSetPositionCallback: the sample position reading goes on from.
    class PCMSetPositionCallback final
        : public ferrox::corlib::DelegateImpl<PCMSetPositionCallback, void, std::int32_t> {
        FERROX_CLASS(PCMSetPositionCallback, System::MulticastDelegate)
    public:
        PCMSetPositionCallback() = default;
    };

#define ONDRA_AUDIOCLIP_FIELDS(F)                                                                  \
    F(ferrox::Ref<OndraEngine::AudioClip::PCMReaderCallback>, m_PCMReaderCallback,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<OndraEngine::AudioClip::PCMSetPositionCallback>, m_PCMSetPositionCallback,       \
      ferrox::kFieldPrivate)
    ONDRA_AUDIOCLIP_FIELDS(FERROX_DECLARE_FIELD)

    AudioClip() = default;

    // Called by the engine by name; nothing happens while the callback is unset.
    void InvokePCMReaderCallback_Internal(ferrox::ArrayRef<float> data);
    void InvokePCMSetPositionCallback_Internal(std::int32_t position);
};

} // namespace OndraEngine
