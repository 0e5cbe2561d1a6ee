// Nesting counters over a shared resource. A resource blocker guards the screen or the input:
// the first Block runs its blocked action, the last Release its released action, and each such
// transition raises OnBlockChanged. A screen blocker does the same over an appearance it opens
// and closes. Both ignore a Release without a Block.
#pragma once

#include "UI/Framework/Views/Appearances/Appearances.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kBlockersNamespace = "Vorn.Tarnwick.UIIoC.Game.Common";

using BlockerAction = System::Action<>;

class IResourceBlocker {
    FERROX_INTERFACE(IResourceBlocker)
public:
    virtual ~IResourceBlocker() = default;
    virtual void add_OnBlockChanged(ferrox::Ref<BlockerAction> handler) = 0;
    virtual void remove_OnBlockChanged(ferrox::Ref<BlockerAction> handler) = 0;
    virtual void Block() = 0;
    virtual void Release() = 0;
    // Back to released: runs the released action and raises the event even when released.
    virtual void Reset() = 0;
    virtual bool get_IsBlocked() = 0;
};

#define VORN_RESOURCEBLOCKER_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::BlockerAction>, _onBlocked,               \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::BlockerAction>, _onReleased,              \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _depth, ferrox::kFieldPrivate)                                                 \
    F(ferrox::StringRef, _debugName, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::BlockerAction>, OnBlockChanged,           \
      ferrox::kFieldPrivate)

class ResourceBlocker final : public System::Object, public IResourceBlocker {
    FERROX_CLASS(ResourceBlocker, System::Object)
public:
    VORN_RESOURCEBLOCKER_FIELDS(FERROX_DECLARE_FIELD)
    ResourceBlocker() = default;
    // Both actions are required: an empty action stands where nothing is to be done.
    static ferrox::Ref<ResourceBlocker> New(ferrox::StringRef debugName,
                                            ferrox::Ref<BlockerAction> onBlocked,
                                            ferrox::Ref<BlockerAction> onReleased);
    void add_OnBlockChanged(ferrox::Ref<BlockerAction> handler) override;
    void remove_OnBlockChanged(ferrox::Ref<BlockerAction> handler) override;
    void Block() override;
    void Release() override;
    void Reset() override;
    bool get_IsBlocked() override { return _depth > 0; }
};

class IScreenBlocker {
    FERROX_INTERFACE(IScreenBlocker)
public:
    virtual ~IScreenBlocker() = default;
    virtual void Block() = 0;
    virtual void Release() = 0;
};

#define VORN_SCREENBLOCKER_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _visualDecortation, ferrox::kFieldPrivate)                      \
    F(std::int32_t, _depth, ferrox::kFieldPrivate)

class ScreenBlocker final : public System::Object, public IScreenBlocker {
    FERROX_CLASS(ScreenBlocker, System::Object)
public:
    VORN_SCREENBLOCKER_FIELDS(FERROX_DECLARE_FIELD)
    ScreenBlocker() = default;
    static ferrox::Ref<ScreenBlocker>
    New(UIIoC::Common::Views::Appearances::AppearanceRef visualDecoration);
    void Block() override;
    // An unmatched Release keeps the depth at zero, as the resource blocker does.
    void Release() override;
    std::int32_t Depth() const { return _depth; }

private:
    UIIoC::Common::Views::Appearances::AppearanceFace m_Decoration; // of _visualDecortation
};

void RegisterBlockerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
