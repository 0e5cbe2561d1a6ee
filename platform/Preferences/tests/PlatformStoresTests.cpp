// The preference and keychain files: typed values survive a reload, files are private to the
// user, a save replaces the file atomically, damaged lines are skipped, and one file serves
// the engine and the backend client.
#include "Preferences/PlatformStores.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace Tarnwick::Platform {
namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("tarnwick-prefs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
    }
    void TearDown() override {
        UninstallPlatformStores();
        fs::remove_all(m_Dir);
    }
    static unsigned Mode(const fs::path& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 0777;
    }
    fs::path m_Dir;
};

TEST_F(StoreTest, TypedValuesSurviveAReload) {
    const std::string path = (m_Dir / "a" / "prefs.db").string();
    {
        TypedFileStore store(path);
        store.Set("text", std::string("h\xC3\xA9llo\nwith: colon 3:x"));
        store.Set("", std::string("empty key"));
        store.Set("int", std::int32_t{-42});
        store.Set("float", 0.1f);
        ASSERT_TRUE(store.Save());
    }
    TypedFileStore store(path);
    EXPECT_EQ(store.GetString("text", ""), "h\xC3\xA9llo\nwith: colon 3:x");
    EXPECT_EQ(store.GetString("", ""), "empty key");
    EXPECT_EQ(store.GetInt("int", 0), -42);
    EXPECT_EQ(store.GetFloat("float", 0), 0.1f);
    EXPECT_EQ(store.GetInt("text", 7), 7); // another type gives the default
    EXPECT_EQ(store.SkippedLines(), 0);
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(Mode(m_Dir / "a"), 0700u);
}

TEST_F(StoreTest, SaveReplacesTheFileAtomically) {
    const std::string path = (m_Dir / "prefs.db").string();
    TypedFileStore store(path);
    store.SetAndSave("k", std::string("v1"));
    const auto before = fs::status(path).permissions();
    (void)before;
    store.SetAndSave("k", std::string("v2"));
    // No temporary file is left behind, and the file holds the new value only.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_Dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(TypedFileStore(path).GetString("k", ""), "v2");
    // A save into a folder that cannot be written fails and keeps the old file.
    fs::permissions(m_Dir, fs::perms::owner_read | fs::perms::owner_exec);
    store.Set("k", std::string("v3"));
    const bool saved = store.Save();
    fs::permissions(m_Dir, fs::perms::owner_all);
    if (::geteuid() != 0) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(TypedFileStore(path).GetString("k", ""), "v2");
    }
}

TEST_F(StoreTest, DamagedLinesAreSkipped) {
    fs::create_directories(m_Dir);
    const std::string path = (m_Dir / "prefs.db").string();
    std::ofstream(path) << "TarnwickStore 1\n"
                        << "s 1:a 1:b\n"
                        << "s 99:a 1:b\n"
                        << "i 1:n 3:abc\n"
                        << "garbage\n"
                        << "s 1:c 1:d\n"
                        << "s 1:e 5:x";
    TypedFileStore store(path);
    EXPECT_EQ(store.GetString("a", ""), "b");
    EXPECT_EQ(store.GetString("c", ""), "d");
    EXPECT_FALSE(store.HasKey("n"));
    EXPECT_FALSE(store.HasKey("e"));
    EXPECT_EQ(store.SkippedLines(), 4);
    std::ofstream(path) << "not a store at all";
    EXPECT_FALSE(TypedFileStore(path).HasKey("a"));
}

TEST_F(StoreTest, OneFileServesTheEngineAndTheLogin) {
    ASSERT_TRUE(InstallPlatformStores(m_Dir.string()));
    Vorn::Vornon::PlayerPreferences& login = Vorn::Vornon::PlayerPreferencesSlot().Get();
    login.SetString("PlayerId", "p-1");
    login.Save();
    EXPECT_EQ(PlayerPrefsStringsSlot().Get().GetString("PlayerId", ""), "p-1");
    PlayerPrefsStringsSlot().Get().SetString("Session", "s-1");
    EXPECT_TRUE(login.HasKey("Session"));
    login.DeleteKey("Session");
    EXPECT_FALSE(login.HasKey("Session"));
    // The keychain is a separate, private file.
    ASSERT_TRUE(Vorn::Vornon::CredentialStoreSlot().Get().Set("EmailHash", "secret"));
    EXPECT_EQ(Vorn::Vornon::CredentialStoreSlot().Get().Get("EmailHash").value_or(""), "secret");
    EXPECT_EQ(Mode(m_Dir / "Keychain" / "keychain.db"), 0600u);
    EXPECT_EQ(Mode(m_Dir / "Keychain"), 0700u);
    UninstallPlatformStores();
    EXPECT_FALSE(Vorn::Vornon::PlayerPreferencesSlot().IsInstalled());
    EXPECT_EQ(PlayerPrefsStringsSlot().Get().GetString("PlayerId", "none"), "none");
    // Reopened: the values are there.
    ASSERT_TRUE(InstallPlatformStores(m_Dir.string()));
    EXPECT_EQ(Vorn::Vornon::PlayerPreferencesSlot().Get().GetString("PlayerId"), "p-1");
    EXPECT_FALSE(Vorn::Vornon::PlayerPreferencesSlot().Get().HasKey("Session"));
    EXPECT_EQ(Vorn::Vornon::CredentialStoreSlot().Get().Get("EmailHash").value_or(""), "secret");
    Vorn::Vornon::CredentialStoreSlot().Get().Delete("EmailHash");
    EXPECT_FALSE(Vorn::Vornon::CredentialStoreSlot().Get().Get("EmailHash"));
}

