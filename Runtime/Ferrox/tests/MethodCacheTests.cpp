/*
 * Builds script caches for test classes and compares their type, key, method table, sharing and
 * lifetime with exact expected values. BuildFerroxScriptCache takes a class and a context number
 * and returns a cache with one hold for the caller, while the manager's registry keeps a hold of
 * its own. Building also logs signature errors, so the tests read the captured log next to the
 * method table. Because reference and registry counts are compared exactly, a test has to give
 * back the holds it takes.
 */
#include "BridgeTestSupport.h"

#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptCache.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Adopts the hold that BuildFerroxScriptCache returns: nothing is retained here, and the
// destructor releases once. A copy would release the same hold a second time, so the tests
// initialise it in place and leave it there.
struct ScriptCacheRef {
    ScriptCache* cache;
    ~ScriptCacheRef() {
        if (cache != nullptr)
            cache->Release();
    }
    ScriptCache* operator->() const { return cache; }
};

// The hash is half of the registry's look-up key, so a changed value would move every cache. The
// "Game:Game:Methods" value is the one the next test expects from GetKeyHash; if both fail, look
// at the hash first.
TEST(MurmurHash2A, MatchesTheReferenceValues) {
    // Values from a separate implementation of the published algorithm (Python).
    struct Case {
        const char* text;
        std::uint32_t hash;
    } const cases[] = {
        {"", 0xe4263f0fu},
        {"a", 0x46308945u},
        {"ClassNotFound", 0xca838bdau},
        {"Game:Game:Methods", 0x031a9cefu},
        {"Assembly-CSharp:Vorn:Agent", 0x016fff14u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MurmurHash2A(c.text, std::strlen(c.text), kScriptCacheSeed), c.hash) << c.text;
}

TEST_F(BridgeTest, MethodTableFollowsTheSignatureRules) {
    // The last check compares the total number of messages, so whatever was logged before the
    // build has to go first.
    log->Clear();
    ScriptCacheRef cache{BuildFerroxScriptCache(Class("Game", "Methods"), 77)};
    EXPECT_EQ(cache->scriptType, kScriptTypeBehaviour);
    // The key ends with the namespace and the class name, joined by colons.
    EXPECT_EQ(cache->GetKeyText(), "Game:Game:Methods");
    EXPECT_EQ(cache->GetKeyHash(), 0x031a9cefu);
    struct Entry {
        int entry;
        bool filled;
    } const entries[] = {
        {kScriptUpdate, false},     // takes a parameter
        {kScriptLateUpdate, false}, // a coroutine
        {kScriptFixedUpdate, true},
        {kScriptAwake, true},
        {kScriptStart, false}, // returns an enumerator
        {kScriptCoroutineStart, true},
        {kScriptOnRenderImage, true},          // Texture accepts RenderTexture
        {kScriptOnSerializeNetworkView, true}, // one-parameter form
        {kScriptOnAudioFilterRead, false},     // wrong parameter count
        {kScriptOnDestroy, true},
        {kScriptOnGUI, false},
    };
    // A rejected method and an absent one look alike in the table, since both give null; only the
    // log tells them apart. Start returns an enumerator here, so it fills kScriptCoroutineStart
    // and leaves kScriptStart empty.
    for (const Entry& e : entries)
        EXPECT_EQ(cache->GetMethod(e.entry) != nullptr, e.filled) << "entry " << e.entry;

    const std::vector<std::string> expected = {
        "Script error (Methods): Update() can not take parameters.",
        "Script error (Methods): LateUpdate() can not be a coroutine.",
        "Script error (Methods): OnAudioFilterRead.\nThe function must have exactly 2 "
        "parameters.\nThe function will be ignored.",
    };
    for (const std::string& text : expected)
        EXPECT_EQ(log->CountExact(text), 1) << text;
    // The 77 given to the build comes back as the instance ID of each message, which ties an error
    // to the object it was built for.
    for (const CapturedLog& entry : log->Logs()) {
        EXPECT_EQ(entry.mode, 2052);
        EXPECT_EQ(entry.instanceID, 77);
    }
    // Three texts expected and three logged in total: the empty Start and OnGUI entries therefore
    // produce no message.
    EXPECT_EQ(log->Logs().size(), expected.size());
}

// Covers the opposite case to Methods: this class's start method fills both start entries, not
// just the coroutine one. The two rejected methods show the other error forms, a wrong count and a
// wrong type.
TEST_F(BridgeTest, WrongParameterClassesAreReportedWithTheExpectedTypes) {
    log->Clear();
    ScriptCacheRef cache{BuildFerroxScriptCache(Class("Game", "PlainStart"), 0)};
    EXPECT_NE(cache->GetMethod(kScriptStart), nullptr);
    EXPECT_NE(cache->GetMethod(kScriptCoroutineStart), nullptr);
    EXPECT_EQ(cache->GetMethod(kScriptOnRenderImage), nullptr);
    EXPECT_EQ(cache->GetMethod(kScriptOnNetworkInstantiate), nullptr);
    // CountExact needs the whole text. This message has a space before the bracket, "Script error
    // (", while the wrong-type message below has none, "Script error(", so the two prefixes can't
    // be merged without failing here.
    EXPECT_EQ(log->CountExact("Script error (PlainStart): OnRenderImage.\nThe function must have "
                              "exactly 2 parameters.\nThe function will be ignored."),
              1);
    EXPECT_EQ(log->CountExact("Script error(PlainStart): OnNetworkInstantiate.\nThe function "
                              "parameters have to be of type: NetworkMessageInfo.\nThe function "
                              "will be ignored."),
              1);
}

struct TypeCase {
    const char* ns;
    const char* name;
    int type;
};

TEST_F(BridgeTest, ScriptTypesOfClasses) {
    const TypeCase cases[] = {
        {"Game", "Methods", kScriptTypeBehaviour},
        {"Game", "Asset", kScriptTypeScriptableObject},
        {"Game", "Unrelated", kScriptTypeNotDerived},
        {"Game", "AbstractScript", kScriptTypeAbstract},
    };
    for (const TypeCase& c : cases) {
        ScriptCacheRef cache{BuildFerroxScriptCache(Class(c.ns, c.name), 0)};
        EXPECT_EQ(cache->scriptType, c.type) << c.name;
    }
    // A null class still yields a cache that has to be released. Its key is a fixed text instead
    // of one made from a class.
    ScriptCacheRef missing{BuildFerroxScriptCache(nullptr, 0)};
    EXPECT_EQ(missing->scriptType, kScriptTypeScriptMissing);
    EXPECT_EQ(missing->GetKeyText(), "ClassNotFound");
}

// The codes run from -7 to -1, and 0 stands for a usable class, answered with an empty text. The
// -7 message leaves the class name out, and an empty name is shown as 'Unknown', as the -3 case
// does.
TEST(ScriptClassCheck, TextsForEveryInvalidType) {
    EXPECT_EQ(CheckScriptClass(-7, "X"), "The referenced script on this Behaviour is missing!");
    EXPECT_EQ(CheckScriptClass(-6, "X"),
              "The class named 'X' is generic. Generic FerroxBehaviours are not supported!");
    EXPECT_EQ(CheckScriptClass(-5, "X"),
              "The class named 'X' is an interface. The script can't be an interface!");
    EXPECT_EQ(CheckScriptClass(-4, "X"),
              "The class named 'X' is abstract. The script class can't be abstract!");
    EXPECT_EQ(CheckScriptClass(-3, ""), "The class named 'Unknown' does not exist!");
    EXPECT_EQ(CheckScriptClass(-2, "X"),
              "The class named 'X' is not derived from FerroxBehaviour or ScriptableObject!");
    EXPECT_EQ(CheckScriptClass(-1, "X"), "The class named 'X' is not yet initialized!");
    EXPECT_EQ(CheckScriptClass(0, "X"), "");
}

TEST_F(BridgeTest, CachesAreSharedAndFreedWithTheirLastHolder) {
    // Taken as a base, because the registry may already hold caches of other classes.
    const std::size_t before = manager->GetRegisteredScriptCacheCount();
    ScriptCache* first = BuildFerroxScriptCache(Class("Game", "Asset"), 0);
    ScriptCache* second = BuildFerroxScriptCache(Class("Game", "Asset"), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetRefCount(), 3); // two holders and the registry
    EXPECT_EQ(manager->GetRegisteredScriptCacheCount(), before + 1);
    // The count goes from 3 to 2, the second holder and the registry, so the record stays
    // registered.
    first->Release();
    EXPECT_EQ(manager->GetRegisteredScriptCacheCount(), before + 1);
    // Only the registry's hold is left after this, and that alone doesn't keep a record: the entry
    // goes and the count returns to its base.
    second->Release();
    EXPECT_EQ(manager->GetRegisteredScriptCacheCount(), before);
}

// A record freed with its last holder and built again starts from the class's look-ups made the
// first time: the same table, and the checks' texts logged again against the new context.
TEST_F(BridgeTest, ClassLookUpsOutliveTheirRecordAndLogTheirChecksAgain) {
    // What is kept of each build after its cache is freed. The methods are copied, while the table
    // is a bare address that is compared and not followed.
    struct Build {
        int context;
        std::vector<ScriptingMethodPtr> methods;
        const ScriptClassMethods* table;
        std::size_t logged;
    };
    std::vector<Build> builds;
    for (int context : {77, 88}) {
        log->Clear();
        ScriptCacheRef cache{BuildFerroxScriptCache(Class("Game", "Methods"), context)};
        // Two means this holder and the registry. Had the first round's cache survived, the second
        // build would share it and the count would be 3, so the test would no longer cover a
        // rebuild.
        ASSERT_EQ(cache->GetRefCount(), 2) << "freed between the builds";
        EXPECT_EQ(cache->scriptType, kScriptTypeBehaviour);
        // Look-up by name and look-up by entry have to agree on the same method, and an unknown
        // name gives null.
        EXPECT_EQ(cache->FindMethod("Awake"), cache->GetMethod(kScriptAwake));
        EXPECT_EQ(cache->FindMethod("NoSuchMethod"), nullptr);
        for (const CapturedLog& entry : log->Logs())
            EXPECT_EQ(entry.instanceID, context);
        EXPECT_EQ(log->CountExact("Script error (Methods): Update() can not take parameters."), 1);
        builds.push_back({context, cache->methods, cache->classMethods.get(), log->Logs().size()});
    }
    EXPECT_EQ(builds[0].methods, builds[1].methods);
    EXPECT_EQ(builds[0].table, builds[1].table);
    EXPECT_EQ(builds[0].logged, 3u);
    // Three messages each time: reusing the stored look-ups must not silence the errors for the
    // new context.
    EXPECT_EQ(builds[1].logged, builds[0].logged);
}

// Classes with and without a method, built in turns, each keep their own look-ups.
TEST_F(BridgeTest, EachClassKeepsItsOwnLookUps) {
    struct Case {
        const char* name;
        int entry;
        bool filled;
    } const cases[] = {
        {"Methods", kScriptAwake, true},     {"PlainStart", kScriptAwake, false},
        {"Methods", kScriptStart, false},    {"PlainStart", kScriptStart, true},
        {"Methods", kScriptOnDestroy, true}, {"PlainStart", kScriptOnDestroy, false},
        {"Asset", kScriptAwake, false},      {"Methods", kScriptFixedUpdate, true},
    };
    // The second round runs on look-ups stored by the first. Neighbouring cases switch class, so a
    // result kept for the wrong one shows: Awake is filled for Methods and has to be empty for
    // PlainStart straight after.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            ScriptCacheRef cache{BuildFerroxScriptCache(Class("Game", c.name), 0)};
            EXPECT_EQ(cache->GetMethod(c.entry) != nullptr, c.filled)
                << c.name << " entry " << c.entry << " round " << round;
            EXPECT_EQ(cache->GetClass(), Class("Game", c.name));
        }
}

