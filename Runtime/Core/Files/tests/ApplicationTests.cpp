#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/ApplicationState.h"
#include "Core/Files/CommandLine.h"
#include "Core/Files/FileUtilities.h"

namespace TARNWICK_TEST_UNIT {

void Parse(std::vector<const char*> arguments) {
    ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, FlagsAndValues) {
    Parse({"/app/player", "-BatchMode", "-fmoddebuglevel", "3", "-x", "-fmodprofiler"});
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_TRUE(IsBatchmode());
    EXPECT_FALSE(IsAutomated());
    EXPECT_FALSE(IsInteractiveRun());
    EXPECT_TRUE(HasCommandLineArgument("fmodprofiler"));
    EXPECT_FALSE(HasCommandLineArgument("fmod"));
    EXPECT_EQ(GetCommandLineArgumentValues("fmoddebuglevel"), std::vector<std::string>{"3"});
    EXPECT_EQ(GetFirstCommandLineArgumentValue("fmoddebuglevel"), "3");
    EXPECT_EQ(GetFirstCommandLineArgumentValue("x"), "");
    EXPECT_EQ(GetFirstCommandLineArgumentValue("missing"), "");
    EXPECT_EQ(GetArgumentCount(), 6);
    EXPECT_STREQ(GetArguments()[2], "-fmoddebuglevel");
    EXPECT_EQ(GetArguments()[6], nullptr);

    Parse({"-automated", "a", "b"});
    EXPECT_TRUE(IsAutomated()); // the first argument counts too
    EXPECT_EQ(GetCommandLineArgumentValues("automated"), (std::vector<std::string>{"a", "b"}));

    Parse({"player"});
    EXPECT_TRUE(IsInteractiveRun());
}

TEST(ApplicationFolders, CommandLineThenEnvironmentThenXdg) {
    char pattern[] = "/tmp/ondra-folders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;

    Parse({"player"});
    ::setenv("XDG_DATA_HOME", (root + "/xdgdata").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/xdgcache").c_str(), 1);
    ::unsetenv("ONDRA_DOCUMENTS_FOLDER");
    ::unsetenv("ONDRA_CACHES_FOLDER");
    ::unsetenv("ONDRA_DATA_FOLDER");
    EXPECT_EQ(GetDocumentsDirectory(), root + "/xdgdata/tarnwick/Documents");
    EXPECT_EQ(GetPersistentDataPath(), root + "/xdgdata/tarnwick/Documents");
    EXPECT_TRUE(IsDirectory(root + "/xdgdata/tarnwick/Documents")); // created on demand
    EXPECT_EQ(GetTemporaryCachePath(), root + "/xdgcache/tarnwick/Library/Caches");
    EXPECT_EQ(GetTemporaryDirectory(), root + "/xdgcache/tarnwick/tmp");
    EXPECT_EQ(GetLibraryDirectory(), root + "/xdgdata/tarnwick/Library");
    EXPECT_EQ(GetApplicationDataPath(), root + "/xdgdata/tarnwick/app/Data");

    ::setenv("ONDRA_DOCUMENTS_FOLDER", (root + "/envdocs").c_str(), 1);
    EXPECT_EQ(GetPersistentDataPath(), root + "/envdocs");
    EXPECT_EQ(GetLibraryDirectory(), root + "/Library"); // beside, never inside, the documents
    const std::string fromCommandLine = root + "/cmd/docs";
    Parse({"player", "-documentsfolder", fromCommandLine.c_str(), "-datafolder", "/opt/app"});
    EXPECT_EQ(GetPersistentDataPath(), fromCommandLine);
    EXPECT_TRUE(IsDirectory(fromCommandLine));
    EXPECT_EQ(GetApplicationDataPath(), "/opt/app/Data");

    // A folder that cannot be created gives an empty path.
    const std::string blocker = root + "/blocker";
    WriteBytesToFile("x", 1, blocker);
    ::setenv("ONDRA_CACHES_FOLDER", (blocker + "/caches").c_str(), 1);
    EXPECT_EQ(GetTemporaryCachePath(), "");

    ::unsetenv("ONDRA_DOCUMENTS_FOLDER");
    ::unsetenv("ONDRA_CACHES_FOLDER");
    Parse({"player"});
    DeleteFileOrDirectory(root);
}

std::string ReadAll(const std::string& path) {
    std::string text;
    ReadTextFile(text, path);
    return text;
}

// A home in the earlier layout: documents/{save.dat.dir/save0.dat, Keychain/keychain.db,
// Preferences/playerprefs.db}.
TEST(ApplicationFolders, EarlierHomeReadsTheSameAfterTheMove) {
    char pattern[] = "/tmp/ondra-migrate-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    Parse({"player"});
    ::unsetenv("ONDRA_DOCUMENTS_FOLDER");
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    const std::string old = root + "/data/tarnwick/documents";
    ASSERT_TRUE(CreateDirectoryRecursive(old + "/save.dat.dir"));
    ASSERT_TRUE(CreateDirectoryRecursive(old + "/Keychain"));
    ASSERT_TRUE(CreateDirectoryRecursive(old + "/Preferences"));
    ASSERT_TRUE(WriteBytesToFile("save", 4, old + "/save.dat.dir/save0.dat"));
    ASSERT_TRUE(WriteBytesToFile("keys", 4, old + "/Keychain/keychain.db"));
    ASSERT_TRUE(WriteBytesToFile("prefs", 5, old + "/Preferences/playerprefs.db"));

    std::string error;
    ASSERT_TRUE(MigrateApplicationFolders(&error)) << error;
    const std::string documents = root + "/data/tarnwick/Documents";
    const std::string library = root + "/data/tarnwick/Library";
    EXPECT_FALSE(IsDirectory(old));
    EXPECT_EQ(ReadAll(documents + "/save.dat.dir/save0.dat"), "save");
    EXPECT_EQ(ReadAll(library + "/Keychain/keychain.db"), "keys");
    EXPECT_EQ(ReadAll(library + "/Preferences/playerprefs.db"), "prefs");
    EXPECT_FALSE(IsFile(documents + "/Keychain/keychain.db"));

    // A second start moves nothing, even when an old-layout file shows up again.
    ASSERT_TRUE(CreateDirectoryRecursive(old));
    ASSERT_TRUE(WriteBytesToFile("stale", 5, old + "/x"));
    ASSERT_TRUE(WriteBytesToFile("other", 5, documents + "/Keychain/keychain.db"));
    ASSERT_TRUE(MigrateApplicationFolders(&error)) << error;
    EXPECT_TRUE(IsFile(old + "/x"));
    EXPECT_FALSE(IsFile(documents + "/x"));
    EXPECT_EQ(ReadAll(library + "/Keychain/keychain.db"), "keys");
    EXPECT_EQ(ReadAll(documents + "/Keychain/keychain.db"), "other");

    ::unsetenv("XDG_DATA_HOME");
    DeleteFileOrDirectory(root);
}

std::map<std::string, std::string> g_Prefs;
struct MapPrefs : PlayerPrefsStrings {
    std::string GetString(const std::string& key, const std::string& def) override {
        auto it = g_Prefs.find(key);
        return it == g_Prefs.end() ? def : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        g_Prefs[key] = value;
    }
};

TEST(ApplicationState, BoolPreferences) {
    EXPECT_TRUE(GetBoolPreference("k", true)); // not connected: the default
    MapPrefs prefs;
    ScopedServiceInstall<PlayerPrefsStrings> installed(PlayerPrefsStringsSlot(), prefs);
    SetBoolPreference("sound", false);
    EXPECT_EQ(g_Prefs["sound"], "no");
    EXPECT_FALSE(GetBoolPreference("sound", true));
    SetBoolPreference("sound", true);
    EXPECT_EQ(g_Prefs["sound"], "yes");
    EXPECT_TRUE(GetBoolPreference("sound", false));
    g_Prefs["shout"] = "YES";
    EXPECT_FALSE(GetBoolPreference("shout", false));
    EXPECT_TRUE(GetBoolPreference("absent", true));
}

TEST(ApplicationState, CopyBufferAndUserAuthorization) {
    // The copy buffer and the authorization state are process-wide: put them back however the
    // test ends, so it runs alike first, last or twice.
    struct Restore {
        ~Restore() {
            SetSystemCopyBuffer("");
            GetUserAuthorizationState() = UserAuthorizationState();
        }
    } restore;
    EXPECT_EQ(GetSystemCopyBuffer(), "");
    SetSystemCopyBuffer("agent 7");
    EXPECT_EQ(GetSystemCopyBuffer(), "agent 7");

    UserAuthorizationState& state = GetUserAuthorizationState();
    EXPECT_EQ(state.granted, 3);
    EXPECT_EQ(GetUserAuthorizationRequestMode_Internal(), 0);
    static int completions;
    static bool lastReply;
    completions = 0;
    lastReply = false;
    state.granted = 0;
    state.pending = kUserAuthorizationMicrophone;
    state.pendingOperation = &completions;
    state.completeOperation = [](void*, bool granted) {
        ++completions;
        lastReply = granted;
    };
    EXPECT_EQ(GetUserAuthorizationRequestMode_Internal(), 2);
    ReplyToUserAuthorizationRequest(true, false);
    EXPECT_EQ(state.granted, kUserAuthorizationMicrophone);
    EXPECT_EQ(state.pending, 0);
    EXPECT_EQ(state.pendingOperation, nullptr);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(lastReply);
    ReplyToUserAuthorizationRequest(false, false); // nothing pending: nothing completes
    EXPECT_EQ(completions, 1);
}

} // namespace TARNWICK_TEST_UNIT
