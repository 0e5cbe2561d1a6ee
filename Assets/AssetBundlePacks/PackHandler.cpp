/*
 * Checks, downloads, decompresses and loads content packs, each made of an index bundle and the
 * bundles its index lists. PackHandler's methods build chains of asynchronous operations: the
 * index bundle is dealt with first, its index is read, and the listed bundles are then handled
 * together. The steps share a State object with the cached index, the index file's size and the
 * optional BundleFacts, which answer for sizes and hashes once an index is recorded.
 * PackRepository uses like chains to name the bundles to keep in the cache, and
 * TrackingPackHandler reports the start and finish of another handler's operations.
 */
#include "AssetBundlePacks/PackHandler.h"

#include "Foundation/Async/AOps/Catching.h"
#include "Foundation/Async/AOps/Chaining.h"
#include "Foundation/Async/AOps/Joining.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/Async/AOps/Transformation.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace Vorn::AssetBundlePacks {

using AOps::IOperation;
using AssetBundles::CheckOperation;
using AssetBundles::DecompressOperation;
using AssetBundles::DownloadOperation;
using AssetBundles::LoadOperation;

namespace {

// A second operation started when the first has succeeded; progress and result read from the
// second (none before it starts).
template <class TP, class TR, class S>
Ptr<AOps::IProgressFunc<TP, TR>>
Then(const Ptr<IOperation>& first, std::function<Ptr<S>(const Ptr<IOperation>&)> next,
     std::function<TP(const Ptr<S>&)> progress, std::function<TR(const Ptr<S>&)> result) {
    using Chain = AOps::Impl::IntegratedChainOperation<IOperation, S, TP, TR>;
    // Progress or result may be asked for while the second operation does not exist yet; both
    // wrappers then answer with a default value, a null pointer for pointer types. The same
    // default stands in when the caller passes no function, as ThenOp does for both.
    return Chain::Create(
        first, std::move(next),
        [progress](const Ptr<IOperation>&, const Ptr<S>& s) {
            return s && progress ? progress(s) : TP{};
        },
        [result](const Ptr<IOperation>&, const Ptr<S>& s) {
            return s && result ? result(s) : TR{};
        });
}

template <class S>
Ptr<AOps::IFunc<typename S::ResultType>>
ThenFunc(const Ptr<IOperation>& first, std::function<Ptr<S>(const Ptr<IOperation>&)> next) {
    using R = typename S::ResultType;
    // The chain has no progress of its own, and its result is that of the second operation. The
    // outcome of the first is seen only by the function that starts the second.
    return Then<AOps::None, R, S>(first, std::move(next), nullptr,
                                  [](const Ptr<S>& s) { return s->result(); });
}

template <class S>
Ptr<IOperation> ThenOp(const Ptr<IOperation>& first,
                       std::function<Ptr<S>(const Ptr<IOperation>&)> next) {
    // Drops the second operation's result and keeps its completion. This suits steps such as
    // Decompress, after which the next step goes on by file name.
    return Then<AOps::None, AOps::None, S>(first, std::move(next), nullptr, nullptr);
}

// IOperation carries no result type, so the type named here must be the one the operation really
// produces; callers pass an index-reading step.
std::shared_ptr<Index> IndexOf(const Ptr<IOperation>& op) {
    return AOps::ResultOf<std::shared_ptr<Index>>(op.get());
}

Ptr<IPack> BuildPack(const PackFactory& factory, const std::vector<Ptr<IBundle>>& bundles,
                     const Index& index) {
    // bundles[i] belongs to entry i of the index, so callers must pass the bundles in index order.
    // Entries that are null or have no asset list add no paths, and neither do assets without a
    // filename.
    PackMap map;
    std::unordered_set<std::string> seen;
    const auto& entries = index.m_assetBundles;
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        if (!entries || i >= entries->size() || !(*entries)[i] || !(*entries)[i]->m_assets)
            continue;
        for (const Index::AssetBundle::Asset& asset : *(*entries)[i]->m_assets) {
            if (!asset.m_filename)
                continue;
            // The first bundle to list an asset keeps it: if bundles 0 and 2 list "Art/Tree.png"
            // and "art\tree.png", the one key "art/tree.png" maps to bundle 0.
            std::string key = NormalizeAssetPath(*asset.m_filename);
            if (seen.insert(key).second)
                map.emplace_back(std::move(key), bundles[i]);
        }
    }
    return factory(std::move(map));
}

// Serves check and download operations alike, since both give a bundle check result.
template <class Op>
std::vector<Ptr<IBundleCheckResult>> CheckResults(const std::vector<Ptr<Op>>& operations) {
    std::vector<Ptr<IBundleCheckResult>> results;
    results.reserve(operations.size());
    for (const Ptr<Op>& op : operations)
        results.push_back(op->result());
    return results;
}

