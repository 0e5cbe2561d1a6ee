/*
 * Stores small files as two copies, each paired with a record held outside the file. The public
 * methods turn a name into a path and pass it to the implementation class, which derives copy
 * paths and record keys from it and ranks the copies by the count in their records. A read or
 * write that fails is captured, sent as an analytics event by the public layer and raised again
 * with its own type. When neither copy has a record, a read turns to the earlier one-file format.
 * The calls share two cached folder paths, and keys for unmarked paths depend on them.
 */
#include "Storage/StorageManager.h"

#include "Foundation/Logging/EngineLog.h"
#include "Platform/Kontagent/Kontagent.h"
#include "Storage/StorageNative.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Input/Handheld.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Runtime.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>
#include <optional>
#include <system_error>
#include <typeinfo>

namespace Vorn {

namespace StorageManagerInternals {
ONDRA_DEFINE_SERVICE_SLOT(StorageNativeSlot, StorageNative, NullStorageNative)
} // namespace StorageManagerInternals

using namespace StorageManagerInternals;
namespace fs = std::filesystem;

namespace {

// The prefix keeps these records apart from those of the earlier format, which are keyed by the
// bare path tail in CheckFallbackHash. Changing it would orphan every record already stored.
constexpr const char kKeyPrefix[] = "StorageManager:";
// The slashes on both sides make a marker match a whole folder name, so "/MyDocuments/" does not
// count as "/Documents/".
constexpr const char* kMarkers[] = {"/Documents/", "/Library/", "/tmp/"};

// The order matters: an internal call is looked up only once the runtime is initialised. This lets
// the folder getters run before the engine is up.
bool EngineAnswers(const char* internalCall) {
    return ferrox::IsInitialized() && ferrox::ResolveInternalCall(internalCall) != nullptr;
}

// Gives an empty string both when the engine cannot answer and when it answers null, so callers
// have one case to handle. Combine then leaves a name as it is.
std::string EngineFolder(const char* call, ferrox::StringRef (*get)()) {
    if (!EngineAnswers(call))
        return std::string();
    ferrox::StringRef path = get();
    return path == nullptr ? std::string() : ferrox::ToUtf8(path.Get());
}

std::string EnginePersistentDataPath() {
    return EngineFolder("OndraEngine.Application::get_persistentDataPath()",
                        &OndraEngine::Application::get_persistentDataPath);
}

std::string EngineTemporaryCachePath() {
    return EngineFolder("OndraEngine.Application::get_temporaryCachePath()",
                        &OndraEngine::Application::get_temporaryCachePath);
}

// An empty optional means "not asked yet", which differs from a stored empty string. Once filled,
// even with an empty answer, the value stays until a setter or ResetForTests changes it.
std::optional<std::string> g_PersistentDataPath;
std::optional<std::string> g_TemporaryCachePath;

bool IsRooted(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// A rooted name wins over the folder, so callers may pass an absolute path where a name is
// expected. "/d" and "a.sav" give "/d/a.sav", and so do "/d/" and "a.sav"; "/d" and "/x/a.sav"
// give "/x/a.sav".
std::string Combine(const std::string& folder, const std::string& name) {
    if (IsRooted(name) || folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The path from the first marker on, or from a configured folder's role; nothing otherwise.
std::optional<std::string> KeyTail(const std::string& file) {
    // Markers are tried in array order, not by their position in the path:
    // "/v/Library/a/Documents/b" gives "/Documents/b". What stands before the marker is dropped,
    // so a save keeps its key when the folder above the marker moves.
    for (const char* marker : kMarkers) {
        const size_t at = file.find(marker);
        if (at != std::string::npos)
            return file.substr(at);
    }
    // Folders given by option or environment need not hold a marker: their role keys them.
    const std::pair<const std::string*, const char*> roles[] = {
        {&StorageManager::PersistentDataPath(), "/Documents/"},
        {&StorageManager::TemporaryCachePath(), "/Library/Caches/"}};
    // With the persistent folder set to "/data/saves/", the file "/data/saves/a/b.dat" gets the
    // tail "/Documents/a/b.dat". A later change of the configured folder therefore leaves the keys
    // of files inside it unchanged.
    for (const auto& role : roles) {
        std::string root = *role.first;
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        // The slash right after the root is required, or "/data/saves2/x" would pass as lying
        // inside "/data/saves". The length test asks for at least one character after that slash,
        // so the folder itself has no key.
        if (IsRooted(root) && file.size() > root.size() + 1 &&
            file.compare(0, root.size(), root) == 0 && file[root.size()] == '/')
            return std::string(role.second) + file.substr(root.size() + 1);
    }
    return std::nullopt;
}

// The strict form of KeyTail, used wherever a record is read, written or deleted. A relative path
// and a rooted path without a key fail with different messages.
std::string KeyTailOrFail(const std::string& file) {
    if (!IsRooted(file))
        throw StorageManager::StorageManagerException(
            "Cannot use relative file path for access on iOS");
    std::optional<std::string> tail = KeyTail(file);
    if (!tail)
        throw StorageManager::StorageManagerException("The file path " + file +
                                                      " is invalid on iOS");
    return *tail;
}

// File name parts as the save layout uses them: B (name without extension) and E (extension
// with its dot; empty when there is none or the name ends with the dot).
void SplitName(const std::string& fileName, std::string& base, std::string& extension) {
    // Only the last dot splits: "a.tar.gz" gives "a.tar" and ".gz", "name." gives "name" and
    // nothing, and ".cfg" gives an empty base and ".cfg".
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) {
        base = fileName;
        extension.clear();
        return;
    }
    base = fileName.substr(0, dot);
    extension = dot + 1 == fileName.size() ? std::string() : fileName.substr(dot);
}

void SplitPath(const std::string& path, std::string& folder, std::string& fileName) {
    const size_t slash = path.rfind('/');
    // A slash at position 0 is kept as the folder, so "/a" splits into "/" and "a" and stays
    // rooted when Combine joins it again. A path without a slash has an empty folder.
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
    fileName = slash == std::string::npos ? path : path.substr(slash + 1);
}

Hash ZeroHash() {
    return Hash{};
}

// The whole text must be one number within the 32-bit range: "12x", an empty text and a lone "+"
// are all refused.
bool ParseCount(const std::string& text, std::int32_t& count) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over first.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [rest, error] = std::from_chars(begin, end, count);
    return error == std::errc() && rest == end && begin != end;
}

// Empty parts are kept, so the result has one part more than there are separators: "" gives one
// empty part and "a;" gives two. The record checks rely on this exact number.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// The Base64 alphabet has no semicolon, so splitting the record at ';' gives back exactly the
// count and the hash. A 32-byte hash becomes 44 characters. GetSaveFileInfo parses this form, and
// the two must change together.
std::string RecordText(const SaveFileInfo& info) {
    return std::to_string(info.count) + ";" + ToBase64(info.hash.data(), info.hash.size());
}

// Throws and catches the error at once, because CaptureCurrent works on the exception being
// handled. The error thus gets the same form as one caught from a real failure.
template <class E> StorageManager::CaughtException Capture(const E& error) {
    try {
        throw error;
    } catch (...) {
        return StorageManager::CaptureCurrent();
    }
}

// A name without "::" is returned unchanged.
std::string Demangled(const char* name) {
    // Type names are reported by their last component, as the class library names them.
    std::string text = name;
    const size_t colon = text.rfind("::");
    return colon == std::string::npos ? text : text.substr(colon + 2);
}

// The failure report: an analytics event with the save's key form and each exception.
void Report(const char* event, const std::string& path,
            const std::vector<StorageManager::CaughtException>& errors) {
    using StringData = Kontagent::StringData;
    // The path goes through ReportPath, which also copes with paths that have no key, so building
    // a report does not fail on the very path that caused the error.
    ferrox::Ref<StringData> data = StringData::New();
    data->Add(ferrox::NewString("Save Path"),
              ferrox::NewString(StorageManagerImplementation::ReportPath(path)));
    for (const StorageManager::CaughtException& error : errors) {
        const std::string text = error.typeName + ": " + error.message;
        // Type and message are part of the key, so different errors in one event get separate
        // entries, while two equal errors build the same two keys.
        data->set_Item(ferrox::NewString("Exception " + text + " Type"),
                       ferrox::NewString(error.typeName));
        data->set_Item(ferrox::NewString("Exception " + text + " Message"),
                       ferrox::NewString(error.message));
    }
    Kontagent::Kontagent::LogEvent(ferrox::NewString(event).Get(), ferrox::NewString("APP").Get(),
                                   ferrox::NewString("STORAGE_MANAGER").Get(),
                                   ferrox::NewString("").Get(), std::nullopt, std::nullopt,
                                   data.Get());
}

} // namespace

// ---- hashing and Base64 ----

namespace StorageManagerInternals {

Hash Sha256(const void* data, std::size_t size) {
    Hash hash{};
    unsigned int length = 0;
    // An empty vector may hand over a null pointer, so empty input is hashed from this byte with
    // length 0.
    static const std::uint8_t kEmpty = 0;
    // Fetched once: the implicit fetch behind EVP_sha256() looks the algorithm up on every call.
    static EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    // EVP_sha256() stands in when the fetch gave nothing. The fetched object is shared by all
    // calls for the life of the process and must not be freed here.
    const EVP_MD* md = fetched != nullptr ? fetched : EVP_sha256();
    EVP_Digest(size == 0 ? &kEmpty : data, size, hash.data(), &length, md, nullptr);
    return hash;
}

std::string ToBase64(const std::uint8_t* data, std::size_t size) {
    // Every started group of 3 bytes takes 4 characters: for 32 bytes, (32 + 2) / 3 is 11, which
    // gives 44.
    std::string text(4 * ((size + 2) / 3), '\0');
    if (size == 0)
        return text;
    // EVP_EncodeBlock also writes a closing NUL after the text. It lands on the string's own
    // terminator, so no extra character is reserved for it.
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data,
                                        static_cast<int>(size));
    text.resize(static_cast<size_t>(std::max(written, 0)));
    return text;
}

// The shape is checked here before OpenSSL sees the text, because EVP_DecodeBlock ignores white
// space around the input and counts padding as zero bytes. Empty text is valid and gives no bytes.
bool FromBase64(const std::string& text, Bytes& out) {
    out.clear();
    if (text.size() % 4 != 0)
        return false;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // '=' may stand only in the last two places. Together with the padding test below,
            // which refuses a letter after a '=', this rejects "AB=C" as well as "A=BC".
            if (i + 2 < text.size())
                return false; // padding only at the end
            ++padding;
        } else if (!alphabet || padding > 0) {
            return false;
        }
    }
    if (text.empty())
        return true;
    out.resize(text.size() / 4 * 3);
    const int decoded =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (decoded < 0)
        return false;
    // EVP_DecodeBlock returns 3 bytes for each 4 characters, padding included. A record's 44
    // characters with one '=' decode to 33, and taking off 1 leaves the 32 bytes of a hash.
    out.resize(static_cast<size_t>(decoded) - padding);
    return true;
}

