/*
 * Routes each request to the one handler kept for the bundle's file name, so all callers naming a
 * bundle share its state and its running steps. Clearing the cache removes files first and then
 * their handlers, which makes the next request start from a new one. The tracking class wraps
 * another repository, passes every call through unchanged and reports around it, using a finish
 * callback where the work is an operation.
 */
#include "AssetBundles/BundleRepository.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace Vorn::AssetBundles {

// The query and fragment are cut off first, so a slash inside them does not count:
// "x/a.bundle?v=1/2" gives "a.bundle". A URL ending in a slash gives an empty name.
std::string BundleRepository::FileNameOfUrl(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool BundleRepository::IsPlainRelativeName(const std::string& name) {
    // The explicit length 2 keeps the NUL in the search set; without it the string would end after
    // the backslash.
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find_first_of(std::string("\\\0", 2)) != std::string::npos)
        return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // At the last part find returns npos, which min turns into the end of the name. For "a/b"
        // the parts are "a" and "b", then start is 4, past the size of 3, and the loop ends. Only
        // whole parts are compared, so "a..b" is accepted while "a/../b" is not.
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// The map owns the handler, so the reference holds only until ClearCache erases the entry; use it
// at once and do not store it.
IBundleHandler& BundleRepository::GetHandler(const std::string& fileName) {
    auto it = _map.find(fileName);
    if (it == _map.end())
        it = _map.emplace(fileName, _bundleHandlerFactory(fileName)).first;
    return *it->second;
}

bool BundleRepository::isBusy() {
    return std::any_of(_map.begin(), _map.end(),
                       [](const auto& entry) { return entry.second->isBusy(); });
}

Ptr<IBundleCheckResult> BundleRepository::CheckReady(const std::string& fileName) {
    return GetHandler(fileName).CheckReady();
}
Ptr<CheckOperation> BundleRepository::CheckCompressed(const std::string& fileName) {
    return GetHandler(fileName).CheckCompressed();
}
// URLs that differ only in folder or query reach the same handler.
Ptr<CheckOperation> BundleRepository::CheckOnline(const std::string& url) {
    return GetHandler(FileNameOfUrl(url)).CheckOnline(url);
}
Ptr<DownloadOperation> BundleRepository::Download(const std::string& url) {
    return GetHandler(FileNameOfUrl(url)).Download(url);
}
Ptr<DecompressOperation> BundleRepository::Decompress(const std::string& fileName) {
    return GetHandler(fileName).Decompress();
}
Ptr<LoadOperation> BundleRepository::Load(const std::string& fileName) {
    return GetHandler(fileName).Load();
}

// Starts from all cached files and takes out what must stay: with a, b and c cached, a kept and b
// busy, only c is deleted. An empty list has the same effect as no list.
void BundleRepository::ClearCache(const KeptNames& keep) {
    std::vector<std::string> cached = _fileCache->cachedFileNames();
    std::set<std::string> doomed(cached.begin(), cached.end());
    if (keep)
        for (const std::string& name : *keep)
            doomed.erase(name);
    for (const auto& [name, handler] : _map)
        if (handler->isBusy())
            doomed.erase(name);
    const std::vector<std::string> names(doomed.begin(), doomed.end());
    _fileCache->DeleteCachedFiles(names);
    // A handler never lowers its known state, so one left here would go on reporting a deleted
    // file as present.
    for (const std::string& name : names)
        _map.erase(name);
}

namespace {
template <class Op, class Finished>
Ptr<Op> Track(Ptr<Op> operation, Ptr<IBundleRepositoryNotifications> notifications,
              Finished finished) {
    // The callback takes a raw pointer because the operation holds it; a shared pointer would make
    // the operation keep itself alive. The notifications are shared, so they outlive this
    // repository if need be.
    AOps::IOperation* raw = operation.get();
    static_cast<AOps::IOperation&>(*operation).add_finished([notifications, raw, finished] {
        finished(*notifications, *raw);
    });
    return operation;
}
} // namespace

Ptr<IBundleCheckResult> TrackingBundleRepository::CheckReady(const std::string& fileName) {
    _bundleRepositoryNotifications->CheckReadyStarted(fileName);
    Ptr<IBundleCheckResult> result = _bundleRepository->CheckReady(fileName);
    _bundleRepositoryNotifications->CheckReadyFinished(fileName, result);
    return result;
}
Ptr<CheckOperation> TrackingBundleRepository::CheckCompressed(const std::string& fileName) {
    _bundleRepositoryNotifications->CheckCompressedStarted(fileName);
    // The name is copied into the callback, since the caller's string may be gone when the
    // operation finishes.
    return Track(_bundleRepository->CheckCompressed(fileName), _bundleRepositoryNotifications,
                 [fileName](IBundleRepositoryNotifications& n, AOps::IOperation& op) {
                     n.CheckCompressedFinished(fileName, op);
                 });
}
Ptr<CheckOperation> TrackingBundleRepository::CheckOnline(const std::string& url) {
    _bundleRepositoryNotifications->CheckOnlineStarted(url);
    return Track(_bundleRepository->CheckOnline(url), _bundleRepositoryNotifications,
                 [url](IBundleRepositoryNotifications& n, AOps::IOperation& op) {
                     n.CheckOnlineFinished(url, op);
                 });
}
Ptr<DownloadOperation> TrackingBundleRepository::Download(const std::string& url) {
    _bundleRepositoryNotifications->DownloadStarted(url);
    return Track(_bundleRepository->Download(url), _bundleRepositoryNotifications,
                 [url](IBundleRepositoryNotifications& n, AOps::IOperation& op) {
                     n.DownloadFinished(url, op);
                 });
}
Ptr<DecompressOperation> TrackingBundleRepository::Decompress(const std::string& fileName) {
    _bundleRepositoryNotifications->DecompressStarted(fileName);
    return Track(_bundleRepository->Decompress(fileName), _bundleRepositoryNotifications,
                 [fileName](IBundleRepositoryNotifications& n, AOps::IOperation& op) {
                     n.DecompressFinished(fileName, op);
                 });
}
Ptr<LoadOperation> TrackingBundleRepository::Load(const std::string& fileName) {
    _bundleRepositoryNotifications->LoadStarted(fileName);
    return Track(_bundleRepository->Load(fileName), _bundleRepositoryNotifications,
                 [fileName](IBundleRepositoryNotifications& n, AOps::IOperation& op) {
                     n.LoadFinished(fileName, op);
                 });
}
void TrackingBundleRepository::ClearCache(const KeptNames& keep) {
    _bundleRepositoryNotifications->ClearCacheStarted(keep);
    _bundleRepository->ClearCache(keep);
    _bundleRepositoryNotifications->ClearCacheFinished();
}

} // namespace Vorn::AssetBundles