Ptr<IPackDownloadProgress> AggregateDownloadProgress(const BundleDownloads& downloads,
                                                     float (*f)(float downloaded, float total)) {
    // With no bundles there is nothing to wait for, so the progress is complete; this also keeps
    // the division by the count from meeting a zero.
    if (downloads.empty())
        return std::make_shared<PackDownloadProgress>(1.0f, std::nullopt);
    // Each download weighs the same, whatever its size. With one finished, one at 50 of 100 bytes
    // and one of unknown size, the linear form gives (1 + 0.5 + 0) / 3 = 0.5. The byte total is
    // summed separately from the known sizes.
    float sum = 0.0f;
    std::int64_t bytes = 0;
    for (const Ptr<DownloadOperation>& op : downloads) {
        Ptr<DownloadableFiles::IDownloadProgress> progress =
            static_cast<AOps::IProgress<Ptr<DownloadableFiles::IDownloadProgress>>&>(*op)
                .progress();
        // A flag and a plain count rather than an optional: GCC's -O1 flow analysis cannot see
        // that the optional's value is read only when it is set. Every known size is summed,
        // whatever its sign: only the sum is judged.
        bool known = false;
        std::int64_t total = 0;
        if (progress) {
            if (const std::optional<std::int64_t> size = progress->bytesToDownload()) {
                known = true;
                total = *size;
            }
        }
        if (known)
            bytes += total;
        // A finished download counts as whole even when it gives no progress or size. Otherwise
        // total is above zero only if a progress object was found, so the pointer can be used and
        // f does not divide by zero.
        if (static_cast<IOperation&>(*op).isFinished())
            sum += 1.0f;
        else if (total > 0)
            sum += f(static_cast<float>(progress->bytesDownloaded()), static_cast<float>(total));
    }
    const float fraction = sum / static_cast<float>(downloads.size());
    return std::make_shared<PackDownloadProgress>(
        fraction, bytes > 0 ? std::optional<std::int64_t>(bytes) : std::nullopt);
}

Ptr<IPackCheckResult> UnknownPack() {
    return std::make_shared<PackCheckResult>(PackState::Unknown);
}

// The device names of the index's bundles (see RTUtils::BundleLocalName), in index order.
std::vector<std::string> LocalNamesFrom(const Index& index) {
    std::vector<std::string> names = RTUtils::BundleFileNamesFrom(index);
    for (std::string& name : names)
        name = RTUtils::BundleLocalName(name);
    return names;
}

// The steps of a pack whose file name was refused.
AOps::Error RefusedNameError(const std::string& packFileName) {
    return ferrox::corlib::MakeException(ferrox::ClassOf<System::ArgumentException>(),
                                         "Not a pack file name: " + packFileName);
}
// The checks answer a refused name with an ordinary Absent result, while Download, Decompress and
// Load answer it with an operation that carries RefusedNameError. A caller that checks first thus
// sees an absent pack and not an error.
Ptr<PackCheckOperation> AbsentPack() {
    return AOps::Operation::ConstantFunc<Ptr<IPackCheckResult>>(
        std::make_shared<PackCheckResult>(PackState::Absent), {});
}

using IndexCheck = std::function<void(const Index&)>;

// Takes over the bundle and unloads it once the index has been read or refused, so the caller must
// not use it afterwards. The optional check sees the parsed index before it is handed out and may
// refuse it by throwing.
Ptr<IndexOperation> ReadIndex(const std::string& packFileName, const Ptr<IBundle>& bundle,
                              IndexCheck check) {
    if (!bundle)
        ferrox::Throw<System::ArgumentNullException>("bundle");
    Ptr<AssetBundles::AssetLoad> load = bundle->LoadAsync(
        RTUtils::IndexAssetName(packFileName), ferrox::ClassOf<OndraEngine::TextAsset>());
    return AOps::Transformation::ToFunc(
        load, [bundle, packFileName, check](const Ptr<AssetBundles::AssetLoad>& o) {
            std::shared_ptr<Index> index;
            try {
                // Fetched inside the try block, so that an error raised here also leads to the
                // unload in the handler below.
                ferrox::ObjectRef asset = o->result();
                ferrox::Ref<OndraEngine::TextAsset> text;
                if (asset != nullptr)
                    text = OndraEngine::As<OndraEngine::TextAsset>(asset.Get());
                // Covers two cases: the load gave no asset, or it gave one that is not a
                // TextAsset.
                if (text == nullptr)
                    ferrox::Throw<System::Exception>("The index of " + packFileName +
                                                     " is not a text asset");
                const std::string document = ferrox::ToUtf8(text->get_text().Get());
                index = RTUtils::LoadIndex(document);
                // The hash in the name is the pack's version mark: an index bundle holding
                // another document is not this pack (damaged, or another pack's file).
                if (const auto sha256 = RTUtils::Sha256OfPackName(packFileName);
                    sha256 && AssetBundles::Sha256OfBytes(document) != *sha256)
                    ferrox::Throw<System::IO::IOException>("The index of " + packFileName +
                                                           " does not match the hash of its name");
                if (check)
                    check(*index);
            } catch (...) {
                // A refused index lets its bundle go too: left loaded, the same file could
                // never be loaded again.
                bundle->Unload();
                throw;
            }
            // The index holds its own strings, so it stays usable after its bundle is gone.
            bundle->Unload();
            return index;
        });
}

} // namespace