// A cache that no registry knows (held past the manager it was built under) joins the registry
// when it is retained, so the next build of its class shares it; a second one of the same key
// stays out and is freed with its last holder.
TEST_F(BridgeTest, RetainingAnUnregisteredCacheRegistersIt) {
    const std::string key = ScriptCacheKeyText(Class("Game", "Asset"));
    const std::uint32_t hash = MurmurHash2A(key.data(), key.size(), kScriptCacheSeed);
    // If the key were already registered, the cache made below would be the one that stays out,
    // and the counts would differ.
    ASSERT_EQ(manager->FindScriptCache(hash, key), nullptr);
    // A new cache starts with one hold. Retain adds a second, and registering adds the registry's,
    // which makes 3.
    auto* orphan = new ScriptCache(Class("Game", "Asset"), hash, key);
    orphan->Retain();
    EXPECT_EQ(manager->FindScriptCache(hash, key), orphan);
    EXPECT_EQ(orphan->GetRefCount(), 3); // two holders and the registry
    {
        // This further hold keeps the shared cache alive through the two releases below: 4 holds
        // less 2 leaves this one and the registry's.
        ScriptCacheRef built{BuildFerroxScriptCache(Class("Game", "Asset"), 0)};
        EXPECT_EQ(built.cache, orphan);

        auto* second = new ScriptCache(Class("Game", "Asset"), hash, key);
        second->Retain();
        // One hold from construction and one from Retain; the registry adds none, as its place for
        // this key is taken.
        EXPECT_EQ(second->GetRefCount(), 2);
        EXPECT_EQ(manager->FindScriptCache(hash, key), orphan);
        // These two calls give back both holds and free the second cache. That must not remove the
        // first one's entry, which is looked up again below.
        second->Release();
        second->Release();
        orphan->Release();
        orphan->Release();
        EXPECT_EQ(manager->FindScriptCache(hash, key), orphan);
    }
    // The inner scope has ended and released the last holder, so the entry is gone.
    EXPECT_EQ(manager->FindScriptCache(hash, key), nullptr);
}

