/*
 * Tests RuntimeConfig directly and through the Logging facade. UseResource puts in an engine seam
 * that serves a chosen document as "Conf/logging", and the first facade call after Destroy loads
 * it; a test must therefore set the resource before it asks for a logger. The direct tests compare
 * the exact text of Save and feed it back to Load; the others watch levels, handler counts and
 * callback registrations.
 */
#include "Foundation/Logging/Logging.h"
#include "Foundation/Logging/RuntimeConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace Vorn::Diagnostics {
namespace {

// Counts only non-null callbacks, so a call that passes an empty callback is not taken for a
// capture.
int g_Registrations = 0;

// The engine seam with a given "Conf/logging" resource (none when empty).
void UseResource(std::optional<std::string> document) {
    EngineLog log;
    const auto dir = std::filesystem::temp_directory_path() / "vorn_logging_tests";
    log.temporaryCachePath = [dir] { return dir.string(); };
    log.debugLog = [](LogType, const std::string&, const System::Object*) {};
    log.registerLogCallback = [](EngineLogCallback cb) {
        if (cb)
            ++g_Registrations;
    };
    // The lambda keeps its own copy of the document, since the facade asks for it after
    // UseResource has returned.
    log.loadTextResource = [document](const std::string& name) {
        return name == "Conf/logging" ? document : std::nullopt;
    };
    SetEngineLog(std::move(log));
}

std::string ErrorMessage(const ferrox::ScriptException& e) {
    return ferrox::ExceptionMessage(e.Get());
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Logging::Destroy();
        g_Registrations = 0;
    }
    void TearDown() override {
        // Destroy makes the next facade call load again, and the empty resource keeps this test's
        // document from it.
        Logging::Destroy();
        UseResource(std::nullopt);
    }
};

TEST_F(ConfigTest, SavedTextOfAFreshConfiguration) {
    // The comparison is exact, so it also fixes the closed form for an empty list and the missing
    // line feed after the last tag.
    EXPECT_EQ(RuntimeConfig().Save(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                      "<Logging Version=\"1\">\n"
                                      "  <Loggers />\n"
                                      "  <Disabled>0</Disabled>\n"
                                      "  <DebugLogHandlerEnabled>true</DebugLogHandlerEnabled>\n"
                                      "  <FileHandlerEnabled>true</FileHandlerEnabled>\n"
                                      "  <CaptureOndraLog>false</CaptureOndraLog>\n"
                                      "</Logging>");
}

TEST_F(ConfigTest, SavedTextWithLoggersRoundTrips) {
    RuntimeConfig config;
    config.AddLogger({"OndraLog", 10, true});
    config.AddLogger({"a<&>b", -5, false});
    config.SetDisabled(20);
    config.SetCaptureOndraLog(true);
    const std::string text = config.Save();
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                    "<Logging Version=\"1\">\n"
                    "  <Loggers>\n"
                    "    <Logger>\n"
                    "      <Name>OndraLog</Name>\n"
                    "      <Level>10</Level>\n"
                    "      <Propagate>true</Propagate>\n"
                    "    </Logger>\n"
                    "    <Logger>\n"
                    "      <Name>a&lt;&amp;&gt;b</Name>\n"
                    "      <Level>-5</Level>\n"
                    "      <Propagate>false</Propagate>\n"
                    "    </Logger>\n"
                    "  </Loggers>\n"
                    "  <Disabled>20</Disabled>\n"
                    "  <DebugLogHandlerEnabled>true</DebugLogHandlerEnabled>\n"
                    "  <FileHandlerEnabled>true</FileHandlerEnabled>\n"
                    "  <CaptureOndraLog>true</CaptureOndraLog>\n"
                    "</Logging>");
    RuntimeConfig back;
    back.Load(text);
    ASSERT_EQ(back.LoggerCount(), 2);
    EXPECT_EQ(back.GetLogger(1), (RuntimeConfig::Logger{"a<&>b", -5, false}));
    EXPECT_EQ(back.Save(), text);
}

// Names read back exactly whatever white space they hold: a carriage return (which a reader
// would turn into a line feed if it were written raw), a tab, a line feed, outer blanks.
TEST_F(ConfigTest, NamesWithWhiteSpaceRoundTrip) {
    // "crlf\r\n" is saved as crlf, the reference for 13, then a raw line feed; the reference keeps
    // the reader from joining the two into one line feed.
    const std::string names[] = {"a\rb", "\r", " tab\there ", "line\nfeed", "crlf\r\n"};
    for (const std::string& name : names) {
        RuntimeConfig config;
        config.AddLogger({name, 20, true});
        const std::string text = config.Save();
        RuntimeConfig back;
        back.Load(text);
        ASSERT_EQ(back.LoggerCount(), 1);
        EXPECT_EQ(back.GetLogger(0).Name, name);
        EXPECT_EQ(back.Save(), text);
    }
}

