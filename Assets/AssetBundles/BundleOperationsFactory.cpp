/*
 * Turns each bundle step into calls on the repositories and converts their answers into the
 * handler's result and operation types. The two checks on the device treat an unreadable download
 * as missing and go on to the next place, while decompression and loading ask the download folder
 * directly and let its error end the step. Work that is finished within the call still comes back
 * as an operation, so callers handle one form.
 */
#include "AssetBundles/BundleOperationsFactory.h"

#include "AssetBundles/BundleRepository.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/Async/AOps/Transformation.h"
#include "ferrox/corlib/System/Exceptions.h"

namespace Vorn::AssetBundles {

namespace {

// A null answer becomes Unknown, not Absent, because nothing was learned about the bundle.
Ptr<IBundleCheckResult> FromLocal(const Ptr<ILocalCheckResult>& local) {
    return local ? std::make_shared<BundleCheckResult>(*local)
                 : std::make_shared<BundleCheckResult>(BundleState::Unknown, std::nullopt);
}
bool IsReady(const Ptr<ILocalCheckResult>& local) {
    return local && local->localBundleState() == LocalBundleState::Ready;
}
Ptr<DecompressOperation> DoneDecompressing() {
    return AOps::Operation::ConstantAction<Ptr<IProgress>>(std::make_shared<PresetProgress>(1.0f),
                                                           {});
}
Ptr<LoadOperation> Loaded(Ptr<IBundle> bundle) {
    return AOps::Operation::ConstantFunc<Ptr<IProgress>, Ptr<IBundle>>(
        std::make_shared<PresetProgress>(1.0f), std::move(bundle), {});
}

// The download folder's copy as far as deciding where the bundle comes from: a file that differs
// from what its index says, or cannot be read, counts as missing, so the bundle is fetched again
// and the download replaces it (the file itself stays until then). Loading still checks the file
// and refuses it.
Ptr<ILocalCheckResult> UsableLocal(ILocalRepository& repository, const std::string& fileName) {
    Ptr<ILocalCheckResult> local;
    // Capture hands a raised error back as a value, so that its class can decide what happens to
    // it.
    const AOps::Error error = AOps::Capture([&] { local = repository.Check(fileName); });
    if (!error)
        return local;
    // Only IOException and its subclasses count as a bad file; any other error is raised again, so
    // it does not pass for a missing bundle.
    if (ferrox::IsSubclassOf(error->GetClass(), ferrox::ClassOf<System::IO::IOException>()))
        return std::make_shared<LocalCheckResult>(LocalBundleState::Absent, std::nullopt);
    ferrox::Raise(error);
}

// A name no local repository can hold (it would climb out of the folder, or is no file name):
// that bundle is nowhere on the device. The repositories refuse such a name with an argument
// error, which is no answer to a check.
bool IsNoLocalName(const std::string& fileName) {
    return !BundleRepository::IsPlainRelativeName(fileName);
}
Ptr<IBundleCheckResult> Missing() {
    return std::make_shared<BundleCheckResult>(BundleState::Absent, std::nullopt);
}

} // namespace

// Stops at the first copy that can be loaded right away. A compressed download does not end the
// search: with a Compressed file in the download folder and a Ready shipped copy, the answer is
// Ready.
Ptr<IBundleCheckResult> BundleOperationsFactory::CheckReady(const std::string& fileName) {
    if (IsNoLocalName(fileName))
        return Missing();
    if (Ptr<ILocalCheckResult> local = UsableLocal(*_localRepository, fileName); IsReady(local))
        return FromLocal(local);
    if (Ptr<ILocalCheckResult> shipped = _streamingAssetsRepository->CheckReady(fileName);
        IsReady(shipped))
        return FromLocal(shipped);
    if (_ondraCache->Check(fileName))
        return std::make_shared<BundleCheckResult>(BundleState::Ready, std::nullopt);
    // Unknown, not Absent: only ready copies were looked for, so a compressed one or one on the
    // server may still exist.
    return std::make_shared<BundleCheckResult>(BundleState::Unknown, std::nullopt);
}

// Any local state but Absent answers at once, so a Ready or RequiresCaching download is reported
// as such too. Otherwise the shipped content decides, and its answer is converted once that
// operation has its result.
Ptr<CheckOperation> BundleOperationsFactory::CheckCompressed(const std::string& fileName) {
    if (IsNoLocalName(fileName))
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(Missing(), {});
    Ptr<ILocalCheckResult> local = UsableLocal(*_localRepository, fileName);
    if (local && local->localBundleState() != LocalBundleState::Absent)
        return AOps::Operation::ConstantFunc<Ptr<IBundleCheckResult>>(FromLocal(local), {});
    using T = AOps::IFunc<Ptr<ILocalCheckResult>>;
    return AOps::Transformation::ToFunc(_streamingAssetsRepository->CheckCompressed(fileName),
                                        [](const Ptr<T>& o) { return FromLocal(o->result()); });
}

Ptr<CheckOperation> BundleOperationsFactory::CheckOnline(const std::string& url) {
    using T = AOps::IFunc<Ptr<IRemoteCheckResult>>;
    return AOps::Transformation::ToFunc(
        _onlineRepository->Check(url), [](const Ptr<T>& o) -> Ptr<IBundleCheckResult> {
            Ptr<IRemoteCheckResult> remote = o->result();
            // A null answer says nothing about the bundle, so it must not be reported as Absent.
            if (!remote)
                return std::make_shared<BundleCheckResult>(BundleState::Unknown, std::nullopt);
            return std::make_shared<BundleCheckResult>(*remote);
        });
}

// The transfer itself yields no result, so the state is read from the folder afterwards. That
// check does not go through UsableLocal: an unreadable new file raises its error instead of
// counting as missing. The lambda owns its repository pointer and name because it can run after
// this call has returned.
Ptr<DownloadOperation> BundleOperationsFactory::Download(const std::string& url) {
    using T = AOps::IAction<Ptr<DownloadableFiles::IDownloadProgress>>;
    Ptr<ILocalRepository> local = _localRepository;
    const std::string fileName = BundleRepository::FileNameOfUrl(url);
    return AOps::Transformation::ToFunc(
        _onlineRepository->DownloadToLocalFolder(url, local->path()),
        [](const Ptr<T>& o) { return o->progress(); },
        [local, fileName](const Ptr<T>&) { return FromLocal(local->Check(fileName)); });
}

Ptr<DecompressOperation> BundleOperationsFactory::Decompress(const std::string& fileName) {
    Ptr<DecompressOperation> operation;
    const AOps::Error error = AOps::Capture([&] {
        Ptr<ILocalCheckResult> local = _localRepository->Check(fileName);
        // The returns leave the lambda, not Decompress; only Absent, or a null answer, goes on to
        // the shipped content.
        switch (local ? local->localBundleState() : LocalBundleState::Absent) {
        case LocalBundleState::Ready:
            operation = DoneDecompressing();
            return;
        case LocalBundleState::Compressed:
            operation = _localRepository->Decompress(fileName);
            return;
        case LocalBundleState::RequiresCaching:
            operation = _localRepository->Cache(fileName);
            return;
        case LocalBundleState::Absent:
            break;
        }
        Ptr<ILocalCheckResult> shipped = _streamingAssetsRepository->CheckReady(fileName);
        // The shipped content is read-only, so its decompressed copy goes to the download folder.
        // Every state other than Ready and Compressed is handed to Cache.
        const LocalBundleState state =
            shipped ? shipped->localBundleState() : LocalBundleState::Absent;
        if (state == LocalBundleState::Ready)
            operation = DoneDecompressing();
        else if (state == LocalBundleState::Compressed)
            operation = _streamingAssetsRepository->Decompress(fileName, _localRepository->path());
        else
            operation = _streamingAssetsRepository->Cache(fileName);
    });
    // A raised error and a null operation both end here, so the caller learns of the failure from
    // an operation and never receives null.
    if (error || !operation)
        return AOps::Operation::ConstantAction<Ptr<IProgress>>(
            nullptr, error ? error
                           : ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(),
                                                           "No decompression for " + fileName));
    return operation;
}

// Uses the first place with a Ready copy, so a download that is still Compressed is passed over
// for the shipped copy or the engine's cache. The two repositories load within this call; only the
// cache supplies an operation of its own.
Ptr<LoadOperation> BundleOperationsFactory::Load(const std::string& fileName) {
    Ptr<LoadOperation> operation;
    const AOps::Error error = AOps::Capture([&] {
        if (IsReady(_localRepository->Check(fileName)))
            operation = Loaded(_localRepository->Load(fileName));
        else if (IsReady(_streamingAssetsRepository->CheckReady(fileName)))
            operation = Loaded(_streamingAssetsRepository->Load(fileName));
        else if (_ondraCache->Check(fileName))
            operation = _ondraCache->Load(fileName);
        else
            ferrox::Throw<System::Exception>("Can't load asset bundle " + fileName);
    });
    if (error || !operation)
        // A repository that gives no load is a failure too, never a load of no bundle.
        return AOps::Operation::ConstantFunc<Ptr<IProgress>, Ptr<IBundle>>(
            nullptr, nullptr,
            error ? error
                  : ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(),
                                                  "Can't load asset bundle " + fileName));
    return operation;
}

} // namespace Vorn::AssetBundles