namespace RTUtils {

// The engine is asked on first use and the parsed version is kept. If the text is null or has
// fewer than three parts, parsing raises, the static stays uninitialised and the next call tries
// again.
const Version& OndraVersion() {
    static const Version version = [] {
        const ferrox::StringRef text = OndraEngine::Application::get_ondraVersion();
        return ParseOndraVersion(text ? ferrox::ToUtf8(text.Get()) : std::string());
    }();
    return version;
}

bool UncompressedAssetBundlesAllowed() {
    return UncompressedAssetBundlesAllowed(OndraVersion());
}

Ptr<IndexOperation> LoadIndexAndUnloadBundle(const std::string& packFileName,
                                             const Ptr<IBundle>& bundle) {
    // Passes no extra check, so the pack size is not compared here as it is in
    // PackHandler::LoadIndex.
    return ReadIndex(packFileName, bundle, nullptr);
}

// Accepts the text between the last underscore and the last dot if it is 64 hexadecimal digits,
// the length of a SHA-256 in that form. "level_12ab.bundle" therefore has no hash, and ReadIndex
// skips its comparison.
std::optional<std::string> Sha256OfPackName(const std::string& packFileName) {
    std::string base = AssetBundles::BundleRepository::FileNameOfUrl(packFileName);
    if (const auto dot = base.find_last_of('.'); dot != std::string::npos)
        base.erase(dot);
    const auto underscore = base.find_last_of('_');
    if (underscore == std::string::npos)
        return std::nullopt;
    std::string hash = base.substr(underscore + 1);
    if (hash.size() != 64 || !IsHash(hash))
        return std::nullopt;
    for (char& c : hash)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hash;
}

std::string BundleLocalName(const std::string& bundleFileName) {
    return AssetBundles::BundleRepository::FileNameOfUrl(bundleFileName);
}

} // namespace RTUtils

PackHandler::PackHandler(std::string packFileName, std::string onlineDir,
                         Ptr<IBundleRepository> bundleRepository)
    : PackHandler(std::move(packFileName), std::move(onlineDir), std::move(bundleRepository),
                  DefaultPackFactory(), &PackHandler::AsympthoticAggregateDownloadProgress) {}

PackHandler::PackHandler(std::string packFileName, std::string onlineDir,
                         Ptr<IBundleRepository> bundleRepository, PackFactory packFactory,
                         PackDownloadProgressAggregator packDownloadProgressAggregator,
                         std::shared_ptr<BundleFacts> bundleFacts)
    : _packFileName(std::move(packFileName)), _onlineDir(std::move(onlineDir)),
      _bundleRepository(std::move(bundleRepository)), _packFactory(std::move(packFactory)),
      _packDownloadProgressAggregator(std::move(packDownloadProgressAggregator)) {
    // May be null; LoadIndex then skips both the pack size comparison and the recording of facts.
    _state->facts = std::move(bundleFacts);
    // A name from the asset map that would climb out of the bundle folder (or is no file name)
    // names no pack: it is unavailable, and the others go on.
    _refusedName = !AssetBundles::BundleRepository::IsPlainRelativeName(_packFileName);
    if (_refusedName)
        OndraEngine::Debug::LogError(
            ferrox::NewString("Pack file name refused, the pack is unavailable: " + _packFileName)
                .Get());
}

// A null result, or one without a size, leaves the size noted earlier in place. The method can be
// const because it changes the shared State and not the handler's own members.
void PackHandler::NoteIndexFile(const Ptr<IBundleCheckResult>& result) const {
    if (result && result->bundleSize())
        _state->indexFileSize = result->bundleSize();
}

// The returned function holds copies of the state pointer, the name and the repository pointer,
// and no pointer to the handler, so steps that run later do not depend on the handler still
// existing.
std::function<Ptr<IndexOperation>()> PackHandler::IndexLoader() const {
    return [state = _state, name = _packFileName, repository = _bundleRepository] {
        return LoadIndex(state, name, repository);
    };
}

