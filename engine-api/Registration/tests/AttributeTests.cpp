/*
 * Checks the rules that attributes put on script classes, from two sides. Some tests ask
 * AttributeHelperEngine directly, passing a reflection type and reading back a type, an array of
 * types or a flag. Others add components to a live GameObject and look at what the engine then
 * refused or added by itself. The last two tests leave the engine's rules aside and work on
 * attribute objects, made either with New and a Ctor call or by reflection through
 * Activator::CreateInstance.
 */
#include "EngineApiTest.h"
#include "GameTestClasses.h"

#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxScript.h"
#include "engine-api/Attributes/AttributeHelperEngine.h"
#include "engine-api/Attributes/ComponentAttributes.h"
#include "engine-api/Attributes/MarkerAttributes.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/Box.h"

namespace TARNWICK_TEST_UNIT {
namespace {

using OndraEngine::AttributeHelperEngine;

class AttributeTest : public EngineApiTest {};

TEST_F(AttributeTest, RequiredComponentsFastAndListPaths) {
    auto direct = AttributeHelperEngine::GetRequiredComponents(TypeOf<apitest::Direct>().Get());
    ASSERT_NE(direct, nullptr);
    // Three slots come back for a single requirement, and the two unused ones are null. Whoever
    // walks this array has to test each entry and can't take the length as the number of
    // requirements.
    ASSERT_EQ(direct.Length(), 3);
    EXPECT_EQ(direct[0].Get(), TypeOf<apitest::Marker>().Get());
    EXPECT_EQ(direct[1], nullptr);
    EXPECT_EQ(direct[2], nullptr);
    auto deep = AttributeHelperEngine::GetRequiredComponents(TypeOf<apitest::Deep>().Get());
    ASSERT_NE(deep, nullptr);
    // The list path sizes its array to what it found: one requirement gives length 1, with no null
    // slots behind it.
    ASSERT_EQ(deep.Length(), 1);
    EXPECT_EQ(deep[0].Get(), TypeOf<apitest::Marker>().Get());
    // No requirement gives a null array, not an empty one, and a null type gives the same, so the
    // result has to be tested before its length is read.
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(TypeOf<apitest::Marker>().Get()),
              nullptr);
    EXPECT_EQ(AttributeHelperEngine::GetRequiredComponents(nullptr), nullptr);
}

TEST_F(AttributeTest, SingleInstanceAndEditModeRules) {
    // The answer is the type that carries the rule, not the type asked about: SingleChild gives
    // Single. A class without the rule gives null.
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(
                  TypeOf<apitest::SingleChild>().Get())
                  .Get(),
              TypeOf<apitest::Single>().Get());
    EXPECT_EQ(AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(
                  TypeOf<apitest::Marker>().Get()),
              nullptr);
    EXPECT_TRUE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<apitest::EditChild>().Get()));
    EXPECT_FALSE(AttributeHelperEngine::CheckIsEditorScript(TypeOf<apitest::Marker>().Get()));
}

// The engine reads the rules through the helper when it adds components.
TEST_F(AttributeTest, TheEngineRefusesASecondSingleInstance) {
    auto go = OndraEngine::GameObject::New(S("Rules").Get());
    ASSERT_NE(go->AddComponent<apitest::Single>(), nullptr);
    // SingleChild is a different class from the component already there, but both fall under the
    // rule held by Single. The refusal comes back as null together with a logged message, not as
    // an exception.
    EXPECT_EQ(go->AddComponent<apitest::SingleChild>(), nullptr);
    EXPECT_GE(log->Count("is already added to the game object"), 1) << Logged();
    OndraEngine::Object::DestroyImmediate(go.Get());
}

