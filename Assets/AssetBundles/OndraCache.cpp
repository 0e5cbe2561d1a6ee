/*
 * Loads bundles through the engine's cache and finds out which URL a bundle was cached under.
 * Start issues the request and a coroutine polls it; once the wait ends, Complete settles on a
 * bundle or an error, releases the request and signals the finish. OndraCache tries the known
 * folders and then the bare name, and starts a load for the URL it finds. A cache entry is
 * identified by the adjusted URL together with the version, so storing and lookup must agree on
 * both.
 */
#include "AssetBundles/OndraCache.h"

#include "engine-api/Application/OndraException.h"
#include "engine-api/Resources/Caching.h"
#include "engine-api/Web/WWW.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace Vorn::AssetBundles {

namespace {

// If the current folder cannot be read the path is empty, and the answer is false.
bool CurrentFolderHasBackslash() {
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    return current.find('\\') != std::string::npos;
}

bool IsVersionCached(const std::string& url, std::int32_t version) {
    return OndraEngine::Caching::IsVersionCached(ferrox::NewString(url).Get(), version);
}

ferrox::ExceptionRef EngineError(const std::string& message, ferrox::ExceptionRef inner = {}) {
    return ferrox::corlib::MakeException(ferrox::ClassOf<OndraEngine::OndraException>(), message,
                                         std::move(inner));
}

// The weak pointer lets the operation die while it is being watched: when its last owner lets go,
// the next step finds nothing and ends the coroutine.
ferrox::corlib::IteratorTask WatchRequest(std::weak_ptr<WWWLoadFromCacheOrDownload> operation) {
    for (;;) {
        auto alive = operation.lock();
        if (!alive)
            co_return;
        if (!alive->Waiting()) {
            alive->Complete();
            co_return;
        }
        // The strong reference must go before the yield, or the suspended coroutine would keep the
        // operation alive between steps.
        alive.reset();
        co_yield nullptr;
    }
}

} // namespace

const bool WWWLoadFromCacheOrDownload::IS_PATH_SEPARATOR_BACKSLASH = CurrentFolderHasBackslash();

std::string WWWLoadFromCacheOrDownload::FixUrlToSupportWWW(const std::string& url) {
    return FixUrlToSupportWWW(url, IS_PATH_SEPARATOR_BACKSLASH);
}

std::string WWWLoadFromCacheOrDownload::FixUrlToSupportWWW(const std::string& url,
                                                           bool pathSeparatorBackslash) {
    std::string slashed = url;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (!pathSeparatorBackslash)
        return slashed;
    static constexpr std::string_view kFile = "file://";
    std::string lower = slashed.substr(0, kFile.size());
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower != kFile)
        return slashed;
    std::string rest = slashed.substr(kFile.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    return std::string(kFile) + rest + "#" + slashed;
}

WWWLoadFromCacheOrDownload::WWWLoadFromCacheOrDownload(std::string url, std::int32_t version,
                                                       RealBundleFactory realBundleFactory)
    : _url(FixUrlToSupportWWW(url)), _version(version),
      _realBundleFactory(std::move(realBundleFactory)) {}

WWWLoadFromCacheOrDownload::~WWWLoadFromCacheOrDownload() {
    DisposeRequest();
}

Ptr<WWWLoadFromCacheOrDownload>
WWWLoadFromCacheOrDownload::Start(const std::string& url, std::int32_t version,
                                  const CoroutineStarterPtr& coroutineStarter,
                                  RealBundleFactory realBundleFactory) {
    auto operation =
        std::make_shared<WWWLoadFromCacheOrDownload>(url, version, std::move(realBundleFactory));
    const AOps::Error error = AOps::Capture([&] {
        // Asked before the request starts, because the request itself may fill the cache. Complete
        // uses the answer when it explains a failure to store.
        operation->_wasCachedAlready = IsVersionCached(operation->_url, version);
        operation->_www = OndraEngine::WWW::LoadFromCacheOrDownload(
            ferrox::NewString(operation->_url).Get(), version);
        coroutineStarter->StartCoroutine(WatchRequest(operation));
    });
    // A failed start is not thrown: the caller gets an operation that already carries the error.
    if (error) {
        operation->DisposeRequest();
        operation->_exception = error;
        operation->Finish();
    }
    return operation;
}

void WWWLoadFromCacheOrDownload::DisposeRequest() {
    if (_www == nullptr)
        return;
    // The member is cleared before Dispose runs, so a repeated call finds nothing to release. An
    // error from Dispose is dropped, which also keeps it from leaving the destructor.
    ferrox::Ref<OndraEngine::WWW> www = std::move(_www);
    _www = nullptr;
    (void)AOps::Capture([&www] { www->Dispose(); });
}

