// Vorn.AssetBundles.OnlineRepository: the content server as a bundle repository, over the
// content transport: the file check as a remote check, and a download stored in a folder under
// the URL's last path component.
#pragma once

#include "AssetBundles/BundleOperationsFactory.h"

namespace Vorn::AssetBundles {

class OnlineRepository final : public IOnlineRepository {
public:
    OnlineRepository(DownloadableFiles::FileCheckFactory fileCheckFactory,
                     DownloadableFiles::DownloadToFileFactory downloadFactory)
        : _fileCheckFactory(std::move(fileCheckFactory)),
          _downloadFactory(std::move(downloadFactory)) {}
    Ptr<AOps::IFunc<Ptr<IRemoteCheckResult>>> Check(const std::string& url) override;
    // Raises an ArgumentException when the URL names no plain file ("", "." or "..").
    Ptr<AOps::IAction<Ptr<DownloadableFiles::IDownloadProgress>>>
    DownloadToLocalFolder(const std::string& url, const std::string& folder) override;
    [[noreturn]] void DownloadToOndraCache(const std::string& url);

private:
    DownloadableFiles::FileCheckFactory _fileCheckFactory;
    DownloadableFiles::DownloadToFileFactory _downloadFactory;
};

} // namespace Vorn::AssetBundles