// ---- implementation ----

std::string StorageManagerImplementation::GetKeyForSavePath(const std::string& file) {
    // For the copy "/x/Documents/a.sav.dir/a0.sav" the key is
    // "StorageManager:/Documents/a.sav.dir/a0.sav". The key belongs to one copy's file, not to the
    // save path, so each copy has its own record.
    return kKeyPrefix + KeyTailOrFail(file);
}

std::string StorageManagerImplementation::ReportPath(const std::string& file) {
    // Unlike KeyTailOrFail this does not throw for an unusable path, since it is called while
    // other errors are being built.
    if (IsRooted(file))
        if (std::optional<std::string> tail = KeyTail(file))
            return *tail;
    std::string folder, name;
    SplitPath(file, folder, name);
    return name;
}

void StorageManagerImplementation::ParsePath(const std::string& path, std::string& folder,
                                             std::string& base, std::string& extension) {
    std::string fileName;
    SplitPath(path, folder, fileName);
    SplitName(fileName, base, extension);
}

std::string StorageManagerImplementation::GetSaveDirectory(const std::string& path) {
    std::string folder, base, extension;
    ParsePath(path, folder, base, extension);
    // The folder name is put together from the split parts, so a trailing dot is lost: "/s/name."
    // is kept in "/s/name.dir".
    return Combine(folder, base + extension + ".dir");
}

