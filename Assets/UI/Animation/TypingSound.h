// Where the typing players get their looping sound: the sound manager's effect instance for a
// name. Tests put a recording source in its place.
#pragma once

#include "SoundManager/SoundManager.h"

#include <functional>
#include <memory>
#include <string>

namespace Vorn::UIAnimation {

using TypingSoundSource =
    std::function<std::shared_ptr<Vorn::SoundManager::ISoundEffectInstance>(const std::string&)>;

// The instance for the name; the run time's null-reference error when the manager is not
// running or has no such sound.
std::shared_ptr<Vorn::SoundManager::ISoundEffectInstance>
TypingSoundInstance(const std::string& name);
// Null restores the sound manager.
void SetTypingSoundSource(TypingSoundSource source);

} // namespace Vorn::UIAnimation
