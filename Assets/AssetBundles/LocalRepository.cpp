#include "AssetBundles/LocalRepository.h"

#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/Async/AOps/Transformation.h"
#include "engine-api/Application/Application.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/String.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ios>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace Vorn::AssetBundles {

namespace {

constexpr std::string_view kBundleExtension = ".ondra3d";

[[noreturn]] void ThrowIO(const std::string& message) {
    ferrox::Throw<System::IO::IOException>(message);
}

// The character goes through unsigned char because std::tolower is undefined for negative values,
// which a plain char may hold.
std::string LowerHex(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Every bundle missing: the application ships no bundle folder.
class NoShippedBundles final : public ILocalRepository {
public:
    std::string path() override { return {}; }
    Ptr<ILocalCheckResult> Check(const std::string&) override {
        return std::make_shared<LocalCheckResult>(LocalBundleState::Absent, std::nullopt);
    }
    Ptr<IBundle> Load(const std::string& name) override {
        ferrox::Throw<System::Exception>("Couldn't load uncompressed bundle " + name);
    }
    // The failure travels in the returned operation, so a caller handles it like a cache operation
    // that ran and failed.
    Ptr<CacheOperation> Cache(const std::string& name) override {
        return AOps::Operation::ConstantAction<Ptr<IProgress>>(
            nullptr, ferrox::corlib::MakeException(ferrox::ClassOf<System::Exception>(),
                                                   "No shipped bundle " + name));
    }
    Ptr<CacheOperation> Decompress(const std::string& name) override { return Cache(name); }
};

} // namespace

std::string Sha256OfBytes(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        ThrowIO("No SHA-256 digest available");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Two characters per byte, high half first: 0xAF gives 10 and 15, so "af". The 32 bytes of the
    // digest become 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

std::string Sha256OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        ThrowIO("Cannot read " + path);
    // The smart pointer frees the context on each way out, including the throws below.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        ThrowIO("No SHA-256 digest available");
    std::array<char, 64 * 1024> buffer{};
    // The last block is usually short and sets the end-of-file flag, but its bytes are hashed
    // before the loop tests the stream again. A 100 KB file takes one read of 64 KB and one of 36
    // KB; an empty file adds nothing and gets the digest of no bytes.
    while (in) {
        in.read(buffer.data(), buffer.size());
        const std::streamsize count = in.gcount();
        if (count > 0 &&
            EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(count)) != 1)
            ThrowIO("Cannot hash " + path);
    }
    // Reaching the end of the file also stops the loop, so only bad() tells a real read error from
    // a normal end. Without this test a partly read file would get a digest.
    if (in.bad())
        ThrowIO("Cannot read " + path);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1)
        ThrowIO("Cannot hash " + path);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

bool LocalRepository::IsPlainRelativeName(const std::string& name) {
    return BundleRepository::IsPlainRelativeName(name);
}

LocalRepository::LocalRepository(
    std::string path, WWWLoadFromCacheOrDownloadFactory wwwLoadFromCacheOrDownloadFactory,
    RealBundleFactory realBundleFactory, ExpectedBundleFileLookup expected,
    BundleVersionLookup versionOf)
    : _path(std::move(path)),
      _wwwLoadFromCacheOrDownloadFactory(std::move(wwwLoadFromCacheOrDownloadFactory)),
      _realBundleFactory(std::move(realBundleFactory)), _expected(std::move(expected)),
      _versionOf(std::move(versionOf)) {
    // A folder that already exists is no error here. The error_code form lets a failure surface as
    // the System.IO error that callers expect, not as a C++ filesystem exception.
    std::error_code error;
    fs::create_directories(_path, error);
    if (error)
        ThrowIO("Cannot create the bundle folder " + _path + ": " + error.message());
}

// The gate for names given to Check, Load, Cache and DeleteCachedFiles. The name is tested before
// the join because joining an absolute path with fs::path replaces the folder altogether, and ".."
// parts would lead out of it.
std::string LocalRepository::FullPath(const std::string& name) const {
    if (!IsPlainRelativeName(name))
        ferrox::Throw<System::ArgumentException>("Not a bundle file name: " + name);
    return (fs::path(_path) / name).string();
}

