// The game's logging seam answered by the engine's script classes once the engine is up.
#include "EngineApiTest.h"

#include "Foundation/Logging/EngineLog.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Application/Debug.h"

#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using Vorn::Diagnostics::GetEngineLog;
using Vorn::Diagnostics::LogType;

// Heard gets no context argument, so what it receives is kept here; TearDown empties it between
// tests.
std::vector<std::string> g_Heard;
void Heard(const std::string& condition, const std::string&, LogType type) {
    g_Heard.push_back(condition + "|" + std::to_string(static_cast<int>(type)));
}

class EngineLogTest : public EngineApiTest {
protected:
    void TearDown() override {
        // Unregistered first, so that nothing logged during the rest of the teardown reaches
        // Heard, even when a test stopped halfway.
        GetEngineLog().registerLogCallback(nullptr);
        g_Heard.clear();
        EngineApiTest::TearDown();
    }
};

TEST_F(EngineLogTest, DefaultFillAnswersThroughTheEngineClasses) {
    // An empty log stands for the default answers, which the checks below compare with the engine
    // classes' own.
    Vorn::Diagnostics::SetEngineLog({});
    auto& engine = GetEngineLog();
    EXPECT_EQ(engine.platform(),
              static_cast<std::int32_t>(OndraEngine::Application::get_platform()));
    EXPECT_EQ(engine.isPlaying(), OndraEngine::Application::get_isPlaying());
    EXPECT_EQ(engine.temporaryCachePath(),
              Text(OndraEngine::Application::get_temporaryCachePath()));
    // A missing resource gives no value at all, which differs from an empty text.
    EXPECT_EQ(engine.loadTextResource("Conf/nothing-here"), std::nullopt);
    engine.debugLog(LogType::Warning, "from the game", nullptr);
    EXPECT_EQ(log->CountExact("from the game"), 1) << Logged();
}

TEST_F(EngineLogTest, RegisteredCallbackHearsTheEngineLog) {
    auto& engine = GetEngineLog();
    engine.registerLogCallback(&Heard);
    OndraEngine::Debug::Log(S("hello").Get());
    OndraEngine::Debug::LogError(S("bad").Get());
    // The number after the bar is the log type: 3 for a plain message, 0 for an error.
    EXPECT_EQ(g_Heard, (std::vector<std::string>{"hello|3", "bad|0"}));
    engine.registerLogCallback(nullptr);
    // Logged after unregistering, so the count stays at two.
    OndraEngine::Debug::Log(S("quiet").Get());
    EXPECT_EQ(g_Heard.size(), 2u);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
