/*
 * Checks how a pack routes calls to the bundles behind its path map, using recording bundles whose
 * answers and call logs are compared with exact strings. The tests cover a map with two live
 * bundles, a map holding a null bundle, and unloading when one bundle throws. Script exceptions
 * are turned into their message text, so an expected failure and an expected success are checked
 * the same way.
 */
#include "AssetBundlePacks/Pack.h"

#include "Foundation/Async/AOps/Operation.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <gtest/gtest.h>

namespace Vorn::AssetBundlePacks::Tests {
namespace TARNWICK_TEST_UNIT {

// An empty string stands for "nothing was thrown". Only script exceptions are caught; another C++
// exception leaves this function and fails the test.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// A bundle that records what it is asked and answers with strings.
class RecordingBundle final : public IBundle {
public:
    explicit RecordingBundle(std::string name, bool failUnload = false)
        : name(std::move(name)), failUnload(failUnload) {}
    bool Contains(const std::string& path) override {
        asked.push_back("contains " + path);
        return true;
    }
    ferrox::ObjectRef Load(const std::string& path, const ferrox::Class*) override {
        asked.push_back("load " + path);
        return ferrox::ObjectRef(ferrox::NewString(name + ":" + path).Get());
    }
    std::vector<ferrox::ObjectRef> LoadAll(const ferrox::Class*) override {
        return {ferrox::ObjectRef(ferrox::NewString(name).Get())};
    }
    // Load runs right here, so the operation is already finished when returned and asked gains a
    // "load" entry, just as in the synchronous call.
    Ptr<AssetBundles::AssetLoad> LoadAsync(const std::string& path,
                                           const ferrox::Class* type) override {
        return AOps::Operation::ConstantFunc<Ptr<AssetBundles::IProgress>, ferrox::ObjectRef>(
            nullptr, Load(path, type), {});
    }
    void Unload() override {
        // Counted before the throw, so a failing unload still shows as one call.
        ++unloads;
        if (failUnload)
            ferrox::corlib::ThrowInvalidOperation("cannot unload " + name);
    }
    std::string name;
    bool failUnload;
    std::vector<std::string> asked;
    int unloads = 0;
};

std::string Text(const ferrox::ObjectRef& o) {
    return o ? ferrox::ToUtf8(static_cast<System::String*>(o.Get())) : "(null)";
}

TEST(PackTest, AnswersByNormalisedPathAndAsksWithThePathAsWritten) {
    auto a = std::make_shared<RecordingBundle>("A");
    auto b = std::make_shared<RecordingBundle>("B");
    Pack pack({{"assets/ui/coin.png", a}, {"assets/ui/gem.png", a}, {"assets/ui/win.prefab", b}});
    EXPECT_TRUE(pack.Contains("Assets\\UI\\Coin.png"));
    EXPECT_EQ(Text(pack.Load("Assets/UI/Win.prefab", nullptr)), "B:Assets/UI/Win.prefab");
    // Comparing the whole log also shows that loading Win.prefab, which maps to b, never touched
    // a.
    EXPECT_EQ(a->asked, std::vector<std::string>{"contains Assets\\UI\\Coin.png"});
    EXPECT_FALSE(pack.Contains("assets/ui/none.png"));
    EXPECT_EQ(ErrorOf([&] { pack.Load("Assets/None.png", nullptr); }),
              "Pack doesn't contain an asset Assets/None.png");

    // The asynchronous form does not throw: the error travels in an operation that is already
    // finished, with an empty result.
    auto missing = pack.LoadAsync("Assets/None.png", nullptr);
    ASSERT_TRUE(missing->isFinished());
    EXPECT_EQ(ferrox::ExceptionMessage(missing->exception().Get()),
              "Pack doesn't contain an asset Assets/None.png");
    EXPECT_FALSE(missing->result());
    auto found = pack.LoadAsync("assets/ui/gem.png", nullptr);
    EXPECT_EQ(Text(found->result()), "A:assets/ui/gem.png");

    std::vector<std::string> all;
    for (const auto& o : pack.LoadAll(nullptr))
        all.push_back(Text(o));
    EXPECT_EQ(all, (std::vector<std::string>{"A", "A", "B"})); // once per mapped asset
}

TEST(PackTest, AnEntryWithoutABundleReadsAsMissingAndIsSkippedEverywhere) {
    auto a = std::make_shared<RecordingBundle>("A");
    Pack pack({{"assets/lost.png", nullptr}, {"assets/coin.png", a}});
    EXPECT_FALSE(pack.Contains("Assets/Lost.png"));
    EXPECT_EQ(ErrorOf([&] { pack.Load("Assets/Lost.png", nullptr); }),
              "Pack doesn't contain an asset Assets/Lost.png");
    EXPECT_EQ(
        ferrox::ExceptionMessage(pack.LoadAsync("Assets/Lost.png", nullptr)->exception().Get()),
        "Pack doesn't contain an asset Assets/Lost.png");
    std::vector<std::string> all;
    for (const auto& o : pack.LoadAll(nullptr))
        all.push_back(Text(o));
    EXPECT_EQ(all, std::vector<std::string>{"A"});
    // The null entry must not stop the unload from reaching a.
    EXPECT_EQ(ErrorOf([&] { pack.Unload(); }), "");
    EXPECT_EQ(a->unloads, 1);
}

TEST(PackTest, UnloadReachesEveryBundleOnceAndReportsFailures) {
    auto a = std::make_shared<RecordingBundle>("A", true);
    auto b = std::make_shared<RecordingBundle>("B");
    Pack pack({{"x", a}, {"y", a}, {"z", b}});
    // Only a fails, yet the message is the plural one. The count for b below shows that the
    // failure of a does not keep b from being unloaded.
    EXPECT_EQ(ErrorOf([&] { pack.Unload(); }), "Multiple exceptions from IBundle.Unload()");
    EXPECT_EQ(a->unloads, 1);
    EXPECT_EQ(b->unloads, 1);
    // An unload that reported failures still ends the use of the pack.
    EXPECT_FALSE(ErrorOf([&] { pack.Contains("x"); }).empty()); // not used again
    EXPECT_FALSE(ErrorOf([&] { pack.Unload(); }).empty());

    Ptr<IPack> fine = DefaultPackFactory()(PackMap{{"x", b}});
    EXPECT_EQ(ErrorOf([&] { fine->Unload(); }), "");
    // The first pack already unloaded b once, so this pack brings the count from 1 to 2.
    EXPECT_EQ(b->unloads, 2);
    EXPECT_EQ(NormalizeAssetPath("Assets\\UI/Coin.PNG"), "assets/ui/coin.png");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AssetBundlePacks::Tests
