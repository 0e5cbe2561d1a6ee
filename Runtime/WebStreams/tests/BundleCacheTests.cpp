// The bundle cache and the disk-cache readers: folder names, information files, the scan,
// eviction, and whole caching downloads through WebStreamData, with streams written by the
// project's stream writer.

#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "WebStreams/BundleCache.h"
#include "WebStreams/FileStreamDiskCache.h"
#include "WebStreams/WebStreamData.h"

#include "WebStreamWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <tuple>

namespace TARNWICK_TEST_UNIT {

namespace {

using webstream_writer::StreamFile;
using webstream_writer::StreamOptions;
using webstream_writer::WrittenStream;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ShellSha1(const std::string& text) {
    const std::string path = "/tmp/bundle-cache-sha1-input-" + std::to_string(::getpid());
    WriteAll(path, text);
    FILE* pipe = ::popen(("sha1sum " + path).c_str(), "r");
    char digest[41] = {};
    EXPECT_EQ(std::fread(digest, 1, 40, pipe), 40u);
    ::pclose(pipe);
    std::remove(path.c_str());
    return digest;
}

std::vector<uint8_t> Bytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> out(size);
    for (uint8_t& byte : out)
        byte = static_cast<uint8_t>(random() % 7 == 0 ? random() : 'a' + byte % 3);
    return out;
}

std::vector<StreamFile> TwoFiles() {
    return {{"CAB-main", Bytes(300000, 1)}, {"CAB-main.resS", Bytes(70000, 2)}};
}

WrittenStream Write(const std::vector<StreamFile>& files, bool compressed) {
    StreamOptions options;
    options.compressed = compressed;
    WrittenStream stream;
    EXPECT_TRUE(webstream_writer::WriteStream(files, options, stream));
    return stream;
}

// A stream whose content has a hand-made directory (names, offsets and sizes as given).
WrittenStream
WriteWithDirectory(const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& list,
                   uint32_t contentSize, bool compressed) {
    std::vector<uint8_t> content;
    auto put = [&](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            content.push_back(static_cast<uint8_t>(value >> shift));
    };
    put(static_cast<uint32_t>(list.size()));
    for (const auto& [name, offset, size] : list) {
        content.insert(content.end(), name.begin(), name.end());
        content.push_back(0);
        put(offset);
        put(size);
    }
    const uint32_t directorySize = static_cast<uint32_t>(content.size());
    const std::vector<uint8_t> rest = Bytes(contentSize - content.size(), 3);
    content.insert(content.end(), rest.begin(), rest.end());
    StreamOptions options;
    options.compressed = compressed;
    WrittenStream stream;
    stream.content = content;
    stream.bytes = webstream_writer::WrapContent(content, options, directorySize);
    return stream;
}

// A stream whose directory alone is longer than the first 262,144 content bytes: 20,000 one-byte
// entries after it.
WrittenStream WriteWithLongDirectory(bool compressed) {
    constexpr uint32_t kCount = 20000;
    constexpr uint32_t kDirectorySize = 4 + kCount * (6 + 1 + 8);
    std::vector<std::tuple<std::string, uint32_t, uint32_t>> list;
    char name[8];
    for (uint32_t i = 0; i < kCount; ++i) {
        std::snprintf(name, sizeof(name), "f%05u", i);
        list.emplace_back(name, kDirectorySize + i, 1);
    }
    return WriteWithDirectory(list, kDirectorySize + kCount, compressed);
}

class BundleCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bundle-cache-XXXXXX";
        m_Folder = ::mkdtemp(pattern);
        m_Saved = GetBundleCacheSettings();
        GetBundleCacheSettings().libraryDirectory = AppendPathName(m_Folder, "Library");
        GetBundleCacheSettings().folderNameFromWholeUrl = true;
    }
    void TearDown() override {
        ShutdownWebStreams();
        DestroyCachingManager();
        GetBundleCacheSettings() = m_Saved;
        DeleteFileOrDirectory(m_Folder);
    }
    std::string Shared() { return GetCachePath(kBundleCacheSharedName, false); }
    std::string CachedFolder(const std::string& url, int version) {
        return AppendPathName(Shared(), BundleCache::GetFolderName(url, version));
    }
    // A caching download of the bytes, fed in pieces, joined.
    WebStreamData* Download(const std::string& url, int version, const WrittenStream& stream,
                            size_t piece = 50000) {
        auto* data = new WebStreamData(url, version, 0);
        for (size_t at = 0; at < stream.bytes.size(); at += piece) {
            const size_t step = std::min(piece, stream.bytes.size() - at);
            data->Feed(stream.bytes.data() + at, step, at + step == stream.bytes.size());
        }
        data->Join();
        return data;
    }
    std::vector<std::string> TempEntries() {
        std::set<std::string> entries;
        ListDirectory(GetCachePath("Temp", false), entries);
        return {entries.begin(), entries.end()};
    }

    std::string m_Folder;
    BundleCacheSettings m_Saved;
};

