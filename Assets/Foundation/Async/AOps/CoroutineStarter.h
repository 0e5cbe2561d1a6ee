// Vorn.AOps.Coroutines: runs coroutines on a hidden behaviour of a persistent game object made
// on first use (and again after it was destroyed), shared by every starter of this class.
#pragma once

#include "Foundation/Async/Engine/EngineCoroutines.h"

#include <string_view>

namespace Vorn::AOps::Coroutines {

class ICoroutineStarter {
public:
    virtual ~ICoroutineStarter() = default;
    // Starts the enumerator (a System.Collections.IEnumerator) as a coroutine; the engine's
    // coroutine handle, which callers only pass on.
    virtual ferrox::Ref<System::Object>
    StartCoroutine(const ferrox::Ref<System::Object>& enumerator) = 0;
    virtual void StopCoroutine(const ferrox::Ref<System::Object>& enumerator) = 0;
};

class CoroutineStarter : public ICoroutineStarter {
public:
    static constexpr std::string_view HOST_NAME = "_Vorn.Coroutines.CoroutineStarter";
    // The script class of the host behaviour (CoroutineHost, a behaviour without members).
    static constexpr std::string_view HOST_CLASS = "Vorn.AOps.Coroutines.Internals.CoroutineHost";

    ferrox::Ref<System::Object>
    StartCoroutine(const ferrox::Ref<System::Object>& enumerator) override;
    void StopCoroutine(const ferrox::Ref<System::Object>& enumerator) override;

    // The host behaviour, made anew when there is none or the engine reports it destroyed.
    static Engine::EngineObjectId Host();

private:
    static inline Engine::EngineObjectId _host = 0;
};

} // namespace Vorn::AOps::Coroutines