// No real collision is needed: passing the true hash with another key text is enough to show that
// the text is compared as well.
TEST_F(BridgeTest, CachesWithTheSameHashButAnotherKeyAreNotConfused) {
    ScriptCacheRef real{BuildFerroxScriptCache(Class("Game", "Methods"), 0)};
    EXPECT_EQ(manager->FindScriptCache(real->GetKeyHash(), real->GetKeyText()), real.cache);
    // Another key text under the same hash finds nothing.
    EXPECT_EQ(manager->FindScriptCache(real->GetKeyHash(), "Game:Game:Other"), nullptr);
}

TEST_F(BridgeTest, ScriptAssetsShareTheirClassCache) {
    FerroxScript* a = CreateFerroxScript(Class("Game", "Methods"));
    FerroxScript* b = CreateFerroxScript(Class("Game", "Methods"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetCache(), b->GetCache());
    EXPECT_EQ(a->GetFullClassName(), "Game.Methods");
    EXPECT_EQ(a->GetScriptClassName(), "Methods");
    // Counted while both assets live. Destroying the two lowers it by one and not by two, since
    // they held the same record.
    const std::size_t before = manager->GetRegisteredScriptCacheCount();
    DestroySingleObject(a);
    DestroySingleObject(b);
    EXPECT_EQ(manager->GetRegisteredScriptCacheCount(), before - 1);
}

} // namespace