TEST_F(BundleCacheTest, FolderNamesAreSha1OfTheUrlWithoutUserInfoOrQuery) {
    struct Case {
        std::string url;
        int version;
        std::string hashedWhole;
        std::string hashedLast;
    };
    const std::vector<Case> cases = {
        {"http://a.example/x/game.bundle", 0, "http://a.example/x/game.bundle", "game.bundle"},
        {"http://user:pw@a.example/x/game.bundle?t=1#f", 3, "http://a.example/x/game.bundle@3",
         "game.bundle@3"},
        // The last-component form takes the text after the last '/', even inside the query.
        {"https://b.example/game.bundle?x=/y", -2, "https://b.example/game.bundle@-2", "y@-2"},
        {"plain", 1, "plain@1", "plain@1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        GetBundleCacheSettings().folderNameFromWholeUrl = true;
        EXPECT_EQ(BundleCache::GetFolderName(c.url, c.version), ShellSha1(c.hashedWhole));
        GetBundleCacheSettings().folderNameFromWholeUrl = false;
        EXPECT_EQ(BundleCache::GetFolderName(c.url, c.version), ShellSha1(c.hashedLast));
    }
    // Two hosts serving one file name share a folder only in the last-component form.
    GetBundleCacheSettings().folderNameFromWholeUrl = false;
    EXPECT_EQ(BundleCache::GetFolderName("http://a/x/f.b", 1),
              BundleCache::GetFolderName("http://b/y/f.b?q", 1));
    GetBundleCacheSettings().folderNameFromWholeUrl = true;
    EXPECT_NE(BundleCache::GetFolderName("http://a/x/f.b", 1),
              BundleCache::GetFolderName("http://b/y/f.b", 1));
    EXPECT_EQ(BundleCache::GetFolderName("http://a/x/f.b", 1),
              BundleCache::GetFolderName("http://u@a/x/f.b?q", 1));
    EXPECT_NE(BundleCache::GetFolderName("http://a/x/f.b", 1),
              BundleCache::GetFolderName("http://a/x/f.b", 2));
}

TEST_F(BundleCacheTest, BundleInfoFilesReadAsTheirLinesSay) {
    const std::string folder = AppendPathName(m_Folder, "info");
    ASSERT_TRUE(CreateDirectory(folder));
    struct Case {
        const char* label;
        std::string text;
        bool valid;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"two names", "-1\n100\n2\na\nb\n", true, {"a", "b"}},
        {"more names than the count", "-1\n100\n1\na\nb\n", true, {"a"}},
        {"fewer names than the count", "-1\n100\n3\na\nb\n", false, {}},
        {"no name at all", "-1\n100\n0\n", false, {}},
        {"count 0 with a line", "-1\n100\n0\nx\n", true, {}},
        {"marker 0", "0\n100\n1\na\n", false, {}},
        {"marker 1", "1\n100\n1\na\n", false, {}},
        {"no time", "-1\n", false, {}},
        {"huge count", "-1\n100\n999999999999\na\n", false, {}},
        {"not a number", "-1\nsoon\n1\na\n", false, {}},
        {"a path name", "-1\n100\n1\n../escape\n", false, {}},
        {"the lock name", "-1\n100\n1\n__lock\n", false, {}},
        {"the info name", "-1\n100\n1\n__info\n", false, {}},
        {"empty lines dropped", "\n-1\n\n100\n1\n\na\n", true, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteAll(AppendPathName(folder, "__info"), c.text);
        std::vector<std::string> names;
        int64_t time = 0;
        EXPECT_EQ(ReadBundleInfoFile(folder, &time, &names), c.valid);
        if (c.valid) {
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(time, 100);
        }
    }
    DeleteFileOrDirectory(AppendPathName(folder, "__info"));
    EXPECT_FALSE(ReadBundleInfoFile(folder, nullptr, nullptr));

    // Written whole: a failed write leaves the old file.
    EXPECT_GT(WriteBundleInfoFile(folder, {"a", "b"}, 77), 0);
    EXPECT_EQ(ReadAll(AppendPathName(folder, "__info")), "-1\n77\n2\na\nb\n");
    EXPECT_TRUE(IsCacheExcludedFromBackup(AppendPathName(folder, "__info")));
    ASSERT_TRUE(CreateDirectory(AppendPathName(folder, "__info.tmp")));
    ASSERT_TRUE(WriteBytesToFile("x", 1, AppendPathName(folder, "__info.tmp/x")));
    EXPECT_EQ(WriteBundleInfoFile(folder, {"c"}, 78), 0);
    EXPECT_EQ(ReadAll(AppendPathName(folder, "__info")), "-1\n77\n2\na\nb\n");
}

TEST_F(BundleCacheTest, TheCacheInfoFileGivesTheExpiryFromItsFirstLine) {
    const std::string folder = AppendPathName(m_Folder, "cacheinfo");
    ASSERT_TRUE(CreateDirectory(folder));
    struct Case {
        const char* label;
        std::string text;
        bool valid;
        int64_t expiry; // -1: left as it was
    };
    const std::vector<Case> cases = {
        {"three lines", "500\n1\n7\n", true, 500},
        {"one line", "600\n", true, 600},
        {"second line 0", "700\n0\n7\n", false, 700},
        {"no third line", "800\n1\n", false, 800},
        {"first line not a number", "soon\n1\n7\n", false, -1},
        {"empty", "", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteAll(AppendPathName(folder, "__info"), c.text);
        int64_t expiry = -1;
        EXPECT_EQ(BundleCache::ReadInfoFile(folder, expiry), c.valid);
        EXPECT_EQ(expiry, c.expiry);
    }

    // Opening the cache takes the stored expiry even from a file it reads as invalid.
    const std::string shared = GetCachePath(kBundleCacheSharedName, true);
    ASSERT_FALSE(shared.empty());
    WriteAll(AppendPathName(shared, "__info"), "4000000000\n0\n");
    BundleCache cache;
    cache.SetPath(kBundleCacheSharedName, false);
    EXPECT_EQ(cache.GetExpiryTime(), 4000000000ll);
    DeleteFileOrDirectory(AppendPathName(shared, "__info"));
    cache.SetPath(kBundleCacheSharedName, false);
    EXPECT_NE(cache.GetExpiryTime(), 4000000000ll);
}

TEST_F(BundleCacheTest, TheScanIndexesExpiresAndCleansLeftovers) {
    const std::string shared = GetCachePath(kBundleCacheSharedName, true);
    ASSERT_FALSE(shared.empty());
    const int64_t now = GetUnixTimeNow();
    auto folder = [&](const std::string& name, int64_t time, size_t size) {
        const std::string path = AppendPathName(shared, name);
        CreateDirectory(path);
        WriteAll(AppendPathName(path, "data"), std::string(size, 'x'));
        if (time >= 0)
            WriteBundleInfoFile(path, {"data"}, time);
        return path;
    };
    folder("expired", now - 151LL * 24 * 3600, 10);
    const std::string recent = folder("recent", now - 3600, 1000);
    const std::string older = folder("older", now - 7200, 2000);
    const std::string noInfo = folder("noinfo", -1, 500);
    // Leftovers of downloads: one whose "__lock" another holder keeps, two that nobody holds.
    const std::string held = GetCachePath("Temp/held", true);
    const std::string dropped = GetCachePath("Temp/dropped", true);
    const std::string noLock = GetCachePath("Temp/nolock", true);
    WriteAll(AppendPathName(dropped, "__lock"), "");
    const int descriptor = ::open(AppendPathName(held, "__lock").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::flock(descriptor, LOCK_EX), 0);

    CachingManager& manager = GetCachingManager();
    EXPECT_TRUE(manager.IsReady());
    BundleCache& cache = manager.GetCache();
    cache.WaitForScan();
    EXPECT_TRUE(cache.IsScanComplete());
    EXPECT_FALSE(IsDirectory(AppendPathName(shared, "expired")));
    const std::vector<BundleCacheEntry> entries = cache.GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, noInfo);
    EXPECT_EQ(entries[0].lastAccess, 0);
    EXPECT_EQ(entries[1].path, older);
    EXPECT_EQ(entries[2].path, recent);
    EXPECT_EQ(cache.GetUsedBytes(),
              GetFolderSize(noInfo) + GetFolderSize(older) + GetFolderSize(recent));
    EXPECT_TRUE(IsDirectory(held));
    EXPECT_FALSE(IsDirectory(dropped));
    EXPECT_FALSE(IsDirectory(noLock));
    // The cache folder's "__info": expiry, 1, the oldest entry's time.
    const std::string info = ReadAll(AppendPathName(shared, "__info"));
    EXPECT_NE(info.find("\n1\n0\n"), std::string::npos) << info;
    ::close(descriptor);

    // Eviction from the oldest, past a folder that another holder has locked.
    const int lockOlder = ::open(AppendPathName(older, "data").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lockOlder, LOCK_EX), 0);
    cache.TouchFolder(noInfo, now);
    cache.SetMaximumBytes(cache.GetUsedBytes());
    EXPECT_TRUE(cache.MakeRoom(600));
    EXPECT_TRUE(IsDirectory(older));
    EXPECT_FALSE(IsDirectory(recent));
    EXPECT_TRUE(IsDirectory(noInfo));
    EXPECT_FALSE(cache.MakeRoom(uint64_t(cache.GetMaximumBytes()) + 1));
    EXPECT_TRUE(IsDirectory(older));
    ::close(lockOlder);

    EXPECT_TRUE(manager.IsVersionCached("http://x/y", 0) == false);
}

