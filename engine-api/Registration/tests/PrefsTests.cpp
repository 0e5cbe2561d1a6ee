/*
 * Checks the preference store through the script-side PlayerPrefs calls, from typed reads to the
 * file on disk. The fixture installs the platform stores over a folder of its own, and
 * uninstalling them writes unsaved values out. Some tests uninstall and install again over the
 * same folder to read back what really reached the disk. The restart test goes further: it starts
 * this test program a second time, with the folder passed in the environment, so another process
 * does the writing.
 */
#include "EngineApiTest.h"

#include "Preferences/PlatformStores.h"
#include "engine-api/Prefs/PlayerPrefs.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::PlayerPrefs;
namespace fs = std::filesystem;

// The folder the stores live in; the child process of the restart test gets it by environment.
constexpr const char* kChildFolderVariable = "ONDRA_PREFS_TEST_CHILD_FOLDER";

// Runs in two roles. Normally it owns a temporary folder, named by process ID and test so that
// runs do not meet, and removes it at the end. With the environment variable set it is the child,
// which works in its parent's folder and must leave it in place.
class PrefsTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        const char* childFolder = std::getenv(kChildFolderVariable);
        folder = childFolder != nullptr
                     ? fs::path(childFolder)
                     : fs::temp_directory_path() /
                           ("ondra-prefs-" + std::to_string(::getpid()) + "-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same ID may have left; the child must not do
        // this to its parent's folder.
        if (childFolder == nullptr)
            fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_TRUE(Tarnwick::Platform::InstallPlatformStores(folder.string()));
    }
    void TearDown() override {
        // Comes before the folder is removed, because uninstalling still saves the store into it.
        Tarnwick::Platform::UninstallPlatformStores();
        if (std::getenv(kChildFolderVariable) == nullptr)
            fs::remove_all(folder);
        EngineApiTest::TearDown();
    }
    fs::path File() const { return folder / "Preferences" / "playerprefs.db"; }
    fs::path folder;
};

TEST_F(PrefsTest, TypedReadsAnswerOnlyTheirOwnKind) {
    PlayerPrefs::SetFloat(S("f").Get(), 1.5f);
    PlayerPrefs::SetInt(S("i").Get(), 7);
    PlayerPrefs::SetString(S("s").Get(), S("text").Get());
    PlayerPrefs::SetString(S("empty").Get(), S("").Get());
    struct Row {
        const char* key;
        std::int32_t asInt;
        float asFloat;
        const char* asString;
    };
    // Each key is stored as one kind, and reading it as another gives the caller's default, not a
    // conversion: "i" holds 7 but reads as -1.0 and "default". A stored empty string is a value,
    // so "empty" answers "" where "missing" answers "default".
    const Row rows[] = {{"f", -1, 1.5f, "default"},
                        {"i", 7, -1.0f, "default"},
                        {"s", -1, -1.0f, "text"},
                        {"empty", -1, -1.0f, ""},
                        {"missing", -1, -1.0f, "default"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(PlayerPrefs::GetInt(S(row.key).Get(), -1), row.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(S(row.key).Get(), -1.0f), row.asFloat);
        EXPECT_EQ(Text(PlayerPrefs::GetString(S(row.key).Get(), S("default").Get())), row.asString);
    }
    // Without a default argument a missing key reads as 0, 0.0 or an empty string.
    EXPECT_EQ(PlayerPrefs::GetInt(S("missing").Get()), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat(S("missing").Get()), 0.0f);
    EXPECT_EQ(Text(PlayerPrefs::GetStringOrEmpty(S("missing").Get())), "");
    EXPECT_TRUE(PlayerPrefs::HasKey(S("empty").Get()));
}

TEST_F(PrefsTest, AtSignsNameTheSameKeyAsUnderscores) {
    PlayerPrefs::SetInt(S("user@level").Get(), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey(S("user@level").Get()));
    EXPECT_TRUE(PlayerPrefs::HasKey(S("user_level").Get()));
    EXPECT_EQ(PlayerPrefs::GetInt(S("user_level").Get()), 3);
    // Deleting by one spelling removes the entry for the other as well, since both name a single
    // key.
    PlayerPrefs::DeleteKey(S("user_level").Get());
    EXPECT_FALSE(PlayerPrefs::HasKey(S("user@level").Get()));
    PlayerPrefs::SetString(S("Session").Get(), S("secret").Get());
    PlayerPrefs::SetInt(S("PlayerId").Get(), 42);
    PlayerPrefs::DeleteAll();
    for (const char* key : {"Session", "PlayerId", "user_level"})
        EXPECT_FALSE(PlayerPrefs::HasKey(S(key).Get())) << key;
}

// The store keeps the backend's login keys: Save writes a file only its user can read,
// replaced atomically (no temporary file left beside it).
TEST_F(PrefsTest, SaveWritesAPrivateFileAtomically) {
    PlayerPrefs::SetString(S("Session").Get(), S("token-1").Get());
    PlayerPrefs::Save();
    ASSERT_TRUE(fs::exists(File()));
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type; 0600 is read and write for the
    // owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A second save meets an existing file, so the checks below cover replacing it as well as
    // creating it.
    PlayerPrefs::SetString(S("Session").Get(), S("token-2").Get());
    PlayerPrefs::Save();
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(File().parent_path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Shutdown saves what was set without an explicit Save.
TEST_F(PrefsTest, ShutdownSavesTheStore) {
    PlayerPrefs::SetInt(S("Quality").Get(), 2);
    // The value has not been saved by hand, so reading it after the new install shows that
    // uninstalling wrote it.
    Tarnwick::Platform::UninstallPlatformStores();
    ASSERT_TRUE(Tarnwick::Platform::InstallPlatformStores(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetInt(S("Quality").Get()), 2);
}

// The child half of the restart test: sets values and saves, in its own process.
TEST_F(PrefsTest, RestartChildWritesValues) {
    // In an ordinary run the variable is not set and there is no parent waiting for these values.
    if (std::getenv(kChildFolderVariable) == nullptr)
        GTEST_SKIP() << "runs only as the restart test's child process";
    PlayerPrefs::SetInt(S("Level").Get(), 12);
    PlayerPrefs::SetFloat(S("Volume").Get(), 0.25f);
    // Written with an at sign and read by the parent as "Name_Agent", so the shared key also holds
    // across processes.
    PlayerPrefs::SetString(S("Name@Agent").Get(), S("Vex").Get());
    PlayerPrefs::Save();
}

TEST_F(PrefsTest, ValuesSurviveARestartOfTheProcess) {
    // The parent lets go of its store before the child writes, and installs it again afterwards,
    // so the values checked come from the file and not from its own memory.
    Tarnwick::Platform::UninstallPlatformStores();
    // The parent's process ID is spelled out because /proc/self would name the process that looks
    // it up, not this test program. The quotes keep a folder path with spaces in one piece, and
    // the filter limits the child to the writing test.
    const std::string command = "env " + std::string(kChildFolderVariable) + "='" +
                                folder.string() + "' /proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=PrefsTest.RestartChildWritesValues" +
                                " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The child must have ended normally and with code 0; a signal or a failed test stops here,
    // before the values are read.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_TRUE(Tarnwick::Platform::InstallPlatformStores(folder.string()));
    EXPECT_EQ(PlayerPrefs::GetInt(S("Level").Get()), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat(S("Volume").Get()), 0.25f);
    EXPECT_EQ(Text(PlayerPrefs::GetStringOrEmpty(S("Name_Agent").Get())), "Vex");
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