TEST_F(ConfigTest, VersionsOtherThanOneAreRefused) {
    const struct {
        const char* doc;
        const char* message;
    } cases[] = {
        {"<Logging Version=\"2\"/>", "Unsupported config version 2"},
        {"<Logging><Disabled>5</Disabled></Logging>", "Unsupported config version 0"},
    };
    for (const auto& c : cases) {
        RuntimeConfig config;
        // A value neither document holds: 7 after the throw shows that Load left the object alone,
        // even for the document that sets Disabled to 5.
        config.SetDisabled(7);
        try {
            config.Load(c.doc);
            ADD_FAILURE() << c.doc;
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ErrorMessage(e), c.message);
        }
        EXPECT_EQ(config.GetDisabled(), 7);
    }
}

TEST_F(ConfigTest, OmittedMembersTakeZeroValues) {
    UseResource("<Logging Version=\"1\"><Loggers><Logger><Name>OndraLog</Name><Level>10</Level>"
                "<Propagate>true</Propagate></Logger></Loggers></Logging>");
    Logger* ondra = Logging::GetLogger("OndraLog");
    EXPECT_EQ(ondra->GetLevel(), 10);
    EXPECT_TRUE(ondra->GetPropagate());
    EXPECT_EQ(Logging::GetDisableLevel(), 0);
    // The switches are missing from the document and read as false, so no handler is attached,
    // whereas the built-in defaults attach two.
    EXPECT_EQ(Logging::Root()->GetHandlerCount(), 0);
    EXPECT_EQ(g_Registrations, 0);
}

TEST_F(ConfigTest, DefaultsAttachBothHandlersOnceAndCaptureRegisters) {
    UseResource(std::nullopt);
    Logger* root = Logging::Root();
    ASSERT_EQ(root->GetHandlerCount(), 2);
    EXPECT_EQ(root->GetHandler(0), Logging::RootDebugLogHandler());
    EXPECT_EQ(root->GetHandler(1), Logging::RootFileHandler());
    auto config = Logging::Config();
    // The setters change only the shared object; ReplaceConfig carries the values into the logger
    // tree.
    config->SetCaptureOndraLog(true);
    config->AddLogger({"a.b", 40, false});
    Logging::ReplaceConfig(config);
    Logging::ReplaceConfig(config);
    // Applying twice must not attach the handlers a second time, whereas the callback is
    // registered once per ReplaceConfig, giving 2.
    EXPECT_EQ(root->GetHandlerCount(), 2);
    EXPECT_EQ(g_Registrations, 2);
    EXPECT_EQ(Logging::GetLogger("a.b")->GetLevel(), 40);
    EXPECT_FALSE(Logging::GetLogger("a.b")->GetPropagate());
    config->SetFileHandlerEnabled(false);
    Logging::ReplaceConfig(config);
    ASSERT_EQ(root->GetHandlerCount(), 1);
    EXPECT_EQ(root->GetHandler(0), Logging::RootDebugLogHandler());
}

TEST_F(ConfigTest, MalformedDocumentKeepsDefaults) {
    UseResource("<Logging Version=\"1\"><Disabled>5</Dis");
    // The parse fails at the cut-off end tag, so the 5 before it must not be used.
    EXPECT_EQ(Logging::GetDisableLevel(), 0);
    EXPECT_EQ(Logging::Root()->GetHandlerCount(), 2);
}

TEST_F(ConfigTest, BadVersionFailsEveryFacadeCall) {
    UseResource("<Logging Version=\"2\"/>");
    // The second round shows that a failed load is tried again rather than remembered as done.
    for (int i = 0; i < 2; ++i) {
        try {
            Logging::GetLogger("x");
            ADD_FAILURE();
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ErrorMessage(e), "Unsupported config version 2");
        }
    }
    // No Destroy is needed here: a corrected resource is picked up by the next call.
    UseResource(std::nullopt);
    EXPECT_EQ(Logging::GetLogger("x")->Name(), "x");
}

TEST_F(ConfigTest, DefaultConfigPath) {
    // The path holds the resource name "Conf/logging" with its folder before it and .xml after it.
    EXPECT_EQ(Logging::DefaultConfigPath(), "Assets/Resources/Conf/logging.xml");
}

} // namespace
} // namespace Vorn::Diagnostics
