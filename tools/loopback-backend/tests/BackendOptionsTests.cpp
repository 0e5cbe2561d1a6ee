// The loopback backend's command line, and the data folder copy it writes for the online player.
#include "BackendOptions.h"
#include "DataFolderCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;
using Tarnwick::LoopbackBackend::BackendOptions;
using Tarnwick::LoopbackBackend::BackendOptionsResult;
using Tarnwick::LoopbackBackend::ParseBackendOptions;

// Reads in binary so that line ends compare byte for byte. A file that cannot be opened gives ""
// instead of an error, so a missing file shows up as a mismatch with the expected text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parent folders come first because an ofstream does not create them. Existing content is
// replaced as a whole, which lets a test swap the configuration that SetUp wrote.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Key order and spacing matter here: the copy test compares the rewritten file as whole text and
// expects only the GameId and EdgeUri values to differ from this line. It also serves as the
// reference for the sample's file staying unchanged.
const char* const kClientConf =
    "{\"Network\": {\"VornOnEnvironment\": {\"GameId\": \"sample\", \"MainCgsId\": \"sample\", "
    "\"EdgeUri\": \"http://127.0.0.1:8080\", \"StoreId\": \"APP_STORE\"}}}\n";

// A folder shaped as the sample tool's (only what the backend reads), under a fresh temporary
// folder of the test.
class BackendSetupTest : public ::testing::Test {
protected:
    // The process id and the test's name in the folder name keep tests running side by side apart.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("loopback-backend-tests-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder under the same name, and its
        // files would upset checks such as "already exists".
        fs::remove_all(root);
        sample = root / "sample";
        WriteFile(sample / "served" / "client.conf", kClientConf);
        // One key that must survive in the copy and one whose value must be replaced there.
        WriteFile(sample / "Info.txt", "CFBundleShortVersionString=1.2\n"
                                       "TarnwickContentServer=https://old.example\n");
        // A file outside the configuration, to show that the copy carries the rest of the folder
        // as it is.
        WriteFile(sample / "Data" / "data.unity3d", "data");
    }
    // remove_all deletes a symbolic link itself and does not follow it, so links in a copy do no
    // harm here.
    void TearDown() override { fs::remove_all(root); }

    // Runs the real parser on arguments written with placeholders, since the temporary folder is
    // known only at run time. The arguments are taken by value because they are rewritten in
    // place, and the pointers handed to the parser point into these strings, so they hold only
    // until this call returns.
    BackendOptionsResult Parse(std::vector<std::string> args, BackendOptions& options,
                               std::string& error) {
        // The program's name fills slot 0 as it does in main, so an empty argument list still
        // gives a count of 1.
        std::vector<const char*> argv = {"loopback-backend"};
        for (std::string& arg : args) {
            // Only the start of an argument is replaced, and 6 and 4 are the lengths of the two
            // words. With the sample at root/sample, "SAMPLE-copy" becomes root/sample-copy, a
            // sibling, while "SAMPLE/copy" becomes a path inside it. Options start with a dash and
            // so pass through untouched.
            if (arg.rfind("SAMPLE", 0) == 0)
                arg = sample.string() + arg.substr(6);
            else if (arg.rfind("ROOT", 0) == 0)
                arg = root.string() + arg.substr(4);
            // Taken after the replacement, since assigning to the string could move its buffer and
            // leave an earlier pointer dangling.
            argv.push_back(arg.c_str());
        }
        return ParseBackendOptions(static_cast<int>(argv.size()), argv.data(), options, error);
    }

    // The sample lies one level below root, so a test can put copies and control files beside it
    // without being inside it.
    fs::path root, sample;
};