std::vector<std::string> LocalRepository::cachedFileNames() {
    std::vector<std::string> names;
    std::error_code error;
    // An error ends the listing without a throw: a folder that cannot be opened gives an empty
    // list, and a failed step gives the names found so far.
    for (fs::directory_iterator it(_path, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The size test leaves out a file named just ".ondra3d", which has an extension but no
        // name before it.
        if (it->is_regular_file(error) && name.size() > kBundleExtension.size() &&
            name.ends_with(kBundleExtension))
            names.push_back(name);
    }
    // Directory order is unspecified, so sorting gives callers a stable order.
    std::sort(names.begin(), names.end());
    return names;
}

void LocalRepository::DeleteCachedFiles(const std::vector<std::string>& fileNames) {
    for (const std::string& name : fileNames) {
        const std::string full = FullPath(name);
        std::error_code error;
        // Removing a file that is already gone is no error, so repeating a deletion is harmless.
        // Files deleted before a failure stay deleted.
        fs::remove(full, error);
        if (error)
            ThrowIO("Cannot delete " + full + ": " + error.message());
    }
}

// The tests run from cheap to costly: existence, header, size, and the hash, which reads the whole
// file, last.
Ptr<ILocalCheckResult> LocalRepository::Check(const std::string& name) {
    const std::string full = FullPath(name);
    std::error_code error;
    // A directory of that name, or a path whose status cannot be read, also counts as absent.
    if (!fs::is_regular_file(full, error))
        return std::make_shared<LocalCheckResult>(LocalBundleState::Absent, std::nullopt);
    // On failure file_size returns a meaningless value, so the error must be tested before length
    // is used.
    const auto length = static_cast<std::int64_t>(fs::file_size(full, error));
    if (error)
        ThrowIO("Cannot read " + full + ": " + error.message());
    std::array<char, 8> header{};
    std::streamsize read = 0;
    {
        std::ifstream in(full, std::ios::binary);
        in.read(header.data(), header.size());
        read = in.gcount();
    }
    // The view covers only the bytes actually read. A 5-byte or empty file therefore matches
    // neither marker and is refused as not being a bundle.
    const std::string_view magic(header.data(), static_cast<std::size_t>(read));
    LocalBundleState state = LocalBundleState::Absent;
    if (magic == "OndraWeb")
        state = LocalBundleState::RequiresCaching;
    else if (magic == "OndraRaw")
        state = LocalBundleState::Ready;
    else
        ferrox::Throw<System::NotSupportedException>("File " + full +
                                                     " is not detected as asset bundle");
    // The lookup is optional, and so are its answer and each field in it; whatever is missing is
    // simply not compared.
    if (_expected) {
        if (const std::optional<ExpectedBundleFile> expected = _expected(name)) {
            // The file stays: a later download replaces it.
            if (expected->size && *expected->size != length)
                ThrowIO("File " + full + " has " + std::to_string(length) + " bytes, expected " +
                        std::to_string(*expected->size));
            // Sha256OfFile gives lower case, so the expected value is lowered first; otherwise
            // "AF" and "af" would count as a mismatch.
            if (expected->sha256 && LowerHex(*expected->sha256) != Sha256OfFile(full))
                ThrowIO("File " + full + " does not match its SHA-256");
        }
    }
    return std::make_shared<LocalCheckResult>(state, length);
}

// Loads straight from the file without calling Check, so size and hash are compared only if the
// caller runs Check beforehand.
Ptr<IBundle> LocalRepository::Load(const std::string& name) {
    const std::string full = FullPath(name);
    EngineBundle bundle = OndraEngine::AssetBundle::CreateFromFile(ferrox::NewString(full).Get());
    if (bundle == nullptr)
        ferrox::Throw<System::Exception>("Couldn't load uncompressed bundle " + name);
    return _realBundleFactory(bundle);
}

// The engine cache finds an entry by URL and version. Both must therefore be formed as OndraCache
// forms them for its lookup, including the same fallback version, or the entry stored here is not
// found later.
Ptr<CacheOperation> LocalRepository::Cache(const std::string& name) {
    const std::int32_t version =
        _versionOf ? _versionOf(name) : OndraCacheHelper::ONDRA_CACHE_ASSET_BUNDLE_VERSION;
    Ptr<LoadOperation> load =
        _wwwLoadFromCacheOrDownloadFactory("file://" + FullPath(name), version);
    // The point is the engine cache's new entry: the bundle loaded on the way goes at once.
    LoadOperation* raw = load.get();
    // The callback takes a raw pointer because a shared one, held by the load's own callback,
    // would make the load keep itself alive. The result is read only when there is no exception.
    static_cast<AOps::IOperation&>(*load).add_finished([raw] {
        if (!raw->exception())
            if (Ptr<IBundle> bundle = raw->result())
                bundle->Unload();
    });
    // Callers get an action without a result, as the bundle is already unloaded; progress is still
    // read from the load.
    return AOps::Transformation::ToAction(
        load, [](const Ptr<LoadOperation>& o) { return o->progress(); });
}

// Throws at the call itself, so no operation is returned that could carry the error.
Ptr<CacheOperation> LocalRepository::Decompress(const std::string&) {
    ferrox::Throw<System::NotImplementedException>(
        "LocalRepository doesn't support decompression into local file");
}

std::string LocalStreamingAssetsRepository::FolderFor(std::int32_t platform,
                                                      const std::string& dataPath,
                                                      const std::string& subPath) {
    std::string appended;
    switch (platform) {
    case 0: // OSXEditor
    case 7: // WindowsEditor
    case 2: // WindowsPlayer
        appended = "/StreamingAssets/";
        break;
    case 1: // OSXPlayer
        appended = "/Data/StreamingAssets/";
        break;
    case 8: // IPhonePlayer
        appended = "/Raw/";
        break;
    case 11: // Android
        ferrox::corlib::ThrowNotSupported(
            "LocalStreamingAssetsRepository doesn't work on Android, please use an "
            "Androis-specific IStreamingAssets implementation");
    default:
        ferrox::corlib::ThrowNotSupported(
            "LocalStreamingAssetsRepository doesn't support " +
            ferrox::corlib::EnumName(static_cast<OndraEngine::RuntimePlatform>(platform)));
    }
    // Platform 2 with data path "C:/Game" and sub-path "bundles/" gives
    // "C:/Game/StreamingAssets/bundles/", and the loop then drops the last slash. With an empty
    // sub-path the result is the streaming folder itself.
    std::string folder = dataPath + appended + subPath;
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

LocalStreamingAssetsRepository::LocalStreamingAssetsRepository(
    const std::string& subPath, const LocalRepositoryFactory& localRepositoryFactory)
    : LocalStreamingAssetsRepository(
          static_cast<std::int32_t>(OndraEngine::Application::get_platform()),
          ferrox::ToUtf8(OndraEngine::Application::get_dataPath().Get()), subPath,
          localRepositoryFactory) {}

LocalStreamingAssetsRepository::LocalStreamingAssetsRepository(
    std::int32_t platform, const std::string& dataPath, const std::string& subPath,
    const LocalRepositoryFactory& localRepositoryFactory) {
    const std::string folder = FolderFor(platform, dataPath, subPath);
    // The application's folder is read-only: a missing bundle folder is an empty one.
    std::error_code error;
    // The factory is called only for an existing folder, since a LocalRepository creates its
    // folder on construction and would fail where writing is not allowed.
    if (fs::is_directory(folder, error))
        _localRepository = localRepositoryFactory(folder);
    else
        _localRepository = std::make_shared<NoShippedBundles>();
}

Ptr<ILocalCheckResult> LocalStreamingAssetsRepository::CheckReady(const std::string& name) {
    return _localRepository->Check(name);
}
Ptr<AOps::IFunc<Ptr<ILocalCheckResult>>>
LocalStreamingAssetsRepository::CheckCompressed(const std::string& name) {
    // The check runs before the operation is made, so its errors are thrown here and the returned
    // operation holds a result that is already known.
    return AOps::Operation::ConstantFunc<Ptr<ILocalCheckResult>>(_localRepository->Check(name), {});
}
Ptr<IBundle> LocalStreamingAssetsRepository::Load(const std::string& name) {
    return _localRepository->Load(name);
}
Ptr<CacheOperation> LocalStreamingAssetsRepository::Cache(const std::string& name) {
    return _localRepository->Cache(name);
}
Ptr<CacheOperation> LocalStreamingAssetsRepository::Decompress(const std::string&,
                                                               const std::string&) {
    ferrox::corlib::ThrowNotSupported("Local decompression is not supported");
}

} // namespace Vorn::AssetBundles