Ptr<IndexOperation> PackHandler::LoadIndex(const std::shared_ptr<State>& state,
                                           const std::string& name,
                                           const Ptr<IBundleRepository>& bundleRepository) {
    // Once an index has been read successfully, later operations on this state get it from here,
    // without loading the index bundle again.
    if (state->cachedIndex)
        return AOps::Operation::ConstantFunc<std::shared_ptr<Index>>(state->cachedIndex, {});
    // The asset map's pack size is the index bundle and the bundles together.
    IndexCheck sizes = [state, name](const Index& index) {
        const std::optional<std::int64_t> packSize =
            state->facts ? state->facts->PackSize(name) : std::nullopt;
        if (!packSize || *packSize <= 0 || !state->indexFileSize)
            return;
        std::int64_t total = *state->indexFileSize;
        if (index.m_assetBundles)
            for (const auto& bundle : *index.m_assetBundles)
                total += bundle ? bundle->Size() : 0;
        if (total != *packSize)
            ferrox::Throw<System::IO::IOException>(
                "The pack " + name + " has " + std::to_string(total) +
                " bytes, the asset map gives " + std::to_string(*packSize));
    };
    // The size check goes into ReadIndex and is not run on the finished index, so that a mismatch
    // makes the read itself fail and nothing is cached.
    Ptr<IndexOperation> read = ThenFunc<IndexOperation>(
        bundleRepository->Load(name), [name, sizes](const Ptr<IOperation>& loaded) {
            return ReadIndex(name, AOps::ResultOf<Ptr<IBundle>>(loaded.get()), sizes);
        });
    // The handler added below is kept by the operation itself, so it gets a raw pointer: a counted
    // one would make the operation keep itself alive.
    IndexOperation* raw = read.get();
    static_cast<IOperation&>(*read).add_finished([state, raw] {
        // Only a successful read is cached, so after a failure the next call loads the index
        // again.
        if (!raw->exception() && raw->result()) {
            state->cachedIndex = raw->result();
            if (state->facts)
                state->facts->Record(*state->cachedIndex);
        }
    });
    return read;
}

// Facts are filed under the local file names, which are also the names the repository is asked
// about. Names and bundles match by position, and null bundles are passed over. A later index that
// lists the same name replaces the earlier fact.
void BundleFacts::Record(const Index& index) {
    const std::vector<std::string> names = LocalNamesFrom(index);
    for (std::size_t i = 0; i < names.size() && index.m_assetBundles; ++i) {
        const auto& bundle = (*index.m_assetBundles)[i];
        if (bundle)
            _facts[names[i]] = Fact{bundle->m_size, bundle->m_contentHash};
    }
}

std::optional<AssetBundles::ExpectedBundleFile>
BundleFacts::Expected(const std::string& fileName) const {
    const auto it = _facts.find(fileName);
    if (it == _facts.end())
        return std::nullopt;
    AssetBundles::ExpectedBundleFile expected;
    expected.size = it->second.size;
    // A content hash is taken as SHA-256 only if it has 64 hexadecimal digits. A shorter one is
    // left out here, but can still give a cache version through Version.
    if (RTUtils::IsHash(it->second.contentHash) && it->second.contentHash->size() == 64)
        expected.sha256 = it->second.contentHash;
    return expected;
}

// With no size function set, pack sizes are unknown, which turns off the comparison in LoadIndex.
std::optional<std::int64_t> BundleFacts::PackSize(const std::string& packFileName) const {
    return _packSize ? _packSize(packFileName) : std::nullopt;
}

// 0 is the answer for a file that no recorded index lists, as well as for a hash that gives no
// version.
std::int32_t BundleFacts::Version(const std::string& fileName) const {
    const auto it = _facts.find(fileName);
    return it == _facts.end() ? 0 : RTUtils::HashToVersion(it->second.contentHash);
}

AssetBundles::ExpectedBundleFileLookup
BundleFacts::ExpectedLookup(const std::shared_ptr<BundleFacts>& facts) {
    // The lookup shares ownership of the facts and reads them at each call, so it can be handed
    // out before an index is read and sees what Record adds later.
    return [facts](const std::string& fileName) { return facts->Expected(fileName); };
}

AssetBundles::BundleVersionLookup
BundleFacts::VersionLookup(const std::shared_ptr<BundleFacts>& facts) {
    return [facts](const std::string& fileName) { return facts->Version(fileName); };
}

// The pack is only as far along as its least advanced bundle: std::min picks the lower enumerator,
// so the numeric order of BundleState matters, and the cast needs PackState to use the same
// numbers. A missing result counts as Unknown.
Ptr<IPackCheckResult>
PackHandler::AggregatePackState(const std::vector<Ptr<IBundleCheckResult>>& results) {
    BundleState state = BundleState::Ready;
    // Starts at 0 because an unset size makes the sum unset for good: 10 and 20 give 30, while 10,
    // unknown and 20 give none. With no bundles the pack is Ready with size 0.
    std::optional<std::int64_t> size = 0;
    for (const Ptr<IBundleCheckResult>& result : results) {
        const BundleState bundleState = result ? result->bundleState() : BundleState::Unknown;
        const std::optional<std::int64_t> bundleSize = result ? result->bundleSize() : std::nullopt;
        state = std::min(state, bundleState);
        size = size && bundleSize ? std::optional<std::int64_t>(*size + *bundleSize) : std::nullopt;
    }
    return std::make_shared<PackCheckResult>(static_cast<PackState>(state), size);
}

// Bundles without a fraction are left out and do not pull the average down: 0.2, none and 0.6 give
// 0.4. If none of them has a fraction, the average has none either.
BundleProgress PackHandler::AverageProgress(const std::vector<BundleProgress>& progresses) {
    float sum = 0.0f;
    int count = 0;
    for (const BundleProgress& progress : progresses)
        if (const std::optional<float> fraction = progress ? progress->fraction() : std::nullopt) {
            sum += *fraction;
            ++count;
        }
    return std::make_shared<AssetBundles::PresetProgress>(
        count == 0 ? std::nullopt : std::optional<float>(sum / static_cast<float>(count)));
}