// The index goes between base and extension: "/s/game.sav" with index 1 gives
// "/s/game.sav.dir/game1.sav". Existing saves are found by this layout alone.
std::string StorageManagerImplementation::GetSaveFileName(const std::string& path, int index) {
    std::string folder, base, extension;
    ParsePath(path, folder, base, extension);
    return Combine(GetSaveDirectory(path), base + std::to_string(index) + extension);
}

// Takes the path of a copy, not of the save. It has three outcomes: no record gives count 0 with
// loaded false, a well-formed record gives loaded true, and anything else throws.
SaveFileInfo StorageManagerImplementation::GetSaveFileInfo(const std::string& file) {
    const std::string record = StorageNativeSlot().Get().GetSafeDataForKey(GetKeyForSavePath(file));
    if (record.empty())
        return SaveFileInfo(file, ZeroHash(), 0, false);
    const std::vector<std::string> parts = Split(record, ';');
    std::int32_t count = 0;
    Bytes hash;
    // The length test must come before the copy below, which writes into an array of exactly
    // kHashSize bytes.
    if (parts.size() != 2 || !ParseCount(parts[0], count) || !FromBase64(parts[1], hash) ||
        hash.size() != kHashSize)
        throw StorageManager::StorageManagerException("KeyChain data Corrupted");
    Hash fixed{};
    std::copy(hash.begin(), hash.end(), fixed.begin());
    return SaveFileInfo(file, fixed, count, true);
}