TEST_F(BundleCacheTest, CachingDownloadsLandInTheirFolderOnlyWhenFinished) {
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "OndraWeb" : "OndraRaw");
        const std::string url = "http://user:secret@host/dl/game.bundle?session=1";
        const WrittenStream stream = Write(TwoFiles(), compressed);
        WebStreamData* data = Download(url, 5, stream);
        EXPECT_EQ(data->GetError(), "");
        EXPECT_TRUE(data->IsCaching());
        EXPECT_TRUE(data->IsDone());
        EXPECT_EQ(data->GetLevelsComplete(), 1);
        ASSERT_NE(data->GetReader(), nullptr);
        EXPECT_EQ(data->GetReader()->GetKind(),
                  compressed ? kCompressedFileStreamDiskCache : kUncompressedFileStreamDiskCache);
        const std::string folder = CachedFolder(url, 5);
        std::vector<std::string> names;
        ASSERT_TRUE(ReadBundleInfoFile(folder, nullptr, &names));
        EXPECT_EQ(names, (std::vector<std::string>{"CAB-main", "CAB-main.resS"}));
        for (const StreamFile& file : TwoFiles()) {
            const std::string path = AppendPathName(folder, file.name);
            EXPECT_EQ(ReadAll(path), std::string(file.bytes.begin(), file.bytes.end()));
            EXPECT_TRUE(IsCacheExcludedFromBackup(path));
        }
        EXPECT_TRUE(GetCachingManager().IsVersionCached(url, 5));
        EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 6));
        EXPECT_TRUE(TempEntries().empty());
        data->Release();
        DeleteFileOrDirectory(folder);
    }
}