Ptr<IPackDownloadProgress>
PackHandler::LinearAggregateDownloadProgress(const BundleDownloads& downloads) {
    return AggregateDownloadProgress(downloads, [](float d, float t) { return d / t; });
}

// Rises fast at first and then ever more slowly: with d at a third of t it gives 0.5, with d equal
// to t it gives 1 - 1/4 = 0.75. A download thus reaches its full share only by finishing, even if
// more bytes arrive than were announced.
Ptr<IPackDownloadProgress>
PackHandler::AsympthoticAggregateDownloadProgress(const BundleDownloads& downloads) {
    return AggregateDownloadProgress(
        downloads, [](float d, float t) { return 1.0f - 1.0f / (d * 3 / t + 1); });
}

Ptr<IPack> PackHandler::CreatePack(const std::vector<Ptr<IBundle>>& bundles,
                                   const Index& index) const {
    return BuildPack(_packFactory, bundles, index);
}

// The index bundle's file size is noted before the index is loaded, since LoadIndex compares it
// with the pack size. The listed bundles are then asked about by local name, and their states
// alone make up the aggregated result.
Ptr<PackCheckOperation> PackHandler::CheckReady() {
    if (_refusedName)
        return AbsentPack();
    // Records the index bundle's state (and its file's size).
    NoteIndexFile(_bundleRepository->CheckReady(_packFileName));
    Ptr<IBundleRepository> repository = _bundleRepository;
    Ptr<PackCheckOperation> chain = ThenFunc<PackCheckOperation>(
        IndexLoader()(), [repository](const Ptr<IOperation>& indexOp) -> Ptr<PackCheckOperation> {
            std::vector<Ptr<IBundleCheckResult>> results;
            for (const std::string& name : LocalNamesFrom(*IndexOf(indexOp)))
                results.push_back(repository->CheckReady(name));
            return AOps::Operation::ConstantFunc<Ptr<IPackCheckResult>>(AggregatePackState(results),
                                                                        {});
        });
    // If the index bundle's state does not allow loading, the pack's contents cannot be listed, so
    // this error becomes the result Unknown. No other exception type is handled here.
    return AOps::Catching::Catch(chain)
        ->OnResult<AssetBundles::LoadBundleStateException>(
            [](const ferrox::Ref<AssetBundles::LoadBundleStateException>&) {
                return UnknownPack();
            })
        ->Done();
}

namespace {

// Folds the results of all the checks into one pack state. CheckReady needs no such join, because
// the repository answers it at once.
Ptr<PackCheckOperation> JoinChecks(std::vector<Ptr<CheckOperation>> checks) {
    return AOps::Joining::JoinOps(std::move(checks))
        ->template WithResult<Ptr<IPackCheckResult>>(
            [](const std::vector<Ptr<CheckOperation>>& ops) {
                return PackHandler::AggregatePackState(CheckResults(ops));
            });
}

} // namespace

// The names of the bundles are inside the index, so this check also decompresses and reads the
// index bundle; the listed bundles are only checked. The order is fixed: check the index bundle,
// decompress it, read it, check the rest.
Ptr<PackCheckOperation> PackHandler::CheckCompressed() {
    if (_refusedName)
        return AbsentPack();
    // Copies for the lambdas below, which may run after this method has returned and so capture by
    // value.
    Ptr<IBundleRepository> repository = _bundleRepository;
    const std::string index = _packFileName;
    auto loadIndex = IndexLoader();
    Ptr<IOperation> unpacked = ThenOp<DecompressOperation>(
        repository->CheckCompressed(index),
        [repository, index](const Ptr<IOperation>&) { return repository->Decompress(index); });
    Ptr<IOperation> indexRead = ThenFunc<IndexOperation>(
        unpacked, [loadIndex](const Ptr<IOperation>&) { return loadIndex(); });
    Ptr<PackCheckOperation> chain =
        ThenFunc<PackCheckOperation>(indexRead, [repository](const Ptr<IOperation>& indexOp) {
            std::vector<Ptr<CheckOperation>> checks;
            for (const std::string& name : LocalNamesFrom(*IndexOf(indexOp)))
                checks.push_back(repository->CheckCompressed(name));
            return JoinChecks(std::move(checks));
        });
    return AOps::Catching::Catch(chain)
        ->OnResult<AssetBundles::DecompressBundleStateException>(
            [](const ferrox::Ref<AssetBundles::DecompressBundleStateException>&) {
                return UnknownPack();
            })
        ->Done();
}

Ptr<DownloadOperation> PackHandler::DownloadIndex(const std::shared_ptr<State>& state,
                                                  const Ptr<IBundleRepository>& repository,
                                                  const std::string& indexUrl) {
    Ptr<DownloadOperation> download = repository->Download(indexUrl);
    DownloadOperation* raw = download.get();
    // LoadIndex compares this size with the pack size, so it is noted when the download finishes.
    // A failed download, or a result without a size, leaves the earlier value. The raw pointer
    // avoids the cycle described in LoadIndex.
    static_cast<IOperation&>(*download).add_finished([state, raw] {
        if (!raw->exception())
            if (Ptr<IBundleCheckResult> result = raw->result(); result && result->bundleSize())
                state->indexFileSize = result->bundleSize();
    });
    return download;
}