// The engine's typed preference access through the installed store: every value keeps its kind
// (a float read as an integer is absent, a number read as text is absent), in memory and after
// a sync and a reload.
TEST_F(StoreTest, EngineTypedPreferencesKeepTheirKinds) {
    ASSERT_TRUE(InstallPlatformStores(m_Dir.string()));
    SetFloatPreference("OndraGraphicsQuality", 2.5f);
    SetIntPreference("Volume", -7);
    PlayerPrefsStringsSlot().Get().SetString("Name", "Ada");
    struct Case {
        const char* key;
        bool present;
        std::int32_t asInt;
        float asFloat;
        const char* asText;
    };
    const Case cases[] = {
        {"OndraGraphicsQuality", true, -1, 2.5f, "-"},
        {"Volume", true, -7, -1.0f, "-"},
        {"Name", true, -1, -1.0f, "Ada"},
        {"Missing", false, -1, -1.0f, "-"},
    };
    auto check = [&](const std::string& when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(when + ": " + c.key);
            EXPECT_EQ(HasPreference(c.key), c.present);
            EXPECT_EQ(GetIntPreference(c.key, -1), c.asInt);
            EXPECT_EQ(GetFloatPreference(c.key, -1.0f), c.asFloat);
            EXPECT_EQ(PlayerPrefsStringsSlot().Get().GetString(c.key, "-"), c.asText);
        }
    };
    check("in memory");
    ASSERT_TRUE(SyncPreferences());
    UninstallPlatformStores();
    ASSERT_TRUE(InstallPlatformStores(m_Dir.string()));
    check("reloaded");
    // The backend client sees the same file: text only.
    EXPECT_TRUE(Vorn::Vornon::PlayerPreferencesSlot().Get().HasKey("Volume"));
    EXPECT_EQ(Vorn::Vornon::PlayerPreferencesSlot().Get().GetString("Volume", "-"), "-");
    // A value written again with another kind takes that kind.
    SetIntPreference("OndraGraphicsQuality", 3);
    EXPECT_EQ(GetIntPreference("OndraGraphicsQuality", -1), 3);
    EXPECT_EQ(GetFloatPreference("OndraGraphicsQuality", -1.0f), -1.0f);
    // Deleting everything empties the store, and the sync writes the emptied file.
    PlayerPrefsStringsSlot().Get().DeleteAll();
    EXPECT_FALSE(HasPreference("Volume"));
    EXPECT_FALSE(HasPreference("Name"));
    ASSERT_TRUE(SyncPreferences());
    EXPECT_FALSE(
        TypedFileStore((m_Dir / "Preferences" / "playerprefs.db").string()).HasKey("Name"));
}

TEST_F(StoreTest, FailedPreferenceSyncIsReported) {
    ASSERT_TRUE(InstallPlatformStores(m_Dir.string()));
    SetIntPreference("Volume", 7);
    ASSERT_TRUE(SyncPreferences());
    EXPECT_TRUE(SyncPreferences()); // nothing changed: nothing to write
    const fs::path folder = m_Dir / "Preferences";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    SetIntPreference("Volume", 8);
    const bool synced = SyncPreferences();
    fs::permissions(folder, fs::perms::owner_all);
    if (::geteuid() != 0) {
        EXPECT_FALSE(synced);
        EXPECT_EQ(TypedFileStore((folder / "playerprefs.db").string()).GetInt("Volume", 0), 7);
    }
    EXPECT_EQ(GetIntPreference("Volume", 0), 8); // kept in memory for the next sync
    ASSERT_TRUE(SyncPreferences());
    EXPECT_EQ(TypedFileStore((folder / "playerprefs.db").string()).GetInt("Volume", 0), 8);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Tarnwick::Platform
