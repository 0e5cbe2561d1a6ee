/*
 * Checks the native storage over a real keychain file in a temporary folder: the record entry
 * points, the synchronous file write and what is left after a process dies in the middle of a
 * save. The fixture installs the platform stores first and the native storage on top, because
 * records go through the credential store. The last test forks a child that is killed during its
 * write, and the parent then reads what the child left behind.
 */
#include "Storage/StorageBridge.h"

#include "Preferences/PlatformStores.h"
#include "Storage/StorageManager.h"

#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TARNWICK_TEST_UNIT {

using namespace Tarnwick::Plugins;
namespace fs = std::filesystem;

// The runtime needs an image to start with; this one registers no classes.
void NoClasses(ferrox::Image&) {}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ferrox::ImageDefinition images[] = {{"Vorn.Storage.Tests", &NoClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
        char pattern[] = "/tmp/storage-bridge-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        ASSERT_TRUE(Tarnwick::Platform::InstallPlatformStores(m_Root + "/Library"));
        InstallNativeStorage();
    }
    // Also resets the storage manager, so that nothing it holds carries over to the next test's
    // folder.
    void TearDown() override {
        UninstallNativeStorage();
        Tarnwick::Platform::UninstallPlatformStores();
        Vorn::StorageManager::ResetForTests();
        fs::remove_all(m_Root);
    }
    std::string m_Root;
};

TEST_F(BridgeTest, KeychainEntryPoints) {
    NativeStorage native;
    EXPECT_EQ(native.GetSafeDataForKey("StorageManager:/Documents/never"), "");
    EXPECT_TRUE(native.SetSafeDataForKey("k", "first"));
    // Setting an existing key again must replace its text, not fail because the item is there.
    EXPECT_TRUE(native.SetSafeDataForKey("k", "second"));
    EXPECT_EQ(native.GetSafeDataForKey("k"), "second");
    EXPECT_TRUE(native.SetSafeDataForKey("empty", ""));
    EXPECT_EQ(native.GetSafeDataForKey("empty"), "");
    native.DeleteSafeDataForKey("k");
    EXPECT_EQ(native.GetSafeDataForKey("k"), "");
    // Records live under the storage's service, apart from other credentials.
    Tarnwick::Platform::KeychainStore* store = Tarnwick::Platform::InstalledKeychain();
    // Reading gives "" for a missing and for an empty record alike, so the store is asked
    // directly: nothing under the bare identifier, an item under the full key.
    EXPECT_FALSE(store->Get("empty").has_value());
    EXPECT_TRUE(store->Get(KeychainWrapper::newDictionaryForIdentifier("empty")).has_value());
    EXPECT_EQ(&KeychainWrapper::sharedInstance(), &KeychainWrapper::sharedInstance());
}

// Covers the returned count and the cases that give -1, with real files.
TEST_F(BridgeTest, WriteDataToFile) {
    const std::string file = m_Root + "/out.bin";
    EXPECT_EQ(WriteDataToFile(file.c_str(), "abcdef", 6), 6);
    // Shorter than the first write on purpose: without truncation the file would read "xycdef".
    EXPECT_EQ(WriteDataToFile(file.c_str(), "xy", 2), 2); // truncated
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "xy");
    // The file is created when needed, but its folder is not.
    EXPECT_EQ(WriteDataToFile((m_Root + "/missing/out.bin").c_str(), "a", 1), -1);
    EXPECT_EQ(WriteDataToFile(file.c_str(), "a", -1), -1);
    EXPECT_EQ(WriteDataToFile(file.c_str(), nullptr, 0), 0);
}

// A process killed after the record was stored and while the copy was being written leaves the
// previous data readable.
TEST_F(BridgeTest, KilledBetweenRecordAndCopyKeepsTheOldData) {
    const std::string save = m_Root + "/Documents/history.dat";
    // Saved in full before the fork; this is the data that has to survive.
    Vorn::StorageManager::WriteToLocation(save, Vorn::Bytes{'o', 'l', 'd'});

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Passes record calls on to the real storage and dies inside the file write, which fixes
        // the moment of death between the record and the finished copy.
        class Dying final : public Vorn::StorageManagerInternals::StorageNative {
        public:
            std::string GetSafeDataForKey(const std::string& k) override {
                return m_Real.GetSafeDataForKey(k);
            }
            bool SetSafeDataForKey(const std::string& k, const std::string& t) override {
                return m_Real.SetSafeDataForKey(k, t);
            }
            void DeleteSafeDataForKey(const std::string& k) override {
                m_Real.DeleteSafeDataForKey(k);
            }
            int WriteDataToFile(const std::string& path, const void* data, int) override {
                // Leaves "ne" of "new!" on disk. SIGKILL cannot be caught, so no cleanup in the
                // child can repair or remove the partial copy.
                Tarnwick::Plugins::WriteDataToFile(path.c_str(), data, 2); // half the bytes
                ::kill(::getpid(), SIGKILL);
                return -1;
            }

        private:
            NativeStorage m_Real;
        } dying;
        // Changes the child's slot only; after the fork the parent has its own copy of the memory.
        Vorn::StorageManagerInternals::StorageNativeSlot().Install(&dying);
        Vorn::StorageManager::WriteToLocation(save, Vorn::Bytes{'n', 'e', 'w', '!'});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Also proves that the write was reached: had it not been called, the child would have ended
    // normally through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));

    // The record of the new copy reached the keychain file; the copy did not finish.
    Tarnwick::Platform::InstallPlatformStores(m_Root + "/Library"); // reload what the child wrote
    InstallNativeStorage();
    // The stored record now belongs to "new!" while the copy is cut short, and the reader still
    // has to come back with "old".
    const Vorn::Bytes read = Vorn::StorageManager::ReadFromLocation(save);
    EXPECT_EQ(std::string(read.begin(), read.end()), "old");
}

} // namespace TARNWICK_TEST_UNIT
