/*
 * Runs several pack loaders as one downloading operation. Create makes one child per requested
 * pack and subscribes to it; StartDownloading starts the first pending child, and each child's
 * Finalized status comes back through OnChildStatus, which either finalizes the list or starts the
 * next child. _active tells whether the list should keep advancing by itself, and _dead cuts off
 * child statuses and further starts after Terminate. Children are subscribed to before anything
 * starts, so no status change of theirs is missed.
 */
#include "DLC/PackListLoader.h"

#include <algorithm>

namespace Vorn::ClientKit::DLC {

std::shared_ptr<PackListLoader> PackListLoader::Create(const PackNames& packs,
                                                       const PackLoaderFactory& packLoaderFactory) {
    std::shared_ptr<PackListLoader> loader(new PackListLoader());
    loader->_packsRequested = packs;
    // The children are owned by the loader and hold these handlers, so a strong pointer captured
    // here would form a cycle.
    std::weak_ptr<PackListLoader> weak = loader;
    for (const std::string& pack : packs) {
        std::shared_ptr<IAssetsDownloading> child = packLoaderFactory(pack);
        IAssetsDownloading* raw = child.get();
        child->add_onError([weak](const ferrox::ExceptionRef& error) {
            if (auto alive = weak.lock())
                alive->OnPackLoadError(error);
        });
        // The raw pointer serves as key and stays valid because _packsQueue owns the child.
        loader->_packNames[raw] = pack;
        loader->_packsQueue.push_back(child);
        child->add_OnStatusChanged([weak, raw](OperationStatus status) {
            if (auto alive = weak.lock())
                alive->OnChildStatus(raw, status);
        });
    }
    return loader;
}

void PackListLoader::OnPackLoadError(const ferrox::ExceptionRef& error) {
    // Iterates over a copy, so a handler may subscribe or unsubscribe while the error is being
    // raised.
    const auto handlers = onError;
    for (const auto& [handle, handler] : handlers)
        handler(error);
}

int PackListLoader::add_OnStatusChanged(StatusHandler handler) {
    OnStatusChanged.emplace_back(_nextHandle, std::move(handler));
    return _nextHandle++;
}
void PackListLoader::remove_OnStatusChanged(int handle) {
    std::erase_if(OnStatusChanged, [handle](const auto& e) { return e.first == handle; });
}
int PackListLoader::add_onError(ErrorHandler handler) {
    onError.emplace_back(_nextHandle, std::move(handler));
    return _nextHandle++;
}
void PackListLoader::remove_onError(int handle) {
    std::erase_if(onError, [handle](const auto& e) { return e.first == handle; });
}

void PackListLoader::ChangeStatus(OperationStatus status) {
    if (_status == status)
        return;
    _status = status;
    const auto handlers = OnStatusChanged;
    for (const auto& [handle, handler] : handlers)
        handler(status);
}

void PackListLoader::OnChildStatus(IAssetsDownloading* child, OperationStatus status) {
    if (_dead || status != OperationStatus::Finalized)
        return;
    // One entry is added per finalized child, so a pack requested twice counts twice, as it does
    // in _packsRequested. With three requests, the third entry gives 3 >= 3 and ends the list.
    _packsFinalized.push_back(_packNames[child]);
    if (_packsFinalized.size() >= _packsRequested.size())
        ChangeStatus(OperationStatus::Finalized);
    else if (_active && _status != OperationStatus::Finalized)
        StartDownloading();
}

void PackListLoader::StartDownloading() {
    if (_dead)
        return;
    _active = true;
    ChangeStatus(OperationStatus::Executing);
    if (_packsRequested.empty()) {
        ChangeStatus(OperationStatus::Finalized); // nothing to load: done, not waiting forever
        return;
    }
    const auto executing = [](const auto& c) { return c->Status() == OperationStatus::Executing; };
    if (std::any_of(_packsQueue.begin(), _packsQueue.end(), executing))
        return; // one child at a time
    const auto pending = std::find_if(_packsQueue.begin(), _packsQueue.end(), [](const auto& c) {
        return c->Status() == OperationStatus::Pending;
    });
    if (pending != _packsQueue.end())
        (*pending)->StartDownloading();
}

void PackListLoader::StopDownloading() {
    if (_dead)
        return;
    // Cleared before the children are stopped, so one that finalizes meanwhile does not start the
    // next through OnChildStatus.
    _active = false;
    const auto children = _packsQueue;
    for (const auto& child : children)
        if (child->Status() == OperationStatus::Executing)
            child->StopDownloading();
    ChangeStatus(OperationStatus::Pending);
}

void PackListLoader::InvalidateDownloading() {
    const auto children = _packsQueue;
    for (const auto& child : children)
        if (child->Status() != OperationStatus::Finalized)
            child->InvalidateDownloading();
}

// Keeps request order and names a repeated pack once: for A, B, A with B finalized the result is
// just A.
PackNames PackListLoader::GetRemainingPacks() {
    PackNames remaining;
    for (const std::string& pack : _packsRequested)
        if (std::find(_packsFinalized.begin(), _packsFinalized.end(), pack) ==
                _packsFinalized.end() &&
            std::find(remaining.begin(), remaining.end(), pack) == remaining.end())
            remaining.push_back(pack);
    return remaining;
}

void PackListLoader::Execute() {
    if (!_dead)
        StartDownloading();
}

void PackListLoader::Terminate(const std::function<void(PackListLoader&)>& onTerminated) {
    // Set before the callback, so child statuses raised from inside it are already ignored.
    _dead = true;
    if (onTerminated)
        onTerminated(*this);
    ChangeStatus(OperationStatus::Finalized);
}

float PackListLoader::Progress() {
    float sum = 0;
    for (const auto& child : _packsQueue)
        sum += child->Progress();
    // Each pack weighs the same whatever its size: children at 1.0 and 0.5 give 0.75.
    const float average =
        _packsQueue.empty() ? 0.0f : std::clamp(sum / float(_packsQueue.size()), 0.0f, 1.0f);
    // A child's progress can fall when it starts over; the highest average so far is reported
    // until the children pass it.
    _currentProgress = std::max(_currentProgress, average);
    return _currentProgress;
}

std::int64_t PackListLoader::TotalSize() {
    std::int64_t total = 0;
    for (const auto& child : _packsQueue)
        total += child->TotalSize();
    return total;
}

} // namespace Vorn::ClientKit::DLC