std::vector<SaveFileInfo> StorageManagerImplementation::ReadSaveFileInfo(const std::string& path) {
    std::vector<SaveFileInfo> infos;
    for (int index = 0; index < 2; ++index)
        infos.push_back(GetSaveFileInfo(GetSaveFileName(path, index)));
    // Writers take the last entry and readers start with the first, so this order decides which
    // copy is replaced. For a new save both counts are 0 and the order stays 0, 1, so the first
    // write goes to copy 1 and the next one to copy 0.
    std::stable_sort(infos.begin(), infos.end(), [](const SaveFileInfo& a, const SaveFileInfo& b) {
        return a.count > b.count;
    });
    return infos;
}

bool StorageManagerImplementation::WriteSaveFileInfo(const SaveFileInfo& info) {
    return StorageNativeSlot().Get().SetSafeDataForKey(GetKeyForSavePath(info.filepath()),
                                                       RecordText(info));
}

void StorageManagerImplementation::DeleteFileInfo(const std::string& file) {
    StorageNativeSlot().Get().DeleteSafeDataForKey(GetKeyForSavePath(file));
}

void StorageManagerImplementation::WriteFile(const std::string& file, const Bytes& data) {
    std::error_code code;
    const fs::path folder = fs::path(file).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, code))
        fs::create_directories(folder, code);
    // The native write takes an int: a larger buffer cannot be written in one piece.
    const int size =
        data.size() > static_cast<size_t>(INT_MAX) ? -1 : static_cast<int>(data.size());
    // The value -1 stands for a buffer too large for the native call and takes the same failure
    // path as a native error.
    const int written =
        size < 0 ? -1 : StorageNativeSlot().Get().WriteDataToFile(file, data.data(), size);
    // A short write counts as a failure too, since a partly written copy could not match its hash.
    if (written < 0 || static_cast<size_t>(written) != data.size())
        throw StorageManager::IOException("Error occured while trying to write file");
}

Bytes StorageManagerImplementation::ReadFile(const std::string& file) {
    // One read into a buffer of the file's size: a byte-wise stream copy cost more than the
    // hash check of the bytes.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw StorageManager::IOException("Could not find file \"" + ReportPath(file) + "\"");
    struct stat info {};
    Bytes bytes;
    // The size is only a first guess for the buffer. If it is unknown or zero, the buffer stays
    // empty and the loop below reads everything in pieces.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    for (;;) {
        // Past the size seen at the start (a file that grew since, or no size known) the rest
        // comes in small pieces until the end.
        std::uint8_t extra[4096];
        const bool inside = filled < bytes.size();
        // Even when the first read fills the buffer, one more read into the spare array follows,
        // and its 0 marks the end of the file.
        const ssize_t got = inside ? ::read(fd, bytes.data() + filled, bytes.size() - filled)
                                   : ::read(fd, extra, sizeof extra);
        // A read interrupted by a signal has taken no bytes and is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            throw StorageManager::IOException("Error while reading file");
        }
        if (got == 0)
            break;
        // Outside the first buffer, filled equals bytes.size(), so appending puts the piece in the
        // right place and the two are equal again after the addition below.
        if (!inside)
            bytes.insert(bytes.end(), extra, extra + got);
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    // Cuts off the unused rest when the file turned out shorter than the size seen at the start.
    bytes.resize(filled);
    return bytes;
}

// The record is written before the file. With counts 5 for copy 0 and 4 for copy 1, the write
// takes copy 1 and records count 6 with the new hash. If the process stops before the file is
// complete, copy 1 fails its hash check and a read still finds copy 0 untouched.
void StorageManagerImplementation::WriteToLocationImpl(const std::string& path, const Bytes& data) {
    std::vector<SaveFileInfo> infos = ReadSaveFileInfo(path);
    // The entry with the lowest count is the older copy or one that was demoted to 0, so the
    // newest copy is left alone.
    SaveFileInfo target = infos.back();
    // A record at the top of the range stays there instead of wrapping to the lowest count.
    const std::int64_t next = static_cast<std::int64_t>(infos.front().count) + 1;
    target.count = static_cast<std::int32_t>(std::min<std::int64_t>(next, INT32_MAX));
    target.hash = Sha256(data.data(), data.size());
    target.loaded = true;
    if (!WriteSaveFileInfo(target))
        throw StorageManager::StorageManagerException("Error while trying to write savefile hash");
    try {
        WriteFile(target.filepath(), data);
    } catch (...) {
        // Count 0 ranks the half-written copy behind one with a higher count and makes it the
        // target of the next write. The original error is then passed on for the report.
        target.count = 0;
        WriteSaveFileInfo(target);
        throw;
    }
}

