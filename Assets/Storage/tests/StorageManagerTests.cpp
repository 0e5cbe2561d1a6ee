/*
 * Exercises the storage manager, its hashing and its XML forms with googletest, over an in-memory
 * keychain and real files. The fixture gives each test a new folder under /tmp and puts the
 * keychain and an event recorder into their service slots. Tests write through the public calls,
 * damage a file or a record directly, then check the data read, the records left and the events
 * reported. A save has two copies, 0 and 1, each with a record of the form "count;base64 of the
 * SHA-256", where the higher count marks the newer copy. The hashing tests and the plain XML form
 * tests need no fixture.
 */
#include "Storage/StorageManager.h"
#include "Storage/StorageNative.h"

#include "Platform/Kontagent/Kontagent.h"
#include "Platform/Kontagent/KontagentNative.h"
#include "ferrox/runtime/String.h"

#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace TARNWICK_TEST_UNIT {

using namespace Vorn;
using namespace Vorn::StorageManagerInternals;
namespace fs = std::filesystem;

// The image definition in SetUp needs a function to point at; this test image has no classes to
// register.
void NoClasses(ferrox::Image&) {}

// A keychain in memory over real file writes.
class MemoryNative final : public StorageNative {
public:
    std::string GetSafeDataForKey(const std::string& key) override {
        // Uses find, since operator[] would leave an empty record behind for each key asked for.
        auto it = records.find(key);
        return it == records.end() ? std::string() : it->second;
    }
    bool SetSafeDataForKey(const std::string& key, const std::string& text) override {
        // A refusal leaves an earlier record under the same key as it was.
        if (refuseRecords)
            return false;
        records[key] = text;
        return true;
    }
    void DeleteSafeDataForKey(const std::string& key) override { records.erase(key); }
    int WriteDataToFile(const std::string& path, const void* data, int size) override {
        // Returns before the file is opened, so a simulated failure does not truncate what is on
        // disk.
        if (failWrites)
            return -1;
        // An ofstream creates the file but not its folder; when the folder is missing the open
        // fails and -1 is returned.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out)
            return -1;
        out.write(static_cast<const char*>(data), size);
        return out ? size : -1;
    }
    // Public so that tests can plant, alter and erase records without going through the manager.
    std::map<std::string, std::string> records;
    bool refuseRecords = false;
    bool failWrites = false;
};

// Owned copies, so that an event can be examined after the pointers given to CustomEvent are gone.
struct Event {
    std::string name, data;
};

// Keeps the events in order of arrival, so events.back() is the latest report; the other calls do
// nothing.
class RecordingKontagent final : public Kontagent::KontagentNative {
public:
    void StartSession(const char*, bool, const char*) override {}
    void CustomEvent(const char* name, const char*, const char*, const char*, const char*,
                     const char*, const char* data) override {
        // A null pointer becomes the empty text, because a std::string must not be built from
        // null.
        events.push_back({name ? name : "", data ? data : ""});
    }
    void RevenueTracking(std::int32_t) override {}
    const char* GetUserID() override { return nullptr; }
    std::vector<Event> events;
};