// A script class that requires another script gets it added first, once: required by a class
// directly below FerroxBehaviour (fast path), two levels below (list path), or already on the
// object. The required class needs a script asset (in a game, from data; here made for the
// class), as the engine skips a requirement without one.
TEST_F(AttributeTest, TheEngineAddsARequiredScriptComponentFirst) {
    // Made once, before the loop, because each of the three cases relies on it; it is destroyed
    // after the last one.
    FerroxScript* markerScript = CreateFerroxScript(ferrox::ClassOf<apitest::Marker>());
    ASSERT_NE(markerScript, nullptr);
    struct Case {
        const char* name;
        bool markerFirst; // the object already holds the required script
        bool deep;
    };
    for (const Case& c : {Case{"direct", false, false}, Case{"two levels below", false, true},
                          Case{"already there", true, false}}) {
        SCOPED_TRACE(c.name);
        auto go = OndraEngine::GameObject::New(S("Requires").Get());
        // Stays null unless the case adds the marker by hand; it is then compared with the marker
        // found later.
        ferrox::Ref<apitest::Marker> present;
        if (c.markerFirst)
            present = go->AddComponent<apitest::Marker>();
        const bool added = c.deep ? go->AddComponent<apitest::Deep>() != nullptr
                                  : go->AddComponent<apitest::Direct>() != nullptr;
        ASSERT_TRUE(added) << Logged();
        // One marker is right in all three cases. With "already there", the existing component
        // meets the requirement, so no second one is added and the same object must come back.
        auto markers = go->GetComponents<apitest::Marker>();
        ASSERT_EQ(markers.Length(), 1) << Logged();
        if (c.markerFirst) {
            EXPECT_EQ(markers[0].Get(), present.Get());
        }
        // The required script comes before the one that asked for it.
        auto all = go->GetComponents<OndraEngine::FerroxBehaviour>();
        // Asking for the common base class lists both scripts in component order; a count of
        // exactly 2 also rules out a stray extra script.
        ASSERT_EQ(all.Length(), 2);
        EXPECT_EQ(all[0].Get(), markers[0].Get());
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
    DestroySingleObject(markerScript);
}

TEST_F(AttributeTest, DefaultValueAndInferenceRuleMembers) {
    using OndraEngine::Internal::DefaultValueAttribute;
    // New and Ctor are separate steps. The objects none and noneToo never get a Ctor call, so they
    // act as attributes without a value.
    auto a = ferrox::New<DefaultValueAttribute>();
    auto b = ferrox::New<DefaultValueAttribute>();
    auto none = ferrox::New<DefaultValueAttribute>();
    auto noneToo = ferrox::New<DefaultValueAttribute>();
    a->Ctor(S("x").Get());
    b->Ctor(S("x").Get());
    // The two "x" strings come from separate S calls, so the attributes compare by value. Equal
    // attributes must also give equal hash codes, including the pair without a value.
    EXPECT_TRUE(a->Equals(b.Get()));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(none.Get()));
    EXPECT_TRUE(none->Equals(noneToo.Get()));
    EXPECT_EQ(none->GetHashCode(), noneToo->GetHashCode());
    // An attribute holding "x" does not equal the bare string "x": the other side has to be an
    // attribute too.
    EXPECT_FALSE(a->Equals(S("x").Get()));
    auto rule = ferrox::New<OndraEngineInternal::TypeInferenceRuleAttribute>();
    rule->CtorWithRule(OndraEngineInternal::TypeInferenceRules::TypeOfFirstArgument);
    EXPECT_EQ(Text(rule->ToString()), "TypeOfFirstArgument");
}

// A menu entry made by reflection, as an attribute record's arguments make it: the order may be
// left out and is then 0.
TEST_F(AttributeTest, AMenuEntryIsMadeWithOrWithoutItsOrder) {
    using OndraEngine::AddComponentMenu;
    struct Case {
        std::vector<ferrox::ObjectRef> args;
        std::int32_t ordering;
    };
    const Case cases[] = {
        {{ferrox::ObjectRef(S("Agency/Dossier").Get())}, 0},
        {{ferrox::ObjectRef(S("Agency/Dossier").Get()), ferrox::Box(std::int32_t{7})}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        auto args = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(
            static_cast<std::int32_t>(c.args.size()));
        for (std::size_t i = 0; i < c.args.size(); ++i)
            args[static_cast<std::int32_t>(i)] = c.args[i];
        // The argument array decides how the object is built: a lone string leaves the order at 0,
        // while a string with a boxed 7 gives an order of 7.
        ferrox::ObjectRef made =
            System::Activator::CreateInstance(TypeOf<AddComponentMenu>().Get(), args);
        ASSERT_NE(made, nullptr);
        auto* menu = static_cast<AddComponentMenu*>(made.Get());
        EXPECT_EQ(Text(menu->m_AddComponentMenu), "Agency/Dossier");
        EXPECT_EQ(menu->m_Ordering, c.ordering);
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
