/*
 * Looks up a typing sound by name, from a replaceable source function when one is set and
 * otherwise from the running sound manager, and raises an error rather than returning null.
 */
#include "UI/Animation/TypingSound.h"

#include "ferrox/runtime/Ref.h"

namespace Vorn::UIAnimation {

namespace {
// Built on the first call, whatever the static initialisation order.
TypingSoundSource& Source() {
    static TypingSoundSource source;
    return source;
}
} // namespace

std::shared_ptr<Vorn::SoundManager::ISoundEffectInstance>
TypingSoundInstance(const std::string& name) {
    std::shared_ptr<Vorn::SoundManager::ISoundEffectInstance> instance;
    if (Source()) {
        instance = Source()(name);
    } else if (auto manager = Vorn::SoundManager::SoundManager::Instance()) {
        instance = manager->GetEffectInstance(name);
    }
    if (!instance)
        ferrox::RaiseNullReference();
    return instance;
}

void SetTypingSoundSource(TypingSoundSource source) {
    Source() = std::move(source);
}

} // namespace Vorn::UIAnimation
