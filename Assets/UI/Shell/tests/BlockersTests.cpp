// The nesting counters: which Block or Release runs an action and raises the change event.
#include "EngineApiTest.h"
#include "UI/Shell/Common/Blockers.h"

#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace {

using UIIoC::Common::Views::Appearances::AppearanceEvent;

// Records the blocked / released actions and the change event in one log.
struct Log final : System::Object {
    FERROX_CLASS(Log, System::Object)
public:
    Log() = default;
    std::string text;
};
FERROX_DESCRIBE(Log) {}

// Each letter has a lambda of its own, so none needs to capture c; the log travels as the bound
// target. Any letter other than B or R is logged as '!'.
ferrox::Ref<BlockerAction> Note(const ferrox::Ref<Log>& log, char c) {
    switch (c) {
    case 'B':
        return BlockerAction::Bind(log, [](Log* l) { l->text += 'B'; });
    case 'R':
        return BlockerAction::Bind(log, [](Log* l) { l->text += 'R'; });
    default:
        return BlockerAction::Bind(log, [](Log* l) { l->text += '!'; });
    }
}

// The log shows order as well as count: "B!" means that the blocked action ran before the change
// event.
ferrox::Ref<ResourceBlocker> MakeBlocker(const ferrox::Ref<Log>& log) {
    auto b = ResourceBlocker::New(ferrox::NewString("Screen"), Note(log, 'B'), Note(log, 'R'));
    b->add_OnBlockChanged(Note(log, '!'));
    return b;
}

class ResourceBlockerTest : public EngineApiTest {};
class ScreenBlockerTest : public EngineApiTest {};

// The depth goes 1, 2, 1, 0. Only the steps from 0 to 1 and from 1 to 0 write to the log, so after
// the first Release it still reads "B!".
TEST_F(ResourceBlockerTest, OnlyTheOuterBlockAndReleaseRunActionsThenRaiseTheEvent) {
    auto log = ferrox::New<Log>();
    auto b = MakeBlocker(log);
    b->Block();
    b->Block();
    b->Release();
    EXPECT_EQ(log->text, "B!");
    EXPECT_TRUE(b->get_IsBlocked());
    b->Release();
    EXPECT_EQ(log->text, "B!R!");
    EXPECT_FALSE(b->get_IsBlocked());
}

TEST_F(ResourceBlockerTest, AnUnmatchedReleaseIsIgnoredAndTheNextBlockStillBlocks) {
    auto log = ferrox::New<Log>();
    auto b = MakeBlocker(log);
    // If these two calls took the depth to -2, the next Block would reach only -1 and the screen
    // would stay unblocked. The depth therefore stops at 0.
    b->Release();
    b->Release();
    EXPECT_EQ(log->text, "");
    EXPECT_EQ(b->_depth, 0);
    b->Block();
    EXPECT_EQ(log->text, "B!");
}

TEST_F(ResourceBlockerTest, ResetAlwaysReleasesOnceWhateverTheDepth) {
    auto log = ferrox::New<Log>();
    auto b = MakeBlocker(log);
    // Unlike Release, Reset runs the released action and the event even when nothing is blocked.
    b->Reset();
    EXPECT_EQ(log->text, "R!");
    log->text.clear();
    b->Block();
    b->Block();
    b->Block();
    // Three levels are dropped at once with a single "R!", and the Release after it finds the
    // depth at 0 and is ignored.
    b->Reset();
    EXPECT_EQ(log->text, "B!R!");
    EXPECT_EQ(b->_depth, 0);
    b->Release();
    EXPECT_EQ(log->text, "B!R!");
}

TEST_F(ResourceBlockerTest, ARemovedHandlerIsNotCalledAndTheEmptyEventRaisesSafely) {
    auto log = ferrox::New<Log>();
    auto b = ResourceBlocker::New(ferrox::NewString("Input"), Note(log, 'B'), Note(log, 'R'));
    auto handler = Note(log, '!');
    b->add_OnBlockChanged(handler);
    // Removal takes the same handler object that was added. The two actions still run afterwards,
    // with no one listening to the event.
    b->remove_OnBlockChanged(handler);
    b->Block();
    b->Release();
    EXPECT_EQ(log->text, "BR");
}

// An appearance that logs its opens and closes.
class LoggingAppearance final : public System::Object,
                                public UIIoC::Common::Views::Appearances::IAppearance {
    FERROX_CLASS(LoggingAppearance, System::Object)
public:
    LoggingAppearance() = default;
    // The event accessors drop their handlers, so nothing is ever reported back. The test sees
    // only which calls the blocker makes.
    void add_onOpening(ferrox::Ref<AppearanceEvent>) override {}
    void remove_onOpening(ferrox::Ref<AppearanceEvent>) override {}
    void add_onOpened(ferrox::Ref<AppearanceEvent>) override {}
    void remove_onOpened(ferrox::Ref<AppearanceEvent>) override {}
    void add_onClosing(ferrox::Ref<AppearanceEvent>) override {}
    void remove_onClosing(ferrox::Ref<AppearanceEvent>) override {}
    void add_onClosed(ferrox::Ref<AppearanceEvent>) override {}
    void remove_onClosed(ferrox::Ref<AppearanceEvent>) override {}
    void add_onDestroyed(ferrox::Ref<AppearanceEvent>) override {}
    void remove_onDestroyed(ferrox::Ref<AppearanceEvent>) override {}
    void Open() override { text += 'O'; }
    void Close() override { text += 'C'; }
    void Destroy() override { text += 'D'; }
    std::string text;
};
FERROX_DESCRIBE(LoggingAppearance) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::Appearances::IAppearance>());
}

// Two Blocks give a single "O", and the "C" comes only with the Release that takes the depth to 0.
TEST_F(ScreenBlockerTest, NestedBlocksOpenOnceAndAnUnmatchedReleaseStaysAtZero) {
    auto look = ferrox::New<LoggingAppearance>();
    auto b = ScreenBlocker::New(look);
    b->Block();
    b->Block();
    b->Release();
    EXPECT_EQ(look->text, "O");
    b->Release();
    EXPECT_EQ(look->text, "OC");
    b->Release(); // without a Block: the depth stays at zero
    EXPECT_EQ(b->Depth(), 0);
    // Opens again at once, which it could not do if the extra Release had left the depth at -1.
    b->Block();
    EXPECT_EQ(look->text, "OCO");
}

} // namespace

// Stands outside the unnamed namespace so that other source files can call it, while the classes
// it registers remain private to this one.
void RegisterBlockerTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Log>(image, "Tests");
    ferrox::RegisterClass<LoggingAppearance>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