Bytes StorageManagerImplementation::ReadFromLocationImpl(const std::string& path) {
    Bytes result;
    // Moving the bytes out is possible because accept gets them by non-const reference and the
    // copy loop does not use them afterwards.
    ReadFromLocationImpl(
        path, [&result](Bytes& data) { result = std::move(data); }, true);
    return result;
}

void StorageManagerImplementation::ReadFromLocationImpl(const std::string& path,
                                                        const std::function<void(Bytes&)>& accept,
                                                        bool checkHash) {
    std::vector<SaveFileInfo> infos = ReadSaveFileInfo(path);
    // This is the one place that sets hashNotFound. The public reads use the flag to tell "no save
    // in this format", where the earlier format is tried, from "both copies failed", where it is
    // not.
    if (std::none_of(infos.begin(), infos.end(), [](const SaveFileInfo& i) { return i.loaded; }))
        throw StorageManager::StorageManagerExceptionList(
            Capture(StorageManager::StorageManagerException("Hash not found")), true);
    std::optional<StorageManager::CaughtException> firstError;
    for (SaveFileInfo& info : infos) {
        try {
            Bytes data = ReadFile(info.filepath());
            if (checkHash && Sha256(data.data(), data.size()) != info.hash)
                throw StorageManager::StorageManagerException("Hash Check Failed");
            // accept runs inside the try, so an error while parsing the bytes rejects this copy
            // just as a wrong hash does, and the next copy gets its turn.
            accept(data);
            // The read succeeded, so the first copy's failure would otherwise go unnoticed; it is
            // reported but not raised.
            if (firstError)
                Report("BackupUsed", path, {*firstError});
            return;
        } catch (...) {
            // Only the first error is kept. It belongs to the copy with the highest count, and it
            // is the one the caller finally sees if both fail.
            if (!firstError)
                firstError = StorageManager::CaptureCurrent();
            // Demotes the failed copy: with the other one at count 5, later reads try that one
            // first and the next write replaces this one with count 6.
            info.count = 0;
            WriteSaveFileInfo(info);
        }
    }
    // firstError is set here, since the list holds two entries and each pass either returns or
    // goes through the handler.
    throw StorageManager::StorageManagerExceptionList(*firstError);
}

void StorageManagerImplementation::DeleteSave(const std::string& path) {
    // The records go first. A path without a key throws here, before any file is touched; a
    // missing folder throws further down, when the records have already been deleted.
    DeleteFileInfo(GetSaveFileName(path, 0));
    DeleteFileInfo(GetSaveFileName(path, 1));
    const std::string folder = GetSaveDirectory(path);
    std::error_code code;
    if (!fs::is_directory(folder, code))
        throw StorageManager::IOException("Could not find a part of the path \"" +
                                          ReportPath(folder) + "\"");
    fs::remove_all(folder, code);
    if (code)
        throw StorageManager::IOException("Could not delete \"" + ReportPath(folder) +
                                          "\": " + code.message());
}

// Both arguments are save paths. The index and count of each copy are carried over, so the newest
// copy of the source is also the newest in the target.
void StorageManagerImplementation::CopySave(const std::string& from, const std::string& to) {
    const std::string folder = GetSaveDirectory(to);
    std::error_code code;
    fs::remove_all(folder, code);
    fs::create_directories(folder, code);
    if (code)
        throw StorageManager::IOException("Could not create \"" + ReportPath(folder) + "\"");
    for (int index = 0; index < 2; ++index) {
        const SaveFileInfo source = GetSaveFileInfo(GetSaveFileName(from, index));
        // A copy without a record has no known hash, so its file is not taken along.
        if (!source.loaded)
            continue;
        const std::string target = GetSaveFileName(to, index);
        fs::copy_file(source.filepath(), target, fs::copy_options::overwrite_existing, code);
        if (code)
            throw StorageManager::IOException("Could not copy \"" + ReportPath(source.filepath()) +
                                              "\": " + code.message());
        // The hash is the one from the source's record, not one computed from the copied bytes, so
        // damage in the source or during copying still shows at the next read.
        WriteSaveFileInfo(SaveFileInfo(target, source.hash, source.count));
    }
}

// The flag is set on the save folder, not on the single copies, and nothing happens when the
// engine does not offer the call.
void StorageManagerImplementation::SetNoBackupFlag(const std::string& path, bool noBackup) {
    const char* call = noBackup ? "OndraEngine.iPhone::SetNoBackupFlag(System.String)"
                                : "OndraEngine.iPhone::ResetNoBackupFlag(System.String)";
    if (!EngineAnswers(call))
        return;
    ferrox::StringRef folder = ferrox::NewString(GetSaveDirectory(path));
    if (noBackup)
        OndraEngine::iPhone::SetNoBackupFlag(folder.Get());
    else
        OndraEngine::iPhone::ResetNoBackupFlag(folder.Get());
}

} // namespace StorageManagerInternals

