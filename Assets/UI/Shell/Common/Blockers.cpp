/*
 * Counts nested requests to block something and reacts when the count leaves zero or comes back to
 * it; the calls in between change only the number. The resource blocker answers such a transition
 * by invoking a stored action and then raising its event, while the screen blocker opens or closes
 * an appearance. In both, the new depth is stored before anything else is called, so code that
 * runs in response already sees the new state.
 */
#include "UI/Shell/Common/Blockers.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace Listeners = UIIoC::Common::ViewModels::Listeners;
using UIIoC::Common::Views::Appearances::AppearanceRef;

FERROX_DESCRIBE(IResourceBlocker) {}
FERROX_DESCRIBE(IScreenBlocker) {}

// --- ResourceBlocker

FERROX_DESCRIBE(ResourceBlocker) {
    VORN_RESOURCEBLOCKER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IResourceBlocker>());
    FERROX_METHOD(builder, Block);
    FERROX_METHOD(builder, Release);
    FERROX_METHOD(builder, Reset);
}

ferrox::Ref<ResourceBlocker> ResourceBlocker::New(ferrox::StringRef debugName,
                                                  ferrox::Ref<BlockerAction> onBlocked,
                                                  ferrox::Ref<BlockerAction> onReleased) {
    ferrox::Ref<ResourceBlocker> b = ferrox::New<ResourceBlocker>();
    b->_debugName = std::move(debugName);
    b->_onBlocked = std::move(onBlocked);
    b->_onReleased = std::move(onReleased);
    // One empty handler, so that raising never finds the event empty.
    b->OnBlockChanged = BlockerAction::Static([] {});
    return b;
}

void ResourceBlocker::add_OnBlockChanged(ferrox::Ref<BlockerAction> handler) {
    Listeners::Add(OnBlockChanged, handler);
}

void ResourceBlocker::remove_OnBlockChanged(ferrox::Ref<BlockerAction> handler) {
    Listeners::Remove(OnBlockChanged, handler);
}

// Two nested calls take the depth from 0 to 1 to 2; the second returns early, so the action and
// the event run once.
void ResourceBlocker::Block() {
    const std::int32_t d = _depth;
    _depth = d + 1;
    if (d != 0)
        return;
    // The action comes before the event, so handlers are told after the action has run.
    _onBlocked->Invoke();
    Listeners::Raise(OnBlockChanged);
}

void ResourceBlocker::Release() {
    const std::int32_t d = _depth;
    _depth = d - 1;
    // A call at depth 0 has just stored -1; putting 0 back lets the next Block count as the first
    // one again.
    if (d < 1) {
        _depth = 0;
        return;
    }
    if (d != 1)
        return;
    _onReleased->Invoke();
    Listeners::Raise(OnBlockChanged);
}

// Forgets all outstanding Block calls: after three Blocks and a Reset, three late Releases each
// find depth 0 and do nothing.
void ResourceBlocker::Reset() {
    _depth = 0;
    _onReleased->Invoke();
    Listeners::Raise(OnBlockChanged);
}

// --- ScreenBlocker

FERROX_DESCRIBE(ScreenBlocker) {
    // m_Decoration is an ordinary member outside this list; the object it works on is recorded
    // through _visualDecortation.
    VORN_SCREENBLOCKER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IScreenBlocker>());
    FERROX_METHOD(builder, Block);
    FERROX_METHOD(builder, Release);
}

ferrox::Ref<ScreenBlocker> ScreenBlocker::New(AppearanceRef visualDecoration) {
    ferrox::Ref<ScreenBlocker> b = ferrox::New<ScreenBlocker>();
    b->_visualDecortation = visualDecoration.Object();
    b->m_Decoration = UIIoC::Common::Views::Appearances::AppearanceFace(visualDecoration.Get());
    return b;
}

void ScreenBlocker::Block() {
    const std::int32_t d = _depth;
    _depth = d + 1;
    if (d == 0)
        m_Decoration->Open();
}

void ScreenBlocker::Release() {
    const std::int32_t d = _depth;
    // The test comes before the write here, so the depth is not lowered at all by an unmatched
    // call.
    if (d < 1)
        return;
    _depth = d - 1;
    if (d == 1)
        m_Decoration->Close();
}

void RegisterBlockerClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IResourceBlocker>(image, kBlockersNamespace);
    ferrox::RegisterInterface<IScreenBlocker>(image, kBlockersNamespace);
    ferrox::RegisterClass<ResourceBlocker>(image, kBlockersNamespace);
    ferrox::RegisterClass<ScreenBlocker>(image, kBlockersNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
