/*
 * Records loaded packs in a list, notifying subscribers after each new name, and ends a delay
 * operation one frame after its creation. Create starts a coroutine whose second step calls
 * FinishAfterFrame. Cancel may finish the operation earlier.
 */
#include "DLC/Downloading.h"

#include "ferrox/corlib/System/Collections/Iterator.h"

#include <algorithm>

namespace Vorn::ClientKit::DLC {

int PacksCache::add_onChanged(ChangedHandler handler) {
    const int handle = _nextHandle++;
    _onChanged.emplace_back(handle, std::move(handler));
    return handle;
}

// A handler removed while Add is notifying still runs in that round, because Add iterates over a
// copy.
void PacksCache::remove_onChanged(int handle) {
    _onChanged.erase(std::remove_if(_onChanged.begin(), _onChanged.end(),
                                    [handle](const auto& entry) { return entry.first == handle; }),
                     _onChanged.end());
}

void PacksCache::Add(const std::string& hashedPackName) {
    if (IsCached(hashedPackName))
        return;
    _cache.push_back(hashedPackName);
    const auto handlers = _onChanged; // a handler may subscribe or unsubscribe
    for (const auto& [handle, handler] : handlers)
        if (handler)
            handler();
}

bool PacksCache::IsCached(const std::string& hashedPackName) {
    return std::find(_cache.begin(), _cache.end(), hashedPackName) != _cache.end();
}

namespace {

// The weak pointer keeps the waiting coroutine from extending the operation's life; if the
// operation is gone after the frame, nothing happens.
ferrox::corlib::IteratorTask DelayRoutine(std::weak_ptr<DelayOperation> operation) {
    co_yield nullptr; // one frame
    if (auto alive = operation.lock())
        alive->FinishAfterFrame();
}

} // namespace

std::shared_ptr<DelayOperation>
DelayOperation::Create(const std::shared_ptr<AOps::Coroutines::ICoroutineStarter>& starter) {
    auto operation = std::make_shared<DelayOperation>();
    starter->StartCoroutine(DelayRoutine(operation));
    return operation;
}

void DelayOperation::FinishAfterFrame() {
    _finished.Finish(); // nothing when cancelled meanwhile
}

void DelayOperation::Cancel() {
    if (_finished.IsFinished())
        return;
    // Set before Finish so that callbacks run by it already find the exception.
    _exception = AOps::NewOperationCanceled();
    _finished.Finish();
}

} // namespace Vorn::ClientKit::DLC