bool WWWLoadFromCacheOrDownload::Waiting() {
    if (isFinished() || _www == nullptr)
        return false;
    // An error text ends the wait even if the request does not report itself done.
    return !_www->get_isDone() && ferrox::ToUtf8(_www->get_error().Get()).empty();
}

void WWWLoadFromCacheOrDownload::Complete() {
    if (isFinished())
        return;
    const AOps::Error error = AOps::Capture([this] {
        if (_www == nullptr)
            return; // cancelled: the cancel error is already set
        const std::string wwwError = ferrox::ToUtf8(_www->get_error().Get());
        if (!wwwError.empty()) {
            _exception =
                EngineError("Failed to WWW asset bundle " + _url + " with error " + wwwError);
            return;
        }
        ferrox::Ref<OndraEngine::AssetBundle> bundle = _www->get_assetBundle();
        if (bundle == nullptr) {
            _exception = EngineError(
                "Failed to instantiate asset bundle gotten from WWW instance, URL=" + _url);
            return;
        }
        // A loaded bundle counts as success only if the cache now holds it. If it was loaded but
        // not stored, it is unloaded with its objects and the operation fails.
        if (IsVersionCached(_url, _version)) {
            _bundle = _realBundleFactory(bundle);
            return;
        }
        bundle->Unload(true);
        // The inner error is added only if the bundle was not cached before the request.
        _exception = EngineError("Failed to cache asset bundle " + _url,
                                 _wasCachedAlready ? ferrox::ExceptionRef()
                                                   : ferrox::corlib::MakeException(
                                                         ferrox::ClassOf<System::IO::IOException>(),
                                                         "The bundle cache did not store " + _url));
    });
    if (error)
        _exception = error;
    // The request is released on success and failure alike, after the bundle was taken from it and
    // before listeners are told.
    DisposeRequest();
    Finish();
}

void WWWLoadFromCacheOrDownload::Cancel() {
    if (isFinished())
        return;
    // With the request gone, Waiting returns false, so the watching coroutine leaves its loop at
    // its next step.
    DisposeRequest();
    _exception = AOps::NewOperationCanceled();
}

Ptr<AssetBundles::IProgress> WWWLoadFromCacheOrDownload::progress() {
    // Without a request, or when reading its progress throws, the fraction is 0 and not absent.
    float fraction = 0.0f;
    if (_www != nullptr)
        (void)AOps::Capture([&] { fraction = _www->get_progress(); });
    return std::make_shared<PresetProgress>(fraction);
}

// Errors raised while signalling are dropped, so they cannot reach the coroutine or the caller of
// Start.
void WWWLoadFromCacheOrDownload::Finish() {
    (void)AOps::Capture([this] { _onFinish.Finish(); });
}

WWWLoadFromCacheOrDownloadFactory
MakeWWWLoadFromCacheOrDownloadFactory(CoroutineStarterPtr coroutineStarter,
                                      RealBundleFactory realBundleFactory) {
    return [coroutineStarter, realBundleFactory](const std::string& url,
                                                 std::int32_t version) -> Ptr<LoadOperation> {
        return WWWLoadFromCacheOrDownload::Start(url, version, coroutineStarter, realBundleFactory);
    };
}

std::int32_t OndraCache::VersionOf(const std::string& name) const {
    return _versionOf ? _versionOf(name) : OndraCacheHelper::ONDRA_CACHE_ASSET_BUNDLE_VERSION;
}

std::optional<std::string> OndraCache::CachedUrl(const std::string& name,
                                                 std::int32_t version) const {
    std::vector<std::string> urls;
    for (const std::string& folder : _cachedFolders)
        if (!folder.empty())
            urls.push_back("file://" + folder + "/" + name);
    urls.push_back("file://" + name);
    // The adjusted form is used for the lookup but the raw URL is returned, because the load
    // operation adjusts its URL itself.
    for (const std::string& url : urls)
        if (IsVersionCached(WWWLoadFromCacheOrDownload::FixUrlToSupportWWW(url), version))
            return url;
    return std::nullopt;
}

bool OndraCache::Check(const std::string& name) {
    return CachedUrl(name, VersionOf(name)).has_value();
}

Ptr<LoadOperation> OndraCache::Load(const std::string& name) {
    // The version is read once, so the lookup and the load cannot use different ones. If nothing
    // is cached, the bare-name URL is requested and the outcome arrives through the operation.
    const std::int32_t version = VersionOf(name);
    return _wwwLoadFromCacheOrDownloadFactory(CachedUrl(name, version).value_or("file://" + name),
                                              version);
}

} // namespace Vorn::AssetBundles
