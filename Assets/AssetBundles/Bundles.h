// Vorn.AssetBundles: the vocabulary of the asset-bundle layer. Where a bundle stands (on the
// content server, on the device, in the application's own content), the check results carrying
// a state and a size, the progress of bundle operations, the bundle interface through which
// loaded bundles and packs hand out assets, and the errors of an operation asked for in the
// wrong state.
#pragma once

#include "DownloadableFiles/DownloadableFiles.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::AssetBundles {

using AOps::Ptr;

// Ordered: a larger value is a more advanced state.
enum class BundleState : std::int32_t {
    Unknown = 0,
    Absent = 1,
    AvailableOnline = 2,
    Compressed = 3,
    Ready = 4,
};
enum class LocalBundleState : std::int32_t {
    Absent = 0,
    RequiresCaching = 1,
    Compressed = 2,
    Ready = 3,
};
enum class RemoteBundleState : std::int32_t { NoConnection = 0, NotAvailable = 1, Available = 2 };

namespace LocalBundleStateExtension {
// A file missing on the device is Unknown, not Absent.
BundleState ToBundleState(LocalBundleState state);
} // namespace LocalBundleStateExtension
namespace RemoteBundleStateExtension {
BundleState ToBundleState(RemoteBundleState state);
} // namespace RemoteBundleStateExtension

class ILocalCheckResult {
public:
    virtual ~ILocalCheckResult() = default;
    virtual LocalBundleState localBundleState() = 0;
    virtual std::optional<std::int64_t> localBundleSize() = 0;
};
class IRemoteCheckResult {
public:
    virtual ~IRemoteCheckResult() = default;
    virtual RemoteBundleState remoteBundleState() = 0;
    virtual std::optional<std::int64_t> remoteBundleSize() = 0;
};
class IBundleCheckResult {
public:
    virtual ~IBundleCheckResult() = default;
    virtual BundleState bundleState() = 0;
    virtual std::optional<std::int64_t> bundleSize() = 0;
};

class LocalCheckResult final : public ILocalCheckResult {
public:
    LocalCheckResult(LocalBundleState state, std::optional<std::int64_t> size)
        : _localBundleState(state), _localBundleSize(size) {}
    LocalBundleState localBundleState() override { return _localBundleState; }
    std::optional<std::int64_t> localBundleSize() override { return _localBundleSize; }

private:
    LocalBundleState _localBundleState;
    std::optional<std::int64_t> _localBundleSize;
};

class RemoteCheckResult final : public IRemoteCheckResult {
public:
    RemoteCheckResult(RemoteBundleState state, std::optional<std::int64_t> size)
        : _remoteBundleState(state), _remoteBundleSize(size) {}
    // The file check's status by value, and its size.
    explicit RemoteCheckResult(DownloadableFiles::IFileCheckResult& check);
    RemoteBundleState remoteBundleState() override { return _remoteBundleState; }
    std::optional<std::int64_t> remoteBundleSize() override { return _remoteBundleSize; }
    void set_remoteBundleState(RemoteBundleState state) { _remoteBundleState = state; }
    void set_remoteBundleSize(std::optional<std::int64_t> size) { _remoteBundleSize = size; }

private:
    RemoteBundleState _remoteBundleState;
    std::optional<std::int64_t> _remoteBundleSize;
};

class BundleCheckResult final : public IBundleCheckResult {
public:
    BundleCheckResult(BundleState state, std::optional<std::int64_t> size)
        : _bundleState(state), _bundleSize(size) {}
    explicit BundleCheckResult(IRemoteCheckResult& remote);
    explicit BundleCheckResult(ILocalCheckResult& local);
    BundleState bundleState() override { return _bundleState; }
    std::optional<std::int64_t> bundleSize() override { return _bundleSize; }

private:
    BundleState _bundleState;
    std::optional<std::int64_t> _bundleSize;
};

// The progress of a bundle operation: a fraction 0..1, absent when it cannot tell.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual std::optional<float> fraction() = 0;
};
class PresetProgress final : public IProgress {
public:
    explicit PresetProgress(std::optional<float> progress) : _progress(progress) {}
    std::optional<float> fraction() override { return _progress; }

private:
    std::optional<float> _progress;
};

class PresetDownloadProgress final : public DownloadableFiles::IDownloadProgress {
public:
    PresetDownloadProgress(std::optional<std::int64_t> bytesDownloaded,
                           std::optional<std::int64_t> bytesToDownload)
        : _bytesDownloaded(bytesDownloaded), _bytesToDownload(bytesToDownload) {}
    std::int64_t bytesDownloaded() override { return _bytesDownloaded.value_or(0); }
    std::optional<std::int64_t> bytesToDownload() override { return _bytesToDownload; }

private:
    std::optional<std::int64_t> _bytesDownloaded;
    std::optional<std::int64_t> _bytesToDownload;
};

using AssetLoad = AOps::IProgressFunc<Ptr<IProgress>, ferrox::ObjectRef>;

// A read-only container of named assets. The asset type is part of every load (the engine
// loads by name and type): a script or engine class record.
class IBundle {
public:
    virtual ~IBundle() = default;
    virtual bool Contains(const std::string& name) = 0;
    virtual ferrox::ObjectRef Load(const std::string& name, const ferrox::Class* type) = 0;
    virtual std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class* type) = 0;
    virtual Ptr<AssetLoad> LoadAsync(const std::string& name, const ferrox::Class* type) = 0;
    // Releases the bundle and every object loaded from it; the bundle is not used again.
    virtual void Unload() = 0;
};

// The state a bundle had when an operation was refused; its kind says which operation.
class BundleStateException : public System::Exception {
    FERROX_CLASS(BundleStateException, System::Exception)
public:
    BundleStateException() = default;
    BundleState bundleState = BundleState::Unknown;
};
FERROX_DECLARE_EXCEPTION(DownloadBundleStateException, BundleStateException)
FERROX_DECLARE_EXCEPTION(DecompressBundleStateException, BundleStateException)
FERROX_DECLARE_EXCEPTION(LoadBundleStateException, BundleStateException)

// A new error of kind E (BundleStateException or one derived from it) for the state.
ferrox::ExceptionRef MakeBundleStateException(const ferrox::Class* kind, BundleState state);
template <class E> ferrox::ExceptionRef MakeBundleStateException(BundleState state) {
    return MakeBundleStateException(ferrox::ClassOf<E>(), state);
}
// The state an error of the kinds above carries, or none for any other error.
std::optional<BundleState> BundleStateOf(const ferrox::ExceptionRef& error);

} // namespace Vorn::AssetBundles

namespace ferrox {
class Image;
}
namespace Vorn::AssetBundles {
void RegisterAssetBundlesClasses(ferrox::Image& image);
} // namespace Vorn::AssetBundles