// The table checks the result and the message of each command line; the parses after it check
// which fields an accepted line fills in.
TEST_F(BackendSetupTest, OptionsTable) {
    // Must exist before the table runs, for the row whose output folder is refused as already
    // existing. ROOT/copy is the opposite case: many accepted rows share it, so the parser must
    // not create it, or the following rows would be refused.
    fs::create_directories(root / "taken");
    struct Case {
        std::vector<std::string> args;
        BackendOptionsResult result;
        std::string error; // a part of the message
    };
    // Some rows also fix which answer wins. A repeated switch is reported even though -out is
    // missing, and --help is answered without -out. A word starting with a dash is not taken as a
    // path, so "-sample -out ROOT/copy" lacks the sample's path. "SAMPLE/../sample/x/" leads back
    // to root/sample/x, so whether a path is inside the sample cannot be judged from its text as
    // typed.
    const std::vector<Case> cases = {
        {{"-sample", "SAMPLE", "-out", "ROOT/copy"}, BackendOptionsResult::kRun, ""},
        {{"-out", "ROOT/copy", "-sample", "SAMPLE", "-ports", "ROOT/ports"},
         BackendOptionsResult::kRun,
         ""},
        {{"-settled", "-sample", "SAMPLE", "-out", "ROOT/copy"}, BackendOptionsResult::kRun, ""},
        {{"-sample", "SAMPLE", "-settled", "-out", "ROOT/copy", "-settled"},
         BackendOptionsResult::kError,
         "-settled given twice"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-settled", "-training-agents"},
         BackendOptionsResult::kRun,
         ""},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-training-agents"},
         BackendOptionsResult::kError,
         "-training-agents needs -settled"},
        {{"-settled", "-training-agents", "-sample", "SAMPLE", "-training-agents"},
         BackendOptionsResult::kError,
         "-training-agents given twice"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-wounded-leader"},
         BackendOptionsResult::kError,
         "-wounded-leader needs -settled"},
        {{"-settled", "-wounded-leader", "-sample", "SAMPLE", "-wounded-leader"},
         BackendOptionsResult::kError,
         "-wounded-leader given twice"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-season-reward"},
         BackendOptionsResult::kError,
         "-season-reward needs -settled"},
        {{"-settled", "-season-reward", "-sample", "SAMPLE", "-season-reward"},
         BackendOptionsResult::kError,
         "-season-reward given twice"},
        {{"-h"}, BackendOptionsResult::kHelp, ""},
        {{"-sample", "SAMPLE", "--help"}, BackendOptionsResult::kHelp, ""},
        {{}, BackendOptionsResult::kError, "-sample FOLDER is required"},
        {{"-sample", "SAMPLE"}, BackendOptionsResult::kError, "-out FOLDER is required"},
        {{"-sample"}, BackendOptionsResult::kError, "-sample needs a path"},
        {{"-sample", "-out", "ROOT/copy"}, BackendOptionsResult::kError, "-sample needs a path"},
        {{"-sample", "", "-out", "ROOT/copy"},
         BackendOptionsResult::kError,
         "-sample needs a path"},
        {{"-sample", "SAMPLE", "-sample", "SAMPLE", "-out", "ROOT/copy"},
         BackendOptionsResult::kError,
         "-sample given twice"},
        {{"-port", "1"}, BackendOptionsResult::kError, "unknown option '-port'"},
        {{"SAMPLE"}, BackendOptionsResult::kError, "unexpected argument"},
        {{"-sample", "ROOT/missing", "-out", "ROOT/copy"},
         BackendOptionsResult::kError,
         "not a folder"},
        {{"-sample", "ROOT", "-out", "ROOT/copy"},
         BackendOptionsResult::kError,
         "no served/client.conf"},
        {{"-sample", "SAMPLE", "-out", "ROOT/taken"},
         BackendOptionsResult::kError,
         "already exists"},
        {{"-sample", "SAMPLE", "-out", "SAMPLE/copy"},
         BackendOptionsResult::kError,
         "inside the sample folder"},
        {{"-sample", "SAMPLE/", "-out", "SAMPLE/../sample/x/"},
         BackendOptionsResult::kError,
         "inside the sample folder"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-ports", "SAMPLE/served/ports"},
         BackendOptionsResult::kError,
         "-ports: inside the sample folder"},
        // The copy's path goes into the web server's configuration.
        {{"-sample", "SAMPLE", "-out", "ROOT/a;b"},
         BackendOptionsResult::kError,
         "only letters, digits"},
        {{"-sample", "SAMPLE", "-out", "ROOT/a b"},
         BackendOptionsResult::kError,
         "only letters, digits"},
        {{"-sample", "SAMPLE", "-out", "ROOT/a}location"},
         BackendOptionsResult::kError,
         "only letters, digits"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy-1.2_x+y"}, BackendOptionsResult::kRun, ""},
        // A sibling whose name starts like the sample's is not inside it.
        {{"-sample", "SAMPLE", "-out", "SAMPLE-copy"}, BackendOptionsResult::kRun, ""},
        // The rank a joining player is seated with: one of three names, nothing else.
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-joiner-rank", "Leader"},
         BackendOptionsResult::kRun,
         ""},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-joiner-rank", "Officer"},
         BackendOptionsResult::kRun,
         ""},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-joiner-rank", "leader"},
         BackendOptionsResult::kError,
         "-joiner-rank: Member, Officer or Leader"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-joiner-rank", "Initiate"},
         BackendOptionsResult::kError,
         "-joiner-rank: Member, Officer or Leader"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-joiner-rank"},
         BackendOptionsResult::kError,
         "-joiner-rank needs a rank"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-clock", "ROOT/clock"},
         BackendOptionsResult::kRun,
         ""},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-frame-clock"},
         BackendOptionsResult::kRun,
         ""},
        {{"-frame-clock", "-sample", "SAMPLE", "-out", "ROOT/copy", "-frame-clock"},
         BackendOptionsResult::kError,
         "-frame-clock given twice"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-clock"},
         BackendOptionsResult::kError,
         "-clock needs a path"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-clock", "-settled"},
         BackendOptionsResult::kError,
         "-clock needs a path"},
        {{"-clock", "ROOT/a", "-sample", "SAMPLE", "-out", "ROOT/copy", "-clock", "ROOT/b"},
         BackendOptionsResult::kError,
         "-clock given twice"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-clock", "SAMPLE/served/clock"},
         BackendOptionsResult::kError,
         "-clock: inside the sample folder"},
        {{"-sample", "SAMPLE", "-out", "ROOT/copy", "-clock", "ROOT/copy/clock"},
         BackendOptionsResult::kError,
         "-clock: inside the copy"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that no switch or message of one row reaches the next.
        BackendOptions options;
        std::string error;
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(Parse(c.args, options, error), c.result) << shown << ": " << error;
        // The empty case needs its own exact comparison: find("") succeeds in any string, so a
        // stray message on an accepted line or on help would go unnoticed.
        if (c.error.empty())
            EXPECT_EQ(error, "") << shown;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << shown << ": " << error;
    }
    BackendOptions options;
    std::string error;
    // The placeholders are expanded before parsing, so the fields are compared with full paths
    // under root.
    ASSERT_EQ(Parse({"-sample", "SAMPLE", "-out", "ROOT/copy", "-ports", "ROOT/p"}, options, error),
              BackendOptionsResult::kRun);
    EXPECT_EQ(options.sampleFolder, sample.string());
    EXPECT_EQ(options.outFolder, (root / "copy").string());
    EXPECT_EQ(options.portsFile, (root / "p").string());
    EXPECT_FALSE(options.settled);
    // Each parse below gets its own options object, so a switch found on can only come from its
    // own command line.
    BackendOptions settled;
    ASSERT_EQ(Parse({"-sample", "SAMPLE", "-out", "ROOT/copy", "-settled"}, settled, error),
              BackendOptionsResult::kRun);
    EXPECT_TRUE(settled.settled);
    EXPECT_FALSE(settled.trainingAgents);
    BackendOptions training;
    ASSERT_EQ(Parse({"-sample", "SAMPLE", "-out", "ROOT/copy", "-settled", "-training-agents"},
                    training, error),
              BackendOptionsResult::kRun);
    EXPECT_TRUE(training.trainingAgents);
    // One switch must not turn on another: the checks for false here and below catch a switch
    // stored in the wrong field.
    EXPECT_FALSE(training.woundedLeader);
    BackendOptions wounded;
    ASSERT_EQ(Parse({"-sample", "SAMPLE", "-out", "ROOT/copy", "-settled", "-wounded-leader"},
                    wounded, error),
              BackendOptionsResult::kRun);
    EXPECT_TRUE(wounded.woundedLeader);
    EXPECT_FALSE(wounded.trainingAgents);
    EXPECT_FALSE(wounded.seasonReward);
    BackendOptions season;
    ASSERT_EQ(Parse({"-sample", "SAMPLE", "-out", "ROOT/copy", "-settled", "-season-reward"},
                    season, error),
              BackendOptionsResult::kRun);
    EXPECT_TRUE(season.seasonReward);
    EXPECT_FALSE(season.woundedLeader);
    // Without -clock the path stays empty, which is how a caller can tell that no control file was
    // asked for.
    EXPECT_EQ(season.clockFile, "");
    EXPECT_FALSE(season.frameClock);
    BackendOptions framed;
    ASSERT_EQ(Parse({"-sample", "SAMPLE", "-out", "ROOT/copy", "-frame-clock"}, framed, error),
              BackendOptionsResult::kRun)
        << error;
    EXPECT_TRUE(framed.frameClock);
    BackendOptions clocked;
    ASSERT_EQ(
        Parse({"-sample", "SAMPLE", "-out", "ROOT/copy", "-clock", "ROOT/clock"}, clocked, error),
        BackendOptionsResult::kRun);
    EXPECT_EQ(clocked.clockFile, (root / "clock").string());
}

