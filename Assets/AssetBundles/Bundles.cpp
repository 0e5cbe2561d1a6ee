/*
 * Translates local and remote check results into the single BundleState scale, and carries a state
 * inside the errors of refused operations. The check results copy state and size once, at
 * construction, so later changes to their source do not show. MakeBundleStateException and
 * BundleStateOf are the writing and reading ends of the same error field.
 */
#include "AssetBundles/Bundles.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::AssetBundles {

FERROX_DESCRIBE(BundleStateException) {}
FERROX_DESCRIBE(DownloadBundleStateException) {}
FERROX_DESCRIBE(DecompressBundleStateException) {}
FERROX_DESCRIBE(LoadBundleStateException) {}

void RegisterAssetBundlesClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BundleStateException>(image, "Vorn.AssetBundles");
    ferrox::RegisterClass<DownloadBundleStateException>(image, "Vorn.AssetBundles");
    ferrox::RegisterClass<DecompressBundleStateException>(image, "Vorn.AssetBundles");
    ferrox::RegisterClass<LoadBundleStateException>(image, "Vorn.AssetBundles");
}

BundleState LocalBundleStateExtension::ToBundleState(LocalBundleState state) {
    switch (state) {
    case LocalBundleState::RequiresCaching:
    case LocalBundleState::Compressed:
        return BundleState::Compressed;
    case LocalBundleState::Ready:
        return BundleState::Ready;
    case LocalBundleState::Absent:
        break;
    }
    // Reached by Absent: a file missing here says nothing about the server, whose own "not
    // available" answer is what maps to BundleState::Absent.
    return BundleState::Unknown;
}

BundleState RemoteBundleStateExtension::ToBundleState(RemoteBundleState state) {
    switch (state) {
    case RemoteBundleState::Available:
        return BundleState::AvailableOnline;
    case RemoteBundleState::NotAvailable:
        return BundleState::Absent;
    case RemoteBundleState::NoConnection:
        break;
    }
    // NoConnection ends here, since without an answer the bundle cannot be called absent.
    return BundleState::Unknown;
}

// The cast goes by number, so the file check's status values must stay in step with
// RemoteBundleState: 2 becomes Available.
RemoteCheckResult::RemoteCheckResult(DownloadableFiles::IFileCheckResult& check)
    : _remoteBundleState(static_cast<RemoteBundleState>(check.onlineStatus())),
      _remoteBundleSize(check.size()) {}

BundleCheckResult::BundleCheckResult(IRemoteCheckResult& remote)
    : _bundleState(RemoteBundleStateExtension::ToBundleState(remote.remoteBundleState())),
      _bundleSize(remote.remoteBundleSize()) {}

BundleCheckResult::BundleCheckResult(ILocalCheckResult& local)
    : _bundleState(LocalBundleStateExtension::ToBundleState(local.localBundleState())),
      _bundleSize(local.localBundleSize()) {}

ferrox::ExceptionRef MakeBundleStateException(const ferrox::Class* kind, BundleState state) {
    ferrox::ExceptionRef error = ferrox::corlib::MakeException(kind, {});
    // A kind not derived from BundleStateException still gives an error, but the state is dropped.
    if (auto* stateError = dynamic_cast<BundleStateException*>(error.Get()))
        stateError->bundleState = state;
    return error;
}

std::optional<BundleState> BundleStateOf(const ferrox::ExceptionRef& error) {
    if (auto* stateError = dynamic_cast<BundleStateException*>(error.Get()))
        return stateError->bundleState;
    return std::nullopt;
}

} // namespace Vorn::AssetBundles