// Although a check, this downloads and decompresses the index bundle, because only the index tells
// which other bundles to look for. Those are then looked up online without being downloaded.
Ptr<PackCheckOperation> PackHandler::CheckOnline() {
    if (_refusedName)
        return AbsentPack();
    Ptr<IBundleRepository> repository = _bundleRepository;
    const std::string index = _packFileName;
    const std::string indexUrl = IndexUrl();
    const std::string onlineDir = _onlineDir;
    auto loadIndex = IndexLoader();
    Ptr<IOperation> downloaded =
        ThenOp<DownloadOperation>(repository->CheckOnline(indexUrl),
                                  [state = _state, repository, indexUrl](const Ptr<IOperation>&) {
                                      return DownloadIndex(state, repository, indexUrl);
                                  });
    Ptr<IOperation> unpacked =
        ThenOp<DecompressOperation>(downloaded, [repository, index](const Ptr<IOperation>&) {
            return repository->Decompress(index);
        });
    Ptr<IOperation> indexRead = ThenFunc<IndexOperation>(
        unpacked, [loadIndex](const Ptr<IOperation>&) { return loadIndex(); });
    Ptr<PackCheckOperation> chain = ThenFunc<PackCheckOperation>(
        indexRead, [repository, onlineDir](const Ptr<IOperation>& indexOp) {
            std::vector<Ptr<CheckOperation>> checks;
            // Online paths keep the folders of the bundle's URL, so the full file names are used
            // and not the local ones: with "base" as the online folder, "./packs/a.bundle" is
            // sought at "base/packs/a.bundle".
            for (const std::string& name : RTUtils::BundleFileNamesFrom(*IndexOf(indexOp)))
                checks.push_back(repository->CheckOnline(onlineDir + "/" + name));
            return JoinChecks(std::move(checks));
        });
    // This exception carries the bundle's state, and the pack takes it over instead of becoming
    // Unknown. The cast again needs both enumerations to share their numbers.
    return AOps::Catching::Catch(chain)
        ->OnResult<AssetBundles::DownloadBundleStateException>(
            [](const ferrox::Ref<AssetBundles::DownloadBundleStateException>& error)
                -> Ptr<IPackCheckResult> {
                return std::make_shared<PackCheckResult>(
                    static_cast<PackState>(error->bundleState));
            })
        ->Done();
}

// Downloads the index bundle without an online check first, unpacks and reads it, then requests
// all the listed bundles and joins their downloads. Until that joined operation exists, the
// progress is a null pointer, as Then has nothing to ask.
Ptr<PackDownloadOperation> PackHandler::Download() {
    if (_refusedName)
        return AOps::Operation::ConstantFunc<Ptr<IPackDownloadProgress>, Ptr<IPackCheckResult>>(
            nullptr, nullptr, RefusedNameError(_packFileName));
    Ptr<IBundleRepository> repository = _bundleRepository;
    const std::string index = _packFileName;
    const std::string indexUrl = IndexUrl();
    const std::string onlineDir = _onlineDir;
    auto loadIndex = IndexLoader();
    PackDownloadProgressAggregator aggregator = _packDownloadProgressAggregator;
    Ptr<IOperation> unpacked = ThenOp<DecompressOperation>(
        DownloadIndex(_state, repository, indexUrl),
        [repository, index](const Ptr<IOperation>&) { return repository->Decompress(index); });
    Ptr<IOperation> indexRead = ThenFunc<IndexOperation>(
        unpacked, [loadIndex](const Ptr<IOperation>&) { return loadIndex(); });
    using S = PackDownloadOperation;
    return Then<Ptr<IPackDownloadProgress>, Ptr<IPackCheckResult>, S>(
        indexRead,
        [repository, onlineDir, aggregator](const Ptr<IOperation>& indexOp) -> Ptr<S> {
            BundleDownloads downloads;
            for (const std::string& name : RTUtils::BundleFileNamesFrom(*IndexOf(indexOp)))
                downloads.push_back(repository->Download(onlineDir + "/" + name));
            // The aggregator chosen in the constructor sees all the downloads at once, and the
            // results are folded as in the checks, so a finished download also tells the pack's
            // state and size.
            return AOps::Joining::JoinOps(std::move(downloads))
                ->template WithProgress<Ptr<IPackDownloadProgress>>(aggregator)
                ->template WithResult<Ptr<IPackCheckResult>>([](const BundleDownloads& ops) {
                    return AggregatePackState(CheckResults(ops));
                });
        },
        [](const Ptr<S>& s) { return s->progress(); }, [](const Ptr<S>& s) { return s->result(); });
}

