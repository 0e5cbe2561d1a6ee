/*
 * Starts the clip indexes at -1 (unbound) and, after a read, clears those that name no curve, so
 * later code has only -1 to test for.
 */
#include "Animation/Tendrix/ClipMuscleConstant.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"

namespace tendrix {
namespace animation {

ClipMuscleConstant::ClipMuscleConstant() {
    for (int32_t& index : m_IndexArray)
        index = -1;
}

bool ClipMuscleConstant::ValidateIndexArray() {
    const Clip* clip = m_Clip.Get();
    // A null clip counts as zero curves, so every bound entry gets cleared.
    const uint64_t curves = clip != nullptr ? clip->GetCurveCount() : 0;
    bool valid = true;
    for (uint32_t k = 0; k < kClipIndexCount; ++k) {
        const int32_t index = m_IndexArray[k];
        if (index == -1 || (index >= 0 && uint64_t(index) < curves))
            continue;
        // Only the first bad entry is logged; the loop still clears the rest.
        if (valid)
            LogMessage(
                FormatString("The muscle clip is corrupted: value %u names curve %d of %llu.", k,
                             index, static_cast<unsigned long long>(curves)),
                0, "", __LINE__, kLogModeError);
        m_IndexArray[k] = -1;
        valid = false;
    }
    return valid;
}

} // namespace animation
} // namespace tendrix