// ---- public surface ----

StorageManager::CaughtException StorageManager::CaptureCurrent() {
    // Must be called from a catch handler, because the bare throw below ends the process when no
    // exception is being handled. The type name set here is what remains for objects not derived
    // from std::exception.
    CaughtException caught{std::current_exception(), "Exception", std::string()};
    try {
        // Throwing again lets the handlers sort the error by type. All three classes of this file
        // derive from std::exception, so their handlers must stand before the general one.
        throw;
    } catch (const StorageManagerException& e) {
        caught.typeName = "StorageManagerException";
        caught.message = e.what();
    } catch (const IOException& e) {
        caught.typeName = "IOException";
        caught.message = e.what();
    } catch (const StorageManagerExceptionList& e) {
        caught.typeName = "StorageManagerExceptionList";
        caught.message = e.what();
    } catch (const std::exception& e) {
        caught.typeName = Demangled(typeid(e).name());
        caught.message = e.what();
    } catch (...) {
    }
    return caught;
}

const char* StorageManager::StorageManagerExceptionList::what() const noexcept {
    // The pointer leads into the list's own string and is valid only while this object lives and
    // its list is unchanged.
    return exceptionList.empty() ? "StorageManagerExceptionList"
                                 : exceptionList.front().message.c_str();
}

void StorageManager::StorageManagerExceptionList::RaiseFirst() const {
    if (exceptionList.empty() || !exceptionList.front().error)
        throw StorageManagerException("StorageManagerExceptionList");
    // Raises the stored exception object itself, so callers can catch it by its original type and
    // do not have to know about the list.
    std::rethrow_exception(exceptionList.front().error);
}

// The reference leads into the cached value: a later setter call changes the text behind it, and
// ResetForTests ends its life. Copy it if it must be kept.
const std::string& StorageManager::PersistentDataPath() {
    if (!g_PersistentDataPath)
        g_PersistentDataPath = EnginePersistentDataPath();
    return *g_PersistentDataPath;
}

void StorageManager::SetPersistentDataPath(std::string path) {
    g_PersistentDataPath = std::move(path);
}

const std::string& StorageManager::TemporaryCachePath() {
    if (!g_TemporaryCachePath)
        g_TemporaryCachePath = EngineTemporaryCachePath();
    return *g_TemporaryCachePath;
}

void StorageManager::SetTemporaryCachePath(std::string path) {
    g_TemporaryCachePath = std::move(path);
}

void StorageManager::ResetForTests() {
    g_PersistentDataPath.reset();
    g_TemporaryCachePath.reset();
}

std::string StorageManager::GetLocationForName(const std::string& name) {
    return Combine(PersistentDataPath(), name);
}

void StorageManager::Write(const std::string& name, const Bytes& data) {
    WriteToLocation(GetLocationForName(name), data);
}

void StorageManager::WriteToLocation(const std::string& path, const std::string&,
                                     const Bytes& data) {
    WriteToLocation(path, data);
}

void StorageManager::WriteToLocation(const std::string& path, const Bytes& data) {
    // std::function<Bytes()> returns by value, so the data is copied once before it is written.
    WriteToLocationFrom(path, [&data]() -> const Bytes& { return data; });
}

void StorageManager::WriteToLocationFrom(const std::string& path,
                                         const std::function<Bytes()>& make) {
    try {
        // make() is evaluated before WriteToLocationImpl starts, so a failing serialisation leaves
        // records and files as they were.
        StorageManagerImplementation::WriteToLocationImpl(path, make());
    } catch (const StorageManagerExceptionList& list) {
        Report("WriteFailed", path, list.exceptionList);
        list.RaiseFirst();
    } catch (...) {
        // Wraps a single error in a list so that it is reported and raised the same way as the
        // case above; the caller still gets the original exception.
        const StorageManagerExceptionList list(CaptureCurrent());
        Report("WriteFailed", path, list.exceptionList);
        list.RaiseFirst();
    }
}

Bytes StorageManager::Read(const std::string& name) {
    try {
        return StorageManagerImplementation::ReadFromLocationImpl(GetLocationForName(name));
    } catch (const StorageManagerExceptionList& list) {
        if (list.hashNotFound) {
            try {
                return FallBackStorageManager::Read(name);
            } catch (...) {
                // When the earlier format has nothing either, the caller gets the first error,
                // "Hash not found", and not the one from the fallback. This case is not reported,
                // as a save that does not exist yet ends up here as well.
                list.RaiseFirst();
            }
        }
        Report("ReadFailed", GetLocationForName(name), list.exceptionList);
        list.RaiseFirst();
    }
}

