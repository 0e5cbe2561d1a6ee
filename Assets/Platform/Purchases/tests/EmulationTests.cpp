/*
 * Runs the emulated purchase bridges on a fake engine whose frames are stepped by hand, and checks
 * both which events come and in which frame. The recorder from the support header appends a line
 * to the shared list Events() as an event is raised, and RunFrames pairs the lines added while it
 * steps with their frame. The class-wide purchase state and that list outlive a test, so a test
 * calls RecordEvents before it uses a bridge. Events() is cleared between steps so that a
 * comparison sees one step alone.
 */
#include "PurchasesTestSupport.h"

#include "Platform/Purchases/IAPEmulation.h"

#include "Foundation/Async/Engine/testing/FakeEngine.h"

#include <gtest/gtest.h>

#include <utility>

namespace Vorn::IAP::Tests {
namespace TARNWICK_TEST_UNIT {

using Engine::Testing::FakeEngine;
using Timed = std::vector<std::pair<int, std::string>>;

// Steps `frames` frames; the events raised, with the frame (from 1) that raised them.
Timed RunFrames(FakeEngine& engine, int frames) {
    // Frames are counted from 1 again in each call, so an expected frame is the distance from the
    // last step taken and not from the start of the test.
    Timed timed;
    for (int frame = 1; frame <= frames; ++frame) {
        // The size before the step marks where this frame's lines begin. Lines recorded earlier
        // stay in Events() but are left out of the result.
        const std::size_t before = Events().size();
        engine.StepFrame();
        for (std::size_t i = before; i < Events().size(); ++i)
            timed.emplace_back(frame, Events()[i]);
    }
    return timed;
}

// Destroyed objects stay in the fake engine's table with alive set to false, so ended timers can
// still be found by name. Without the check for an empty list the loop would pass when no timer
// had been made at all.
void ExpectTimersGone(const FakeEngine& engine) {
    const auto timers = engine.GameObjectsNamed(IAPEmulationTimer::kObjectName);
    EXPECT_FALSE(timers.empty());
    for (const auto id : timers) {
        EXPECT_FALSE(engine.Objects().at(id).alive);
        EXPECT_TRUE(engine.Objects().at(id).dontDestroyOnLoad);
    }
    EXPECT_EQ(engine.RunningCoroutines(), 0u);
}

TEST(IAPEditorTest, ProductsAThroughEHaveTheirScriptedOutcomes) {
    FakeEngine engine;
    RecordEvents();
    ferrox::Ref<IAPEditor> iap = IAPEditor::New();
    EXPECT_TRUE(iap->IsEnabled());
    iap->ValidateProducts(Ids({"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Events(), std::vector<std::string>{"validating A B C D E"});
    Events().clear();
    // 150 frames is exactly IAPEditor::DELAY, so the answer has to come in the last frame stepped.
    EXPECT_EQ(RunFrames(engine, 150), (Timed{{150, "validated true"}}));
    EXPECT_EQ(ValidatedIds(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    ferrox::Ref<Product> a = iap->GetValidatedProduct(ferrox::NewString("A"));
    EXPECT_EQ(Str(a->get_priceAsString()), "$4.99");

    Events().clear();
    for (const char* id : {"A", "B", "C", "D", "E"})
        iap->StartTransaction(ferrox::NewString(id), 2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"started A", "started B", "started C",
                                                  "started D", "started E"}));
    Events().clear();
    // D takes two delays: deferred at 150, completed at 150 + 150 = 300. The 301st frame shows
    // that nothing follows directly after.
    EXPECT_EQ(RunFrames(engine, 301),
              (Timed{{150, "completed A 2  "},
                     {150, "failed B Product auto failed for test purpose 0"},
                     {150, "cancelled C"},
                     {150, "deferred D"},
                     {150, "completed E 2  "},
                     {300, "completed D 2  "}}));
    ExpectTimersGone(engine);
}

// Even this failure waits the full delay and comes after the started event, so a caller can't
// expect a refusal within the call.
TEST(IAPEditorTest, ABuyBeforeAnyValidationFailsNamingTheProduct) {
    FakeEngine engine;
    RecordEvents();
    ferrox::Ref<IAPEditor> iap = IAPEditor::New();
    iap->StartTransaction(ferrox::NewString("gems"));
    EXPECT_EQ(Events(), std::vector<std::string>{"started gems"});
    Events().clear();
    EXPECT_EQ(RunFrames(engine, 200),
              (Timed{{150, "failed gems Product gems has not been validated 0"}}));
}

TEST(IAPEditorTest, RestoresComeOneFrameApartAndEverySecondRestoreFails) {
    FakeEngine engine;
    RecordEvents();
    // The flag is a static that flips with each restore, so it is set here; otherwise the outcomes
    // would depend on restores run earlier in the same process.
    IAPEditor::failRestoring = false;
    ferrox::Ref<IAPEditor> iap = IAPEditor::New();
    iap->ValidateProducts(Ids({"gold.durable", "gems", "shield.nonconsum"}));
    RunFrames(engine, 150);
    Events().clear();
    iap->RestoreCompletedTransactions();
    EXPECT_EQ(Events(), std::vector<std::string>{"restoring"});
    Events().clear();
    // The product gems, in the middle of the request, is not restored and takes no frame: the
    // other two come at 150 and 151, and the end follows at 152.
    EXPECT_EQ(RunFrames(engine, 400), (Timed{{150, "restored gold.durable 1  "},
                                             {151, "restored shield.nonconsum 1  "},
                                             {152, "restore finished"}}));
    Events().clear();
    iap->RestoreCompletedTransactions();
    Events().clear();
    // A failing restore still delivers its products first. The error comes one more delay after
    // the frame where the end would have been: 152 + 150 = 302.
    EXPECT_EQ(RunFrames(engine, 400),
              (Timed{{150, "restored gold.durable 1  "},
                     {151, "restored shield.nonconsum 1  "},
                     {302, "restore failed Failed for testing purposes -1"}}));
    // Two restores flip the flag twice, from false to true and back.
    EXPECT_FALSE(IAPEditor::failRestoring);
    ExpectTimersGone(engine);
}

TEST(IAPEmulationTimerTest, ADelayOfZeroOrLessRunsWithinTheCall) {
    FakeEngine engine;
    RecordEvents();
    for (const std::int32_t delay : {0, -3}) {
        Events().clear();
        IAPEmulationTimer::SetTimer(
            delay, NotificationHandler::Static([] { Events().push_back("fired"); }));
        // No frame has been stepped yet, so the action can only have run inside SetTimer.
        EXPECT_EQ(Events(), std::vector<std::string>{"fired"});
    }
    // A delay of 2 fires in the second frame; the three frames after it show that it fires once.
    IAPEmulationTimer::SetTimer(2, NotificationHandler::Static([] { Events().push_back("late"); }));
    EXPECT_EQ(RunFrames(engine, 5), (Timed{{2, "late"}}));
    ExpectTimersGone(engine);
    const auto timers = engine.GameObjectsNamed(IAPEmulationTimer::kObjectName);
    bool found = false;
    // Game objects and behaviours share one table, so the behaviour is found through the game
    // object it belongs to. The class name is spelled out, so a change to kClassName alone fails
    // here.
    for (const auto& [id, object] : engine.Objects())
        found = found || (object.gameObject == timers[0] &&
                          object.behaviourClass == "Vorn.IAP.IAPEmulationTimer");
    EXPECT_TRUE(found);
}

TEST(IAPDummyTest, ValidationEndsWithinTheCall) {
    RecordEvents();
    ferrox::Ref<IAPDummy> iap = IAPDummy::New();
    iap->ValidateProducts(Ids({"x", "y"}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"validating x y", "validated true"}));
    // The same identifiers in another order leave the accepted set as it was, hence false.
    iap->ValidateProducts(Ids({"y", "x"}));
    EXPECT_EQ(Events().back(), "validated false");
    ferrox::Ref<Product> x = iap->GetValidatedProduct(ferrox::NewString("x"));
    ASSERT_TRUE(x);
    // The expected product is a new object, so this passes only if Equals compares values.
    EXPECT_TRUE(x->Equals(IAPDummy::TestProduct(ferrox::NewString("x")).Get()));
    EXPECT_EQ(Str(x->get_title()), "x");
    EXPECT_EQ(Str(x->get_description()), "Test Product");
    EXPECT_EQ(x->get_price(), System::Decimal::FromParts(499, false, 2));
    EXPECT_EQ(Str(x->get_currencySymbol()), "$");
    EXPECT_EQ(Str(x->get_currencyCode()), "USD");
    EXPECT_EQ(Str(x->get_localeIdentifier()), "en_US");
    EXPECT_EQ(Str(x->get_countryCode()), "US");
    // Buying, restoring and the rest do nothing.
    Events().clear();
    iap->StartTransaction(ferrox::NewString("x"));
    iap->StartProcessing();
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(iap->IsEnabled());
}

TEST(IAPLoggingTest, EverythingGoesToTheWrappedBridge) {
    FakeEngine engine;
    RecordEvents();
    ferrox::Ref<IAPLogging> logging =
        IAPLogging::New(ferrox::Ref<System::Object>(IAPEditor::New()));
    EXPECT_TRUE(logging->IsEnabled());
    auto extra =
        ProductHandler::Static([](ferrox::StringRef p) { Events().push_back("extra " + Str(p)); });
    // The handler is added to the wrapper, but the wrapped editor raises the event. The line
    // "extra a" therefore shows that the wrapper passed the handler on.
    logging->add_onTransactionStarted(extra);
    logging->ValidateProducts(Ids({"a"}));
    RunFrames(engine, 150);
    EXPECT_EQ(logging->GetValidatedProductsCount(), 1);
    EXPECT_EQ(logging->GetValidatedProducts().Length(), 1);
    EXPECT_TRUE(logging->GetValidatedProduct(ferrox::NewString("a")));
    Events().clear();
    logging->StartTransaction(ferrox::NewString("a"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"started a", "extra a"}));
    logging->remove_onTransactionStarted(extra);
    Events().clear();
    logging->StartTransaction(ferrox::NewString("a"), 3);
    EXPECT_EQ(Events(), std::vector<std::string>{"started a"});
    // Two purchases of one product may be open together. No frame passed between them, so both
    // complete at 150, in the order they were started.
    EXPECT_EQ(RunFrames(engine, 150), (Timed{{150, "completed a 1  "}, {150, "completed a 3  "}}));
    // Product does not implement IIAP, and New refuses it at once instead of failing at the first
    // forwarded call.
    EXPECT_THROW(IAPLogging::New(ferrox::Ref<System::Object>(Product::New())),
                 ferrox::ScriptException);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::IAP::Tests