TEST_F(BundleCacheTest, ANewDownloadReplacesTheOldCopyAndAFailedOneRemovesIt) {
    const std::string url = "http://host/replace.bundle";
    WebStreamData* first = Download(url, 1, Write({{"CAB-old", Bytes(1000, 4)}}, false));
    EXPECT_EQ(first->GetError(), "");
    first->Release();
    const std::string folder = CachedFolder(url, 1);
    EXPECT_TRUE(IsFile(AppendPathName(folder, "CAB-old")));

    WebStreamData* second = Download(url, 1, Write({{"CAB-new", Bytes(2000, 5)}}, true));
    EXPECT_EQ(second->GetError(), "");
    second->Release();
    EXPECT_FALSE(IsFile(AppendPathName(folder, "CAB-old")));
    EXPECT_TRUE(IsFile(AppendPathName(folder, "CAB-new")));
    BundleCache& cache = GetCachingManager().GetCache();
    cache.WaitForScan();
    int listed = 0;
    for (const BundleCacheEntry& entry : cache.GetEntries())
        listed += entry.path == folder ? 1 : 0;
    EXPECT_EQ(listed, 1);

    // A download that breaks off: the stream fails, the older copy is removed, nothing stays
    // in Temp.
    WrittenStream broken = Write({{"CAB-new", Bytes(200000, 6)}}, false);
    broken.bytes.resize(broken.bytes.size() - 100);
    WebStreamData* third = Download(url, 1, broken);
    EXPECT_EQ(third->GetError(), "Bad file length.");
    third->Release();
    EXPECT_FALSE(IsDirectory(folder));
    EXPECT_TRUE(TempEntries().empty());
}

