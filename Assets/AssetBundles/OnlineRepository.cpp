/*
 * Both calls start an operation through an injected factory and return it without waiting. A check
 * is wrapped so that its answer becomes the repository's own result type, while a download is
 * returned as the factory made it.
 */
#include "AssetBundles/OnlineRepository.h"

#include "AssetBundles/BundleRepository.h"
#include "Foundation/Async/AOps/Transformation.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::AssetBundles {

Ptr<AOps::IFunc<Ptr<IRemoteCheckResult>>> OnlineRepository::Check(const std::string& url) {
    using T = DownloadableFiles::FileCheckOperation;
    return AOps::Transformation::ToFunc(
        _fileCheckFactory(url), [](const Ptr<T>& o) -> Ptr<IRemoteCheckResult> {
            Ptr<DownloadableFiles::IFileCheckResult> check = o->result();
            // A check that ends without a result is read as no connection, so the caller gets a
            // state to act on and not a null.
            if (!check)
                return std::make_shared<RemoteCheckResult>(RemoteBundleState::NoConnection,
                                                           std::nullopt);
            return std::make_shared<RemoteCheckResult>(*check);
        });
}

Ptr<AOps::IAction<Ptr<DownloadableFiles::IDownloadProgress>>>
OnlineRepository::DownloadToLocalFolder(const std::string& url, const std::string& folder) {
    const std::string name = BundleRepository::FileNameOfUrl(url);
    // The name becomes a file in the folder: a URL may not name the folder or its parent.
    if (name.empty() || name == "." || name == "..")
        ferrox::Throw<System::ArgumentException>("The URL names no bundle file: " + url);
    Ptr<DownloadableFiles::FileDownloadOperation> download =
        _downloadFactory(url, folder + "/" + name);
    return download;
}

void OnlineRepository::DownloadToOndraCache(const std::string&) {
    ferrox::Throw<System::NotImplementedException>("Downloading to Ondra cache is not supported.");
}

} // namespace Vorn::AssetBundles