// The index bundle is unpacked first, since the list of the others is inside it. The progress is
// the average over the listed bundles and is null during the index steps.
Ptr<PackDecompressOperation> PackHandler::Decompress() {
    if (_refusedName)
        return AOps::Operation::ConstantAction<BundleProgress>(nullptr,
                                                               RefusedNameError(_packFileName));
    Ptr<IBundleRepository> repository = _bundleRepository;
    const std::string index = _packFileName;
    auto loadIndex = IndexLoader();
    Ptr<IOperation> indexRead = ThenFunc<IndexOperation>(
        repository->Decompress(index), [loadIndex](const Ptr<IOperation>&) { return loadIndex(); });
    using S = PackDecompressOperation;
    return Then<BundleProgress, AOps::None, S>(
        indexRead,
        [repository](const Ptr<IOperation>& indexOp) -> Ptr<S> {
            std::vector<Ptr<DecompressOperation>> steps;
            for (const std::string& name : LocalNamesFrom(*IndexOf(indexOp)))
                steps.push_back(repository->Decompress(name));
            return AOps::Joining::JoinOps(std::move(steps))
                ->template WithProgress<BundleProgress>(
                    [](const std::vector<Ptr<DecompressOperation>>& ops) {
                        std::vector<BundleProgress> progresses;
                        for (const auto& op : ops)
                            progresses.push_back(op->progress());
                        return AverageProgress(progresses);
                    });
        },
        [](const Ptr<S>& s) { return s->progress(); }, nullptr);
}

// Reads the index, or takes the cached one, then loads the listed bundles and makes a pack of
// them. Unlike Download and Decompress it does not prepare the index bundle first, so that bundle
// must already be loadable.
Ptr<PackLoadOperation> PackHandler::Load() {
    if (_refusedName)
        return AOps::Operation::ConstantFunc<BundleProgress, Ptr<IPack>>(
            nullptr, nullptr, RefusedNameError(_packFileName));
    Ptr<IBundleRepository> repository = _bundleRepository;
    PackFactory factory = _packFactory;
    using S = PackLoadOperation;
    return Then<BundleProgress, Ptr<IPack>, S>(
        IndexLoader()(),
        [repository, factory](const Ptr<IOperation>& indexOp) -> Ptr<S> {
            // The result function below holds this pointer, as it needs the index after this step
            // has returned. Loads are requested in index order and their results gathered in that
            // order, which lets BuildPack pair bundle i with entry i.
            std::shared_ptr<Index> index = IndexOf(indexOp);
            std::vector<Ptr<LoadOperation>> loads;
            for (const std::string& name : LocalNamesFrom(*index))
                loads.push_back(repository->Load(name));
            return AOps::Joining::JoinOps(std::move(loads))
                ->template WithProgress<BundleProgress>(
                    [](const std::vector<Ptr<LoadOperation>>& ops) {
                        std::vector<BundleProgress> progresses;
                        for (const auto& op : ops)
                            progresses.push_back(op->progress());
                        return AverageProgress(progresses);
                    })
                ->template WithResult<Ptr<IPack>>(
                    [factory, index](const std::vector<Ptr<LoadOperation>>& ops) {
                        std::vector<Ptr<IBundle>> bundles;
                        for (const auto& op : ops)
                            bundles.push_back(op->result());
                        return BuildPack(factory, bundles, *index);
                    });
        },
        [](const Ptr<S>& s) { return s->progress(); }, [](const Ptr<S>& s) { return s->result(); });
}

// Runs the whole chain for one pack without a PackHandler, so neither a cached index nor the pack
// size comparison is involved. The result is the local file names of the bundles the index lists.
Ptr<BundleNamesOperation> PackRepository::GetPackBundles(const std::string& packUrl) {
    const auto slash = packUrl.find_last_of('/');
    // The repository downloads by URL but decompresses and loads by file name:
    // "base/packs/level.bundle" gives "level.bundle".
    const std::string name = slash == std::string::npos ? packUrl : packUrl.substr(slash + 1);
    Ptr<IBundleRepository> repository = _bundleRepository;
    Ptr<IOperation> downloaded = ThenOp<DownloadOperation>(
        repository->CheckOnline(packUrl),
        [repository, packUrl](const Ptr<IOperation>&) { return repository->Download(packUrl); });
    Ptr<IOperation> unpacked =
        ThenOp<DecompressOperation>(downloaded, [repository, name](const Ptr<IOperation>&) {
            return repository->Decompress(name);
        });
    Ptr<IOperation> loaded = ThenFunc<LoadOperation>(
        unpacked, [repository, name](const Ptr<IOperation>&) { return repository->Load(name); });
    Ptr<IOperation> indexRead =
        ThenFunc<IndexOperation>(loaded, [name](const Ptr<IOperation>& bundleOp) {
            return RTUtils::LoadIndexAndUnloadBundle(name,
                                                     AOps::ResultOf<Ptr<IBundle>>(bundleOp.get()));
        });
    using R = std::vector<std::string>;
    // The index is already there, so the second operation is a finished constant that just carries
    // it on; the result function then turns it into names.
    return Then<AOps::None, R, IndexOperation>(
        indexRead,
        [](const Ptr<IOperation>& indexOp) {
            return AOps::Operation::ConstantFunc<std::shared_ptr<Index>>(IndexOf(indexOp), {});
        },
        nullptr, [](const Ptr<IndexOperation>& s) { return LocalNamesFrom(*s->result()); });
}

