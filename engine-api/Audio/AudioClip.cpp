/*
 * Passes the engine's requests for samples and for a new read position on to the script delegates
 * held by the clip, and describes the clip and both delegate types to the run time.
 */
#include "engine-api/Audio/AudioClip.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

void AudioClip::InvokePCMReaderCallback_Internal(ferrox::ArrayRef<float> data) {
    // The local reference keeps the delegate alive during the call, even if the callback replaces
    // the field.
    if (ferrox::Ref<PCMReaderCallback> callback = m_PCMReaderCallback)
        callback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(std::int32_t position) {
    if (ferrox::Ref<PCMSetPositionCallback> callback = m_PCMSetPositionCallback)
        callback->Invoke(position);
}

FERROX_DESCRIBE(AudioClip::PCMReaderCallback) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(AudioClip::PCMSetPositionCallback) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(AudioClip) {
    ONDRA_AUDIOCLIP_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, InvokePCMReaderCallback_Internal);
    FERROX_METHOD(builder, InvokePCMSetPositionCallback_Internal);
}

} // namespace OndraEngine