TEST_F(BundleCacheTest, ACacheThatCannotTakeTheDownloadLeavesItInMemory) {
    struct Case {
        const char* label;
        WrittenStream stream;
        std::function<void()> prepare;
    };
    const std::vector<StreamFile> files = {{"CAB-x", Bytes(5000, 7)}};
    auto noSpace = [] {
        GetCachingManager().GetCache().WaitForScan();
        GetCachingManager().GetCache().SetMaximumBytes(100);
    };
    auto unwritable = [] {
        GetCachingManager();
        DeleteFileOrDirectory(GetBundleCacheSettings().libraryDirectory);
        WriteAll(GetBundleCacheSettings().libraryDirectory, "a file, not a folder");
    };
    auto none = [] {};
    std::vector<Case> cases;
    for (bool compressed : {true, false}) {
        cases.push_back({"no space", Write(files, compressed), noSpace});
        cases.push_back({"unwritable folder", Write(files, compressed), unwritable});
        cases.push_back(
            {"the info name", WriteWithDirectory({{"__info", 64, 100}}, 400, compressed), none});
        cases.push_back(
            {"the lock name", WriteWithDirectory({{"__lock", 64, 100}}, 400, compressed), none});
        cases.push_back({"empty after normalising",
                         WriteWithDirectory({{"a/..", 64, 100}}, 400, compressed), none});
        cases.push_back(
            {"a sub-folder", WriteWithDirectory({{"sub/file", 64, 100}}, 400, compressed), none});
        cases.push_back({"out of order",
                         WriteWithDirectory({{"b", 200, 10}, {"a", 64, 10}}, 400, compressed),
                         none});
        cases.push_back({"overlapping",
                         WriteWithDirectory({{"a", 64, 100}, {"b", 100, 10}}, 400, compressed),
                         none});
        cases.push_back({"twice the same name",
                         WriteWithDirectory({{"a", 64, 10}, {"a", 100, 10}}, 400, compressed),
                         none});
        cases.push_back(
            {"past the content", WriteWithDirectory({{"a", 64, 1000}}, 400, compressed), none});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.prepare();
        const std::string url = std::string("http://host/") + c.label;
        WebStreamData* data = Download(url, 0, c.stream);
        EXPECT_EQ(data->GetError(), "");
        EXPECT_TRUE(data->IsDone());
        EXPECT_FALSE(data->IsCaching());
        ASSERT_NE(data->GetReader(), nullptr);
        const int kind = data->GetReader()->GetKind();
        EXPECT_TRUE(kind == kCompressedFileStreamMemory || kind == kUncompressedFileStream);
        EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 0));
        EXPECT_TRUE(TempEntries().empty());
        data->Release();
        // Nothing was written beside the library folder.
        std::set<std::string> outside;
        ListDirectory(m_Folder, outside);
        EXPECT_EQ(outside.size(), 1u);
        ShutdownWebStreams();
        DestroyCachingManager();
        DeleteFileOrDirectory(GetBundleCacheSettings().libraryDirectory);
    }
}

TEST_F(BundleCacheTest, ADirectoryLongerThanTheFirstPieceGoesOnInMemory) {
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "OndraWeb" : "OndraRaw");
        const std::string url = "http://host/long-directory";
        WebStreamData* data = Download(url, 0, WriteWithLongDirectory(compressed));
        // The first chunk fails the disk cache; the in-memory reader then reads its directory
        // from its first block, which cannot hold it either.
        EXPECT_FALSE(data->IsCaching());
        ASSERT_NE(data->GetReader(), nullptr);
        const int kind = data->GetReader()->GetKind();
        EXPECT_TRUE(kind == kCompressedFileStreamMemory || kind == kUncompressedFileStream);
        EXPECT_EQ(data->GetError(), "Invalid Ondra Web File (Can't read Directory).");
        EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 0));
        EXPECT_TRUE(TempEntries().empty());
        data->Release();
    }
}