// The names from all the packs are put into one list before the repository is called, because a
// call per pack would give it only part of the names to keep. The same list is the operation's
// result.
Ptr<ClearCacheOperation> PackRepository::ClearCache(const std::vector<std::string>& packUrls) {
    std::vector<Ptr<BundleNamesOperation>> packs;
    for (const std::string& url : packUrls)
        packs.push_back(GetPackBundles(url));
    using Ops = std::vector<Ptr<BundleNamesOperation>>;
    auto joined = AOps::Joining::JoinOps(std::move(packs))
                      ->template WithProgress<BundleProgress>([](const Ops& ops) -> BundleProgress {
                          // Progress counts packs and not bytes: one finished out of four gives
                          // 0.25. With no packs it is complete at once, which also avoids dividing
                          // by zero.
                          if (ops.empty())
                              return std::make_shared<AssetBundles::PresetProgress>(1.0f);
                          float finished = 0.0f;
                          for (const auto& op : ops)
                              finished += static_cast<IOperation&>(*op).isFinished() ? 1.0f : 0.0f;
                          return std::make_shared<AssetBundles::PresetProgress>(
                              finished / static_cast<float>(ops.size()));
                      })
                      ->template WithResult<std::vector<std::string>>([](const Ops& ops) {
                          std::vector<std::string> names;
                          for (const auto& op : ops) {
                              std::vector<std::string> pack = op->result();
                              names.insert(names.end(), pack.begin(), pack.end());
                          }
                          return names;
                      });
    using J = AOps::IProgressFunc<BundleProgress, std::vector<std::string>>;
    Ptr<J> join = joined;
    Ptr<IBundleRepository> repository = _bundleRepository;
    return AOps::Transformation::ToFunc(
        join, [](const Ptr<J>& o) { return o->progress(); },
        [repository](const Ptr<J>& o) {
            std::vector<std::string> keep = o->result();
            repository->ClearCache(keep);
            return keep;
        });
}

namespace {
// The finish is reported for success and failure alike; the listener gets the operation and can
// look at its outcome. The handler shares ownership of the listener, but holds the operation by
// raw pointer, since the operation keeps the handler.
template <class Op, class Finished>
Ptr<Op> Track(Ptr<Op> operation, Ptr<IPackHandlerNotifications> notifications, Finished finished) {
    IOperation* raw = operation.get();
    static_cast<IOperation&>(*operation).add_finished([notifications, raw, finished] {
        finished(*notifications, *raw);
    });
    return operation;
}
} // namespace

// The start is reported before the wrapped handler is called, so it comes first even when the
// returned operation is already finished, as for a refused name.
Ptr<PackCheckOperation> TrackingPackHandler::CheckReady() {
    _packHandlerNotifications->CheckReadyStarted();
    return Track(_packHandler->CheckReady(), _packHandlerNotifications,
                 [](IPackHandlerNotifications& n, IOperation& op) { n.CheckReadyFinished(op); });
}
Ptr<PackCheckOperation> TrackingPackHandler::CheckCompressed() {
    _packHandlerNotifications->CheckCompressedStarted();
    return Track(
        _packHandler->CheckCompressed(), _packHandlerNotifications,
        [](IPackHandlerNotifications& n, IOperation& op) { n.CheckCompressedFinished(op); });
}
Ptr<PackCheckOperation> TrackingPackHandler::CheckOnline() {
    _packHandlerNotifications->CheckOnlineStarted();
    return Track(_packHandler->CheckOnline(), _packHandlerNotifications,
                 [](IPackHandlerNotifications& n, IOperation& op) { n.CheckOnlineFinished(op); });
}
// The caller receives the wrapped handler's own operation, so progress and result are the same as
// without tracking.
Ptr<PackDownloadOperation> TrackingPackHandler::Download() {
    _packHandlerNotifications->DownloadStarted();
    return Track(_packHandler->Download(), _packHandlerNotifications,
                 [](IPackHandlerNotifications& n, IOperation& op) { n.DownloadFinished(op); });
}
Ptr<PackDecompressOperation> TrackingPackHandler::Decompress() {
    _packHandlerNotifications->DecompressStarted();
    return Track(_packHandler->Decompress(), _packHandlerNotifications,
                 [](IPackHandlerNotifications& n, IOperation& op) { n.DecompressFinished(op); });
}
Ptr<PackLoadOperation> TrackingPackHandler::Load() {
    _packHandlerNotifications->LoadStarted();
    return Track(_packHandler->Load(), _packHandlerNotifications,
                 [](IPackHandlerNotifications& n, IOperation& op) { n.LoadFinished(op); });
}

} // namespace Vorn::AssetBundlePacks