// The copy points the player at the backend; the sample folder, linked into it, keeps its own
// configuration.
TEST_F(BackendSetupTest, CopyGetsTheOnlineConfigurationAndTheSampleStaysAsItWas) {
    namespace LB = Tarnwick::LoopbackBackend;
    // Beside the sample and not created beforehand.
    const fs::path copy = root / "copy";
    std::string error;
    // The copy has to be made first, as the next call rewrites files inside it. Both are asserted
    // because the comparisons below mean nothing if either fails.
    ASSERT_TRUE(LB::CopySampleFolder(sample, copy, error)) << error;
    // The two ports end up in different places: the address with 4567 goes into client.conf and
    // Info.txt, and 3210 goes into the edge file.
    ASSERT_TRUE(LB::WriteOnlineConfiguration(copy, "http://127.0.0.1:4567", 3210, error)) << error;

    // EdgeUri becomes the given address followed by "/loopback-edge.json", the name of the file
    // checked next. MainCgsId and StoreId keep the sample's values.
    EXPECT_EQ(ReadFile(copy / "served" / "client.conf"),
              "{\"Network\": {\"VornOnEnvironment\": {\"GameId\": \"com.maker.spyagency.ios\", "
              "\"MainCgsId\": \"sample\", \"EdgeUri\": "
              "\"http://127.0.0.1:4567/loopback-edge.json\", \"StoreId\": \"APP_STORE\"}}}\n");
    EXPECT_EQ(ReadFile(copy / "served" / "loopback-edge.json"),
              "{\"status\": \"SUCCESS\", \"host\": \"127.0.0.1\", \"port\": 3210}\n");
    EXPECT_EQ(ReadFile(copy / "Info.txt"), "CFBundleShortVersionString=1.2\n"
                                           "TarnwickContentServer=http://127.0.0.1:4567\n");
    EXPECT_EQ(LB::AppInfoValue(copy, "TarnwickContentServer"), "http://127.0.0.1:4567");
    EXPECT_EQ(LB::AppInfoValue(copy, "CFBundleShortVersionString"), "1.2");
    // A key must match in full: "CFBundle" is only the beginning of a key in the file, so the
    // answer is empty, as for a key that is not there.
    EXPECT_EQ(LB::AppInfoValue(copy, "CFBundle"), "");
    EXPECT_EQ(ReadFile(copy / "Data" / "data.unity3d"), "data");

    // Had the rewrite written through a link instead of replacing the copy's own file, the new
    // address would appear here.
    EXPECT_EQ(ReadFile(sample / "served" / "client.conf"), kClientConf);
    // This would fail if the copy's served folder were itself a link to the sample's, because the
    // new file would then land in both.
    EXPECT_FALSE(fs::exists(sample / "served" / "loopback-edge.json"));
    EXPECT_EQ(ReadFile(sample / "Info.txt"), "CFBundleShortVersionString=1.2\n"
                                             "TarnwickContentServer=https://old.example\n");
}

// A configuration without the backend environment is refused, not half written.
TEST_F(BackendSetupTest, ConfigurationWithoutBackendEnvironmentIsRefused) {
    namespace LB = Tarnwick::LoopbackBackend;
    // Written before the copy is made, so that the copy takes this version. It has a Network
    // object but no VornOnEnvironment in it.
    WriteFile(sample / "served" / "client.conf", "{\"Network\": {}}\n");
    const fs::path copy = root / "copy";
    std::string error;
    // Copying succeeds all the same; the missing environment is reported only when the
    // configuration is written.
    ASSERT_TRUE(LB::CopySampleFolder(sample, copy, error)) << error;
    EXPECT_FALSE(LB::WriteOnlineConfiguration(copy, "http://127.0.0.1:4567", 3210, error));
    EXPECT_NE(error.find("no backend environment"), std::string::npos) << error;
    // A refusal must leave no edge file behind in the copy.
    EXPECT_FALSE(fs::exists(copy / "served" / "loopback-edge.json"));
}

} // namespace TARNWICK_TEST_UNIT