Bytes StorageManager::ReadFromLocation(const std::string& path) {
    try {
        return StorageManagerImplementation::ReadFromLocationImpl(path);
    } catch (const StorageManagerExceptionList& list) {
        if (list.hashNotFound) {
            // The same path serves both formats: the earlier one keeps a plain file there, while
            // the current one uses the ".dir" folder beside it.
            try {
                return FallBackStorageManager::ReadFromLocation(path);
            } catch (...) {
                list.RaiseFirst();
            }
        }
        Report("ReadFailed", path, list.exceptionList);
        list.RaiseFirst();
    }
}

void StorageManager::ReadXmlWith(const std::string& nameOrPath, bool isName, const Accept& accept,
                                 bool checkHash) {
    const std::string path = isName ? GetLocationForName(nameOrPath) : nameOrPath;
    try {
        StorageManagerImplementation::ReadFromLocationImpl(path, accept, checkHash);
    } catch (const StorageManagerExceptionList& list) {
        if (list.hashNotFound) {
            try {
                // A name is resolved again from the engine's folder, because a configured folder
                // applies only to the current format. A rooted name or a given path stays the same
                // in both.
                const std::string plain =
                    isName ? Combine(EnginePersistentDataPath(), nameOrPath) : nameOrPath;
                Bytes data = checkHash
                                 ? FallBackStorageManager::ReadFromLocation(plain)
                                 : FallBackStorageManager::ReadFromLocationWithoutChecking(plain);
                // Inside the try as well, so earlier-format bytes that cannot be parsed also end
                // in "Hash not found".
                accept(data);
                return;
            } catch (...) {
                list.RaiseFirst();
            }
        }
        Report("ReadFailed", path, list.exceptionList);
        list.RaiseFirst();
    }
}

namespace {
// The read function comes in as a pointer because ReadXmlWith is private: the member functions
// below may name it, this free function may not.
std::any ReadAny(const std::string& nameOrPath, bool isName, const StorageManager::XmlType& type,
                 bool checkHash,
                 void (*read)(const std::string&, bool, const std::function<void(Bytes&)>&, bool)) {
    std::any value;
    // value is assigned only after Deserialize has returned, so a copy that fails to parse leaves
    // nothing behind for the next one.
    read(
        nameOrPath, isName, [&value, &type](Bytes& bytes) { value = type.Deserialize(bytes); },
        checkHash);
    return value;
}
} // namespace

std::any StorageManager::ReadXml(const std::string& name, const XmlType& type) {
    // The first flag says that the text is a name and not a path, the second asks for the hash
    // check. The four reads differ only in these two.
    return ReadAny(name, true, type, true, &ReadXmlWith);
}

std::any StorageManager::ReadXmlFromLocation(const std::string& path, const XmlType& type) {
    return ReadAny(path, false, type, true, &ReadXmlWith);
}

std::any StorageManager::ReadXmlWithoutChecking(const std::string& name, const XmlType& type) {
    return ReadAny(name, true, type, false, &ReadXmlWith);
}

std::any StorageManager::ReadXmlFromLocationWithoutChecking(const std::string& path,
                                                            const XmlType& type) {
    return ReadAny(path, false, type, false, &ReadXmlWith);
}

bool StorageManager::Exists(const std::string& name) {
    return ExistsAtLocation(GetLocationForName(name));
}

// Compares no hash, so true does not promise that a read will succeed. Saves in the earlier format
// have no records under these keys and give false, although a read may still find them.
bool StorageManager::ExistsAtLocation(const std::string& path) {
    try {
        const std::vector<SaveFileInfo> infos =
            StorageManagerImplementation::ReadSaveFileInfo(path);
        const bool recorded =
            std::any_of(infos.begin(), infos.end(), [](const SaveFileInfo& i) { return i.loaded; });
        std::error_code code;
        const bool present =
            std::any_of(infos.begin(), infos.end(), [&code](const SaveFileInfo& i) {
                return fs::is_regular_file(i.filepath(), code);
            });
        // The two tests are separate: the record may belong to one copy and the file to the other.
        return recorded && present;
    } catch (...) {
        return false;
    }
}

void StorageManager::Delete(const std::string& name) {
    DeleteFromLocation(GetLocationForName(name));
}

void StorageManager::DeleteFromLocation(const std::string& path) {
    StorageManagerImplementation::DeleteSave(path);
}