// Takes the characters without a terminating zero, so B("x") is one byte and has the same hash as
// Sha256("x", 1).
Bytes B(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The length comes from the vector, so a zero byte inside the data does not cut the text short.
std::string S(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the array stays valid after SetUp returns.
        static const ferrox::ImageDefinition images[] = {{"Vorn.Storage.Tests", &NoClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/storage-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        // The folder names matter: GetKeyForSavePath starts its key at a part such as /Documents,
        // so the random root does not show up in the keys the tests spell out.
        m_Documents = m_Root + "/home/Documents";
        fs::create_directories(m_Documents);
        StorageManager::SetPersistentDataPath(m_Documents);
        StorageManager::SetTemporaryCachePath(m_Root + "/home/Library/Caches");
        Kontagent::Kontagent::StartSession(ferrox::NewString("key").Get());
    }
    // The paths and the session are set through static calls and would carry over into the next
    // test. This runs before the fixture's members are destroyed, so both fakes are still
    // installed during the resets.
    void TearDown() override {
        StorageManager::ResetForTests();
        Kontagent::Kontagent::ResetForTests();
        fs::remove_all(m_Root);
    }
    // A missing record reads as the empty text. operator[] also leaves that empty entry in the
    // map, which GetSafeDataForKey answers exactly like no record.
    std::string Record(const std::string& path, int index) {
        return m_Native.records[StorageManagerImplementation::GetKeyForSavePath(
            StorageManagerImplementation::GetSaveFileName(path, index))];
    }
    // Changes the lowest bit of the first byte, so "new data" becomes "oew data". The length stays
    // the same, which leaves the hash as the way to notice it.
    void Flip(const std::string& file) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        char c = 0;
        f.read(&c, 1);
        // Needed for more than the position: a file stream must be repositioned between a read and
        // a following write.
        f.seekp(0);
        c ^= 1;
        f.write(&c, 1);
    }

    std::string m_Root, m_Documents;
    // Each fake is declared before the install that refers to it. Members are destroyed in reverse
    // order, so the fake outlives its installation; swapping the two lines would break that.
    MemoryNative m_Native;
    ScopedServiceInstall<StorageNative> m_Installed{StorageNativeSlot(), m_Native};
    RecordingKontagent m_Events;
    ScopedServiceInstall<Kontagent::KontagentNative> m_EventsInstalled{
        Kontagent::KontagentNativeSlot(), m_Events};
};

TEST(StorageHashing, NistAndRfc4648Vectors) {
    // A hash has 32 bytes, ten groups of three and two left over, so its base64 text has 44
    // characters and ends in a single "=".
    const Hash abc = Sha256("abc", 3);
    EXPECT_EQ(ToBase64(abc.data(), abc.size()), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    const Hash empty = Sha256("", 0);
    EXPECT_EQ(ToBase64(empty.data(), empty.size()), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    // 56 bytes need a second block: with one padding byte and the eight length bytes they make 65,
    // one more than a block of 64.
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const Hash nist = Sha256(twoBlocks.data(), twoBlocks.size());
    EXPECT_EQ(ToBase64(nist.data(), nist.size()), "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE=");

    // The lengths run through each possible tail: one byte left over gives "==", two give "=",
    // none gives no padding.
    const std::pair<const char*, const char*> rfc[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : rfc) {
        const std::string text = plain;
        EXPECT_EQ(ToBase64(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                  encoded);
        Bytes decoded;
        ASSERT_TRUE(FromBase64(encoded, decoded)) << encoded;
        EXPECT_EQ(S(decoded), text);
    }
    Bytes out;
    // In turn: padding too short, data after padding, a single digit that cannot fill a byte, a
    // character outside the alphabet, a blank, and padding in front.
    for (const char* bad : {"Zg=", "Zg==Zg==", "Z===", "Zm9v!", "Zm 9v", "=Zm9"})
        EXPECT_FALSE(FromBase64(bad, out)) << bad;
}

TEST_F(StorageTest, PathsAndKeys) {
    // A save lives in its own folder, the path plus ".dir". The copy's index goes in before the
    // extension, or at the end when the name has none.
    EXPECT_EQ(StorageManagerImplementation::GetSaveDirectory("/a/Documents/history.dat"),
              "/a/Documents/history.dat.dir");
    EXPECT_EQ(StorageManagerImplementation::GetSaveFileName("/a/Documents/history.dat", 1),
              "/a/Documents/history.dat.dir/history1.dat");
    EXPECT_EQ(StorageManagerImplementation::GetSaveFileName("/a/Documents/plain", 0),
              "/a/Documents/plain.dir/plain0");
    // A bare name is placed in the persistent data folder, while an absolute path is kept as
    // given.
    EXPECT_EQ(StorageManager::GetLocationForName("x.bin"), m_Documents + "/x.bin");
    EXPECT_EQ(StorageManager::GetLocationForName("/abs/x.bin"), "/abs/x.bin");

    // The key drops what stands before the known folder, so "/h/Library/Caches/client.conf" and
    // the same file under another home share one record.
    const std::pair<std::string, std::string> keys[] = {
        {"/h/Library/Caches/client.conf", "StorageManager:/Library/Caches/client.conf"},
        {"/h/Library/Documents/a", "StorageManager:/Documents/a"}, // Documents is tried first
        {"/var/tmp/x", "StorageManager:/tmp/x"},
        // Configured folders without a marker are keyed by their role.
        {"/opt/docs/a.dat", "StorageManager:/Documents/a.dat"}};
    // Must stand after the check of "x.bin", which expects the fixture's folder, and before both
    // loops, whose /opt/docs cases rely on it.
    StorageManager::SetPersistentDataPath("/opt/docs");
    for (const auto& [path, key] : keys)
        EXPECT_EQ(StorageManagerImplementation::GetKeyForSavePath(path), key) << path;
    // The last case is the configured folder itself: with nothing after it there is no file to
    // key.
    const std::pair<std::string, std::string> errors[] = {
        {"relative/Documents/a", "Cannot use relative file path for access on iOS"},
        {"/elsewhere/a", "The file path /elsewhere/a is invalid on iOS"},
        {"/opt/docs", "The file path /opt/docs is invalid on iOS"}};
    for (const auto& [path, message] : errors) {
        try {
            StorageManagerImplementation::GetKeyForSavePath(path);
            // Reached only when the call did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << path;
        } catch (const StorageManager::StorageManagerException& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST_F(StorageTest, GenerationsAlternateBetweenTheCopies) {
    const std::string path = m_Documents + "/history.dat";
    EXPECT_FALSE(StorageManager::ExistsAtLocation(path));
    StorageManager::WriteToLocation(path, B("one"));
    // Equal counts: copy 1 is the older one and takes the first write.
    EXPECT_EQ(Record(path, 1).substr(0, 2), "1;");
    EXPECT_EQ(Record(path, 0), "");
    // The temporary path names a folder that does not exist, and the write still succeeds. Copy 0
    // has no record and so ranks below copy 1 with its 1; it takes the write and gets the next
    // count, 2.
    StorageManager::WriteToLocation(path, "/ignored/tmp", B("two"));
    EXPECT_EQ(Record(path, 0).substr(0, 2), "2;");
    // Now copy 1, at 1, is older than copy 0, at 2, so it is overwritten and gets 3. The copy
    // holding the latest data is not the one being written.
    StorageManager::WriteToLocation(path, B("three"));
    EXPECT_EQ(Record(path, 1).substr(0, 2), "3;");
    const Hash h = Sha256("three", 5);
    EXPECT_EQ(Record(path, 1), "3;" + ToBase64(h.data(), h.size()));
    EXPECT_EQ(S(StorageManager::ReadFromLocation(path)), "three");
    EXPECT_TRUE(StorageManager::ExistsAtLocation(path));
    // Reports are for trouble: ordinary writes and reads leave no event.
    EXPECT_TRUE(m_Events.events.empty());

    StorageManager::Write("named.bin", B("n"));
    EXPECT_EQ(S(StorageManager::Read("named.bin")), "n");
    EXPECT_TRUE(StorageManager::Exists("named.bin"));
    StorageManager::Delete("named.bin");
    EXPECT_FALSE(StorageManager::Exists("named.bin"));
    EXPECT_FALSE(fs::exists(m_Documents + "/named.bin.dir"));
    // Deleting a save that is already gone raises an error and does not pass silently.
    EXPECT_THROW(StorageManager::Delete("named.bin"), StorageManager::IOException);
}

TEST_F(StorageTest, NeverWrittenFailsWithHashNotFound) {
    const std::string path = m_Documents + "/none.dat";
    try {
        // The inner call raises the list form with its hashNotFound flag. One entry is expected
        // although the save has two copies.
        StorageManagerImplementation::ReadFromLocationImpl(path);
        ADD_FAILURE();
    } catch (const StorageManager::StorageManagerExceptionList& list) {
        EXPECT_TRUE(list.hashNotFound);
        ASSERT_EQ(list.exceptionList.size(), 1u);
        EXPECT_EQ(list.exceptionList[0].message, "Hash not found");
    }
    try {
        StorageManager::ReadFromLocation(path); // the earlier format has no file either
        ADD_FAILURE();
    } catch (const StorageManager::StorageManagerException& e) {
        EXPECT_EQ(std::string(e.what()), "Hash not found");
    }
    EXPECT_TRUE(m_Events.events.empty()); // no report for a save that never was
}

TEST_F(StorageTest, AChangedByteFallsBackToTheOlderCopy) {
    const std::string path = m_Documents + "/save.dat";
    // The first write goes to copy 1 with count 1 and the second to copy 0 with count 2, which
    // makes copy 0 the newest.
    StorageManager::WriteToLocation(path, B("old data"));
    StorageManager::WriteToLocation(path, B("new data"));
    Flip(StorageManagerImplementation::GetSaveFileName(path, 0)); // the newest copy
    EXPECT_EQ(S(StorageManager::ReadFromLocation(path)), "old data");
    // The read itself changes the record: the damaged copy drops from 2 to 0 and now ranks below
    // the good copy at 1.
    EXPECT_EQ(Record(path, 0).substr(0, 2), "0;");
    ASSERT_EQ(m_Events.events.size(), 1u);
    EXPECT_EQ(m_Events.events[0].name, "BackupUsed");
    const std::string& data = m_Events.events[0].data;
    EXPECT_NE(data.find("\"Save Path\":\"/Documents/save.dat\""), std::string::npos) << data;
    EXPECT_EQ(data.find(m_Root), std::string::npos) << data; // never the home folder
    EXPECT_NE(data.find("Hash Check Failed"), std::string::npos) << data;

    // The next write replaces the damaged copy.
    StorageManager::WriteToLocation(path, B("newest"));
    // Copy 0, at 0, is the older one and takes the write with the count 1 + 1 = 2, so the good
    // data in copy 1 stayed in place meanwhile.
    EXPECT_EQ(Record(path, 0).substr(0, 2), "2;");
    EXPECT_EQ(S(StorageManager::ReadFromLocation(path)), "newest");
}

TEST_F(StorageTest, BothCopiesBadReportsAndRaisesTheFirstError) {
    const std::string path = m_Documents + "/save.dat";
    StorageManager::WriteToLocation(path, B("a"));
    StorageManager::WriteToLocation(path, B("b"));
    Flip(StorageManagerImplementation::GetSaveFileName(path, 0));
    Flip(StorageManagerImplementation::GetSaveFileName(path, 1));
    try {
        StorageManager::ReadFromLocation(path);
        ADD_FAILURE();
    } catch (const StorageManager::StorageManagerException& e) {
        EXPECT_EQ(std::string(e.what()), "Hash Check Failed");
    }
    // One report for the whole read, and no "BackupUsed", since the older copy did not help
    // either.
    ASSERT_EQ(m_Events.events.size(), 1u);
    EXPECT_EQ(m_Events.events[0].name, "ReadFailed");
}

TEST_F(StorageTest, BadRecordsAreCorrupted) {
    const std::string path = m_Documents + "/save.dat";
    const std::string key = StorageManagerImplementation::GetKeyForSavePath(
        StorageManagerImplementation::GetSaveFileName(path, 0));
    const Hash h = Sha256("x", 1);
    const std::string hash = ToBase64(h.data(), h.size());
    // Each record has one flaw: a count that is no number, a third field, no hash field, a hash
    // that is not base64, a count beyond 32 bits, and valid base64 that decodes to the three bytes
    // "foo" where a hash has 32.
    for (const std::string& record : std::vector<std::string>{
             "x;" + hash, "1;" + hash + ";2", "1", "1;###", "99999999999;" + hash, "1;Zm9v"}) {
        // Leaves the record under test as the only one, so an earlier round cannot influence the
        // result.
        m_Native.records.clear();
        m_Native.records[key] = record;
        EXPECT_FALSE(StorageManager::ExistsAtLocation(path)) << record;
        try {
            // A write has to compare the counts to choose its copy, so an unreadable record stops
            // it before anything is replaced.
            StorageManager::WriteToLocation(path, B("y"));
            ADD_FAILURE() << record;
        } catch (const StorageManager::StorageManagerException& e) {
            EXPECT_EQ(std::string(e.what()), "KeyChain data Corrupted") << record;
        }
    }
    // Looks at the last event only; the loop reports more than one.
    EXPECT_EQ(m_Events.events.back().name, "WriteFailed");
}

TEST_F(StorageTest, ExistsWithOneRecordAndTheOtherFile) {
    const std::string path = m_Documents + "/save.dat";
    StorageManager::WriteToLocation(path, B("a")); // copy 1
    const std::string copy1 = StorageManagerImplementation::GetSaveFileName(path, 1);
    // Move the record to copy 0; only copy 1's file exists.
    const std::string key0 = StorageManagerImplementation::GetKeyForSavePath(
        StorageManagerImplementation::GetSaveFileName(path, 0));
    const std::string key1 = StorageManagerImplementation::GetKeyForSavePath(copy1);
    // Existence does not pair a record with its own file: a record for one copy and the file of
    // the other are enough together.
    m_Native.records[key0] = m_Native.records[key1];
    m_Native.records.erase(key1);
    EXPECT_TRUE(StorageManager::ExistsAtLocation(path));
    // The record is still there, so this shows that a record without a file does not count.
    fs::remove(copy1);
    EXPECT_FALSE(StorageManager::ExistsAtLocation(path));
}

TEST_F(StorageTest, FailedWritesKeepThePreviousData) {
    const std::string path = m_Documents + "/save.dat";
    StorageManager::WriteToLocation(path, B("kept"));
    // The data in copy 1 has count 1, so the failing write below aims at copy 0.
    m_Native.failWrites = true;
    try {
        StorageManager::WriteToLocation(path, B("lost"));
        ADD_FAILURE();
    } catch (const StorageManager::IOException& e) {
        EXPECT_EQ(std::string(e.what()), "Error occured while trying to write file");
    }
    // The target's record is set to 0 when the write fails, so the next read prefers copy 1 and
    // finds "kept".
    EXPECT_EQ(Record(path, 0).substr(0, 2), "0;"); // sunk
    EXPECT_EQ(m_Events.events.back().name, "WriteFailed");
    m_Native.failWrites = false;
    EXPECT_EQ(S(StorageManager::ReadFromLocation(path)), "kept");

    // File writes work again here, so the different message shows that the failure comes from
    // storing the record.
    m_Native.refuseRecords = true;
    try {
        StorageManager::WriteToLocation(path, B("x"));
        ADD_FAILURE();
    } catch (const StorageManager::StorageManagerException& e) {
        EXPECT_EQ(std::string(e.what()), "Error while trying to write savefile hash");
    }
}

TEST_F(StorageTest, EarlierOneFileSaves) {
    const std::string path = m_Documents + "/old.dat";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is read. It lies at the path itself, with no ".dir" folder.
    std::ofstream(path) << "legacy";
    const Hash h = Sha256("legacy", 6);
    const std::string hash = ToBase64(h.data(), h.size());
    // The earlier version keyed its records without the prefix.
    m_Native.records["/Documents/old.dat"] = hash;
    // Nothing is stored under the current keys, so the public read goes on to the earlier format.
    EXPECT_EQ(S(StorageManager::ReadFromLocation(path)), "legacy");
    // A record may also be a list of number and hash pairs. The file's real hash stands after 160,
    // with other values before and behind it, and must still be found.
    m_Native.records["/Documents/old.dat"] = "100;AAAA;160;" + hash + ";200;BBBB";
    EXPECT_EQ(S(StorageManager::FallBackStorageManager::ReadFromLocation(path)), "legacy");
    // A list without the 160 entry counts as corrupted, which is told apart from having no record
    // at all, tried next.
    m_Native.records["/Documents/old.dat"] = "100;AAAA";
    try {
        StorageManager::FallBackStorageManager::ReadFromLocation(path);
        ADD_FAILURE();
    } catch (const StorageManager::StorageManagerException& e) {
        EXPECT_EQ(std::string(e.what()), "File " + path + " is corrupted");
    }
    m_Native.records.clear();
    try {
        StorageManager::FallBackStorageManager::ReadFromLocation(path);
        ADD_FAILURE();
    } catch (const StorageManager::StorageManagerException& e) {
        EXPECT_EQ(std::string(e.what()), "Stored hash for " + path + " not found");
    }
    // The map is empty at this point, so this read cannot depend on a record.
    EXPECT_EQ(S(StorageManager::FallBackStorageManager::ReadFromLocationWithoutChecking(path)),
              "legacy");
    // The earlier format's folders are the engine's own (none in this test), whatever the
    // settings of the current format say.
    EXPECT_EQ(StorageManager::PersistentDataPath(), m_Documents);
    EXPECT_EQ(StorageManager::FallBackStorageManager::PersistentDataPath(), "");
    EXPECT_EQ(StorageManager::FallBackStorageManager::TemporaryCachePath(), "");
}

TEST_F(StorageTest, CopyCarriesTheRecords) {
    const std::string from = m_Documents + "/a.dat";
    const std::string to = m_Documents + "/b.dat";
    // Two writes, so that both copies and both records exist before the copy is made.
    StorageManager::WriteToLocation(from, B("1"));
    StorageManager::WriteToLocation(from, B("2"));
    // The target folder already holds a foreign file; Copy must replace the folder and not merge
    // into it.
    fs::create_directories(m_Documents + "/b.dat.dir");
    std::ofstream(m_Documents + "/b.dat.dir/stale") << "x";
    StorageManager::Copy(from, to);
    EXPECT_FALSE(fs::exists(m_Documents + "/b.dat.dir/stale"));
    // A record contains a count and a hash but no path, so its text can be carried over unchanged
    // to the new key.
    EXPECT_EQ(Record(to, 0), Record(from, 0));
    // This read checks the copied file against the copied record, and also picks the newer of the
    // two copies.
    EXPECT_EQ(S(StorageManager::ReadFromLocation(to)), "2");
}

TEST_F(StorageTest, ReadFileTakesWholeFilesOfAnySize) {
    // Covers an empty file, a single byte, 4096 bytes, one byte more, and a length that is no
    // multiple of 4096.
    for (size_t size : {size_t(0), size_t(1), size_t(4096), size_t(4097), size_t(200000)}) {
        const std::string path = m_Root + "/f" + std::to_string(size);
        Bytes data(size);
        // Neighbouring bytes differ (3, 10, 17 and so on, wrapping at 256), so a lost or shifted
        // byte shows up in the comparison.
        for (size_t i = 0; i < size; ++i)
            data[i] = static_cast<std::uint8_t>(i * 7 + 3);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(size));
        EXPECT_EQ(StorageManagerImplementation::ReadFile(path), data) << size;
    }
    // A file whose size the system does not know ahead is still read to its end.
    EXPECT_NE(S(StorageManagerImplementation::ReadFile("/proc/self/status")).find("Name:"),
              std::string::npos);
    EXPECT_THROW(StorageManagerImplementation::ReadFile(m_Root + "/absent"),
                 StorageManager::IOException);
    // On Linux a folder can be opened for reading though its bytes cannot be read, so this must
    // fail at a later step than the absent file.
    EXPECT_THROW(StorageManagerImplementation::ReadFile(m_Root), StorageManager::IOException);
}

// ---- XML forms ----

// A class with its own XML form.
struct Score {
    // XmlSerializer<Score> writes this element around the fields and demands it when reading.
    static constexpr const char* XmlRootName = "Score";
    std::string who;
    std::int32_t points = 0;
    // Writes the inner fields only, as the serializer has already opened the root element and
    // closes it afterwards.
    bool WriteXml(StorageXml::Writer* writer) const {
        StorageXml::WriteElementString(writer, "who", who);
        StorageXml::WriteElementString(writer, "points", StorageXml::ToXmlText(points));
        return true;
    }
    // Unlike WriteXml, this consumes the root's start and end tags itself, since the serializer
    // only checks that the reader stands on the element.
    bool ReadXml(StorageXml::Reader* reader) {
        // <Score/> has no end tag to read, so it returns at once and the fields keep their
        // defaults.
        if (StorageXml::ReadStartElement(reader, XmlRootName))
            return true;
        who = StorageXml::ReadElementString(reader, "who");
        StorageXml::FromXmlText(StorageXml::ReadElementString(reader, "points"), points);
        StorageXml::ReadEndElement(reader);
        return true;
    }
};

using Names = XmlDictionary<std::string, std::int32_t>;
using Scores = XmlDictionary<std::int64_t, Score>;

// The exact frame that WriteDocument gives: the declaration on its own line, no indentation, and a
// line break after the root.
std::string Doc(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body + "\n";
}

TEST(StorageXmlForms, DictionaryDocumentsInKeyOrder) {
    Names names;
    // Added out of alphabetical order, so the expected text shows that insertion order is kept and
    // nothing is sorted.
    names.Add("b", 2);
    names.Add("a", -1);
    EXPECT_EQ(S(StorageXml::ToXml(names)),
              Doc("<XmlDictionary><item><key><string>b</string></key><value><int>2</int></value>"
                  "</item><item><key><string>a</string></key><value><int>-1</int></value>"
                  "</item></XmlDictionary>"));
    const Names back = StorageXml::FromXml<Names>(StorageXml::ToXml(names));
    ASSERT_EQ(back.Count(), 2u);
    EXPECT_EQ(back.begin()->first, "b");
    EXPECT_EQ(*back.Find("a"), -1);

    // Empty in either form; whitespace and comments between elements are fine.
    EXPECT_EQ(S(StorageXml::ToXml(Names())), Doc("<XmlDictionary/>"));
    // The two-tag form takes the other way through ReadXml: the loop ends at once on the end
    // element, which is then consumed.
    EXPECT_EQ(StorageXml::FromXml<Names>(B("<XmlDictionary></XmlDictionary>")).Count(), 0u);
    EXPECT_EQ(StorageXml::FromXml<Names>(B("<XmlDictionary>\n <!-- x -->\n <item> <key>"
                                           "<string>k</string></key>\n<value><int>7</int>"
                                           "</value></item>\n</XmlDictionary>"))
                  .Count(),
              1u);

    Scores scores;
    // The key does not fit in 32 bits, so it has to pass through the 64-bit form. The name
    // contains characters that must be escaped on writing and restored on reading.
    scores.Add(9000000000LL, Score{"<Ann & Bo>", 3});
    const Scores scoresBack = StorageXml::FromXml<Scores>(StorageXml::ToXml(scores));
    ASSERT_NE(scoresBack.Find(9000000000LL), nullptr);
    EXPECT_EQ(scoresBack.Find(9000000000LL)->who, "<Ann & Bo>");
    EXPECT_EQ(scoresBack.Find(9000000000LL)->points, 3);
}

TEST(StorageXmlForms, DocumentsThatDoNotFit) {
    // Beyond input that is no XML at all, the list has a wrong root, an item without a value,
    // numbers that are malformed, empty or too large, a root that is not closed, and a second
    // root.
    const char* bad[] = {
        "",
        "not xml",
        "<Other/>",
        "<XmlDictionary><item><key><string>a</string></key></item></XmlDictionary>",
        "<XmlDictionary><item><key><string>a</string></key><value><int>1x</int></value>"
        "</item></XmlDictionary>",
        "<XmlDictionary><item><key><string>a</string></key><value><int></int></value>"
        "</item></XmlDictionary>",
        "<XmlDictionary><item><key><string>a</string></key><value><int>99999999999</int>"
        "</value></item></XmlDictionary>",
        "<XmlDictionary><item><key><string>a</string></key><value><int>1</int></value>"
        "</item>",
        "<XmlDictionary/><XmlDictionary/>",
        // An external entity is never fetched nor expanded.
        "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><XmlDictionary><item><key>"
        "<string>&e;</string></key><value><int>1</int></value></item></XmlDictionary>",
    };
    for (const char* text : bad)
        EXPECT_THROW(StorageXml::FromXml<Names>(B(text)), StorageXml::XmlException) << text;
    // A key that repeats fails as a duplicate.
    EXPECT_THROW(StorageXml::FromXml<Names>(
                     B("<XmlDictionary><item><key><string>a</string></key><value><int>1</int>"
                       "</value></item><item><key><string>a</string></key><value><int>2</int>"
                       "</value></item></XmlDictionary>")),
                 std::invalid_argument);

    struct BoolCase {
        const char* text;
        // The expected value matters only where ok is true.
        bool ok, value;
    };
    for (const BoolCase& c : {BoolCase{"true", true, true}, BoolCase{"0", true, false},
                              BoolCase{"yes", false, false}, BoolCase{"", false, false}}) {
        // Starts from the opposite of the expected value, so a conversion that forgot to assign
        // would be noticed.
        bool value = !c.value;
        if (c.ok) {
            StorageXml::FromXmlText(c.text, value);
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_THROW(StorageXml::FromXmlText(c.text, value), StorageXml::XmlException)
                << c.text;
        }
    }
    double d = 0;
    StorageXml::FromXmlText(StorageXml::ToXmlText(0.1), d);
    EXPECT_EQ(d, 0.1);
}

TEST_F(StorageTest, XmlSavesCheckEachCopyAsTheBytesDo) {
    const std::string path = m_Documents + "/names.xml";
    Names first;
    first.Add("level", 1);
    StorageManager::WriteXmlToLocation(path, first);
    EXPECT_EQ(*StorageManager::ReadXmlFromLocation<Names>(path).Find("level"), 1);

    // A newer copy whose hash matches but whose text is not the type: the older one is used.
    StorageManager::WriteToLocation(path, B("<XmlDictionary><item/></XmlDictionary>"));
    // The item is empty, which ReadXml refuses. The hash matches, so the fall back to count 1
    // comes from the XML step alone.
    EXPECT_EQ(*StorageManager::ReadXmlFromLocation<Names>(path).Find("level"), 1);
    ASSERT_EQ(m_Events.events.size(), 1u);
    EXPECT_EQ(m_Events.events[0].name, "BackupUsed");
    EXPECT_EQ(Record(path, 0).substr(0, 2), "0;"); // the second write's copy

    // By name and with a temporary path, as the bytes are.
    Names second;
    second.Add("level", 2);
    // Copy 0 was sunk to 0 by the read above, so it takes this write and becomes the newest again.
    StorageManager::WriteXmlToLocation(path, "/nowhere/tmp", second);
    EXPECT_EQ(*StorageManager::ReadXml<Names>("names.xml").Find("level"), 2);
    StorageManager::WriteXml("names.xml", first);
    // Both write forms must store the same bytes that ToXml gives, with nothing added around them.
    EXPECT_EQ(S(StorageManager::ReadFromLocation(path)), S(StorageXml::ToXml(first)));
}

TEST_F(StorageTest, XmlTypeChosenAtRunTime) {
    // Carries the type as a value, so the reads below return a std::any; any_cast throws if that
    // holds something other than Names.
    const StorageManager::XmlType type = StorageManager::XmlType::Of<Names>("Names");
    Names older, newer;
    older.Add("v", 1);
    newer.Add("v", 2);
    StorageManager::WriteXml("t.xml", older);
    StorageManager::WriteXml("t.xml", newer);
    EXPECT_EQ(*std::any_cast<Names>(StorageManager::ReadXml("t.xml", type)).Find("v"), 2);

    // The newest copy's record no longer matches its bytes: the checked read takes the older
    // copy, the unchecked one the newest that reads as the type.
    const std::string path = StorageManager::GetLocationForName("t.xml");
    const std::string key = StorageManagerImplementation::GetKeyForSavePath(
        StorageManagerImplementation::GetSaveFileName(path, 0)); // the newest copy
    const Hash other = Sha256("other", 5);
    // The record keeps its form and its count of 2, so copy 0 still ranks as the newest and only
    // the hash is wrong.
    m_Native.records[key] = "2;" + ToBase64(other.data(), other.size());
    // The unchecked read has to come first: the checked one sinks a copy that fails its hash to 0,
    // after which copy 1 would rank as the newest.
    EXPECT_EQ(
        *std::any_cast<Names>(StorageManager::ReadXmlWithoutChecking("t.xml", type)).Find("v"), 2);
    EXPECT_EQ(*std::any_cast<Names>(StorageManager::ReadXmlFromLocation(path, type)).Find("v"), 1);

    // A save of the earlier one-file form, through the fallback, checked and not.
    const std::string old = m_Documents + "/old.xml";
    const Bytes text = StorageXml::ToXml(newer);
    std::ofstream(old, std::ios::binary)
        .write(reinterpret_cast<const char*>(text.data()),
               static_cast<std::streamsize>(text.size()));
    const Hash h = Sha256(text.data(), text.size());
    m_Native.records["/Documents/old.xml"] = ToBase64(h.data(), h.size());
    EXPECT_EQ(*StorageManager::ReadXmlFromLocation<Names>(old).Find("v"), 2);
    EXPECT_EQ(*std::any_cast<Names>(
                   StorageManager::FallBackStorageManager::ReadXmlFromLocation(old, type))
                   .Find("v"),
              2);
    // Removes the records of both saves, so the following reads of the old file have no hash to
    // compare with.
    m_Native.records.clear();
    EXPECT_EQ(*std::any_cast<Names>(StorageManager::ReadXmlFromLocationWithoutChecking(old, type))
                   .Find("v"),
              2);
    // The same file that was just read unchecked is refused by the checked read, because its
    // record is gone.
    EXPECT_THROW(StorageManager::ReadXmlFromLocation(old, type),
                 StorageManager::StorageManagerException);
}

} // namespace TARNWICK_TEST_UNIT