TEST_F(BundleCacheTest, ContentNoEntryCoversIsWrittenNowhere) {
    for (bool compressed : {true, false}) {
        SCOPED_TRACE(compressed ? "OndraWeb" : "OndraRaw");
        // The directory, the gap between the two files and the tail belong to no file.
        const WrittenStream stream =
            WriteWithDirectory({{"a", 64, 10}, {"b", 200, 30}}, 400, compressed);
        const std::string url = "http://host/gaps";
        WebStreamData* data = Download(url, 2, stream, 7);
        EXPECT_EQ(data->GetError(), "");
        EXPECT_TRUE(data->IsCaching());
        data->Release();
        const std::string folder = CachedFolder(url, 2);
        std::set<std::string> listed;
        ListDirectory(folder, listed);
        std::set<std::string> names;
        for (const std::string& path : listed)
            names.insert(GetLastPathNameComponent(path));
        EXPECT_EQ(names, (std::set<std::string>{"__info", "a", "b"}));
        const std::string content(stream.content.begin(), stream.content.end());
        EXPECT_EQ(ReadAll(AppendPathName(folder, "a")), content.substr(64, 10));
        EXPECT_EQ(ReadAll(AppendPathName(folder, "b")), content.substr(200, 30));
        ShutdownWebStreams();
        DestroyCachingManager();
        DeleteFileOrDirectory(GetBundleCacheSettings().libraryDirectory);
    }
}

TEST_F(BundleCacheTest, AFolderThatCannotBeMovedIntoPlaceFailsTheStream) {
    const std::string url = "http://host/blocked.bundle";
    const std::string target = CachedFolder(url, 0);
    ASSERT_TRUE(CreateDirectoryRecursive(Shared()));
    // A file where the cached folder must go: the final move fails.
    WriteAll(target, "in the way");
    WebStreamData* data = Download(url, 0, Write(TwoFiles(), true));
    EXPECT_EQ(data->GetError(), "Couldn't move cache data into place.");
    EXPECT_TRUE(data->IsFailed());
    data->Release();
    EXPECT_TRUE(TempEntries().empty());
    EXPECT_EQ(ReadAll(target), "in the way");
}

TEST_F(BundleCacheTest, WithoutALibraryFolderNothingIsIndexed) {
    GetBundleCacheSettings().libraryDirectory.clear();
    EXPECT_EQ(GetCacheRootFolder(), "");
    EXPECT_EQ(GetCachePath("Shared", true), "");
    BundleCache& cache = GetCachingManager().GetCache();
    cache.WaitForScan();
    EXPECT_TRUE(cache.GetEntries().empty());
    EXPECT_EQ(cache.GetPath("x"), "");
    EXPECT_FALSE(GetCachingManager().IsVersionCached("http://host/x", 0));
}

TEST_F(BundleCacheTest, ADiskCacheStreamReportsLevelsOnlyWhenFinished) {
    const WrittenStream stream = Write(TwoFiles(), false);
    auto* data = new WebStreamData("http://host/levels", 0, 0);
    data->Feed(stream.bytes.data(), stream.bytes.size() - 10, false);
    // Polls (which take the stream list lock, as the reader's creation does) while the
    // decoder writes everything but the last bytes.
    for (int i = 0; i < 30; ++i) {
        PollWebStreams();
        Thread::Sleep(0.01);
    }
    EXPECT_EQ(data->GetLevelsComplete(), 0);
    EXPECT_FALSE(data->IsReady());
    data->Feed(stream.bytes.data() + stream.bytes.size() - 10, 10, true);
    data->Join();
    EXPECT_TRUE(data->IsFinished());
    EXPECT_EQ(data->GetLevelsComplete(), 1);
    EXPECT_TRUE(data->IsReady());
    data->Release();
}

TEST_F(BundleCacheTest, ReleasingACachingStreamMidwayLeavesNoTemporaryFolder) {
    const WrittenStream stream = Write({{"CAB-big", Bytes(2000000, 8)}}, true);
    auto* data = new WebStreamData("http://host/midway", 0, 0);
    data->Feed(stream.bytes.data(), stream.bytes.size() / 2, false);
    data->Release();
    EXPECT_TRUE(TempEntries().empty());
    EXPECT_FALSE(GetCachingManager().IsVersionCached("http://host/midway", 0));
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