// Takes two full paths, not names; GetLocationForName turns a name into one.
void StorageManager::Copy(const std::string& path, const std::string& newPath) {
    StorageManagerImplementation::CopySave(path, newPath);
}

void StorageManager::SetNoBackUpFlag(const std::string& name, bool noBackup) {
    SetNoBackUpFlagForLocation(GetLocationForName(name), noBackup);
}

void StorageManager::SetNoBackUpFlagForLocation(const std::string& path, bool noBackup) {
    StorageManagerImplementation::SetNoBackupFlag(path, noBackup);
}

// ---- the earlier format ----

namespace {

std::string FallbackPathForName(const std::string& name) {
    return Combine(StorageManager::FallBackStorageManager::PersistentDataPath(), name);
}

// A record with an odd number of parts starts with the hash itself; an even number means pairs of
// time stamp and hash. Any pair may match, so a file older than the last recorded write is still
// accepted.
void CheckFallbackHash(const std::string& path, const Hash& hash) {
    const std::string key = KeyTailOrFail(path);
    const std::string record = StorageNativeSlot().Get().GetSafeDataForKey(key);
    if (record.empty())
        throw StorageManager::StorageManagerException("Stored hash for " + path + " not found");
    const std::string encoded = ToBase64(hash.data(), hash.size());
    const std::vector<std::string> parts = Split(record, ';');
    if (parts.size() % 2 == 1) {
        if (parts[0] == encoded)
            return;
    } else {
        for (size_t i = 0; i < parts.size(); i += 2) {
            if (parts[i + 1] != encoded)
                continue;
            // Both start at 0 because std::from_chars leaves the value alone when the text is no
            // number. The stamps serve only the log line and do not affect the result.
            long long matched = 0, last = 0;
            std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), matched);
            // The number of parts is even and at least 2 here, so the last pair's stamp exists.
            // For "100;H1;160;H2" and a file matching H1, the logged age is 160 - 100 = 60
            // seconds.
            const std::string& lastStamp = parts[parts.size() - 2];
            std::from_chars(lastStamp.data(), lastStamp.data() + lastStamp.size(), last);
            if (const auto& log = Diagnostics::GetEngineLog().debugLog)
                log(Diagnostics::LogType::Log,
                    "Storage manager: valid hash age is " + std::to_string(last - matched) +
                        " seconds",
                    nullptr);
            return;
        }
    }
    throw StorageManager::StorageManagerException("File " + path + " is corrupted");
}

} // namespace

std::string StorageManager::FallBackStorageManager::PersistentDataPath() {
    // Asks the engine on each call and leaves the cached, configurable path aside.
    return EnginePersistentDataPath();
}

std::string StorageManager::FallBackStorageManager::TemporaryCachePath() {
    return EngineTemporaryCachePath();
}

Bytes StorageManager::FallBackStorageManager::Read(const std::string& name) {
    return ReadFromLocation(FallbackPathForName(name));
}

Bytes StorageManager::FallBackStorageManager::ReadFromLocation(const std::string& path) {
    Bytes data = StorageManagerImplementation::ReadFile(path);
    // Throws when no record matches, so the bytes are returned only after the check has passed.
    CheckFallbackHash(path, Sha256(data.data(), data.size()));
    return data;
}

Bytes StorageManager::FallBackStorageManager::ReadWithoutChecking(const std::string& name) {
    return ReadFromLocationWithoutChecking(FallbackPathForName(name));
}

Bytes StorageManager::FallBackStorageManager::ReadFromLocationWithoutChecking(
    const std::string& path) {
    // Needs no record and therefore no key, so it also takes paths that KeyTailOrFail would
    // refuse.
    return StorageManagerImplementation::ReadFile(path);
}

std::any StorageManager::FallBackStorageManager::ReadXml(const std::string& name,
                                                         const XmlType& type) {
    // There is no second copy to turn to in this format, so an error from reading or parsing goes
    // straight to the caller, without a report.
    return type.Deserialize(Read(name));
}

std::any StorageManager::FallBackStorageManager::ReadXmlFromLocation(const std::string& path,
                                                                     const XmlType& type) {
    return type.Deserialize(ReadFromLocation(path));
}

std::any StorageManager::FallBackStorageManager::ReadXmlWithoutChecking(const std::string& name,
                                                                        const XmlType& type) {
    return type.Deserialize(ReadWithoutChecking(name));
}

std::any
StorageManager::FallBackStorageManager::ReadXmlFromLocationWithoutChecking(const std::string& path,
                                                                           const XmlType& type) {
    return type.Deserialize(ReadFromLocationWithoutChecking(path));
}

} // namespace Vorn
