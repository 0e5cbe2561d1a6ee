// Records whose fields are LinqList and LinqDictionary collections through the "JSON_1_0_0"
// serializer and the plain JSON codec: lists are written as arrays and dictionaries as objects,
// and both read back into collections of the field's element types.
#include "StateTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "Json/JSON/Converters.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/JSON/JSONSettings.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::State::Tests {
namespace {

using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;

// The fixture adds nothing to StateTest. The helpers below build a fresh record or codec on each
// call, so no case depends on what another left behind.
class CollectionFieldJsonTest : public StateTest {};

// Returned as the abstract push, which is the element type of a patch's list. The concrete class
// then shows in the JSON only through "@type":"AddMoneyPush".
ferrox::Ref<Pushes::Abstracts::PendingPush> MoneyPush(std::int32_t amount) {
    auto push = ferrox::New<Pushes::AddMoneyPush>();
    push->amount = amount;
    return ferrox::Ref<Pushes::Abstracts::PendingPush>(push.Get());
}

ferrox::Ref<PendingPushPatch> PushPatch(std::initializer_list<std::int32_t> amounts) {
    auto patch = ferrox::New<PendingPushPatch>();
    // The list is assigned even when there are no amounts, so the empty case expects "pushes":[]
    // and not a null member.
    patch->pushes = LinqList<ferrox::Ref<Pushes::Abstracts::PendingPush>>::New();
    for (std::int32_t amount : amounts)
        patch->pushes->Add(MoneyPush(amount));
    return patch;
}

ferrox::Ref<ResourcePatch>
ResourcesPatch(std::initializer_list<std::pair<Enums::Resource, int>> items) {
    // The two texts become the patch's source and sourceType, "PVP" and "GAME" in the expected
    // JSON. The resources dictionary is not created here: the loop below relies on New having done
    // it, and with no items it is written as {}.
    auto patch = ResourcePatch::New(S("PVP"), S("GAME"));
    for (const auto& [resource, amount] : items)
        patch->resources->set_Item(resource, amount);
    return patch;
}

ferrox::Ref<Infusions::InfusionLocalState>
LocalInfusion(std::initializer_list<std::pair<const char*, const char*>> dynamics,
              std::initializer_list<const char*> log) {
    // infusionRef is left unset, which is why both expected texts for this record start with
    // "infusionRef":null.
    auto state = ferrox::New<Infusions::InfusionLocalState>();
    // Both collections are assigned before anything is added. With empty arguments they stay as
    // empty collections, written as {} and [] and not as null like infusionRef.
    state->dynamics = LinqDictionary<ferrox::StringRef, ferrox::StringRef>::New();
    for (const auto& [key, value] : dynamics)
        state->dynamics->set_Item(S(key), S(value));
    state->log = LinqList<ferrox::StringRef>::New();
    for (const char* line : log)
        state->log->Add(S(line));
    return state;
}

// The plain codec with the game's converters: enumerations by name, pending pushes by "@type".
ferrox::Ref<Vorn::JSON::JSONCodec> PlainCodec() {
    auto settings = Vorn::JSON::JSONSettings::New();
    settings->AddConverter(Vorn::JSON::EnumConverter::New());
    // The converter is given the abstract class and the concrete classes that may stand for it.
    // AddMoneyPush is enough because PushPatch makes no other kind of push.
    settings->AddConverter(::ClientKit::Serialization::JSON::PolymorphicConverter::New(
        ferrox::ClassOf<Pushes::Abstracts::PendingPush>(),
        {ferrox::ClassOf<Pushes::AddMoneyPush>()}));
    return Vorn::JSON::JSONCodec::New(settings);
}

// The text without the outer object's "@type" member, which the plain codec writes only for
// classes that a polymorphic converter handles.
std::string WithoutOuterType(std::string text) {
    // Only a "@type" right after the opening brace counts. One inside a nested element stays, as
    // the plain codec writes it there too.
    const std::string prefix = "{\"@type\":\"";
    // The search from position 0 is a starts-with test. The comma's index serves as the length to
    // erase from index 1, so the comma goes as well: in {"@type":"PendingPushPatch","pushes":[]}
    // the comma is at 27, characters 1 to 27 are removed and {"pushes":[]} remains. This needs
    // another member after "@type", since the cut ends at the first comma.
    if (text.rfind(prefix, 0) == 0)
        text.erase(1, text.find(','));
    return text;
}

std::string PlainJson(System::Object* value) {
    return U(PlainCodec()->Encode(value));
}

TEST_F(CollectionFieldJsonTest, ClosedCollectionsKnowTheirDefinitionAndArguments) {
    using ferrox::corlib::GenericArgumentsOf;
    using ferrox::corlib::GenericDefinitionOf;
    const ferrox::Class* list = ferrox::ClassOf<LinqList<ferrox::StringRef>>();
    // Asserted, not just expected, because the next line calls through the result.
    ASSERT_TRUE(GenericDefinitionOf(list));
    // The name belongs to the open definition: the suffix `1 gives the number of type parameters,
    // and the String argument does not appear in it.
    EXPECT_EQ(GenericDefinitionOf(list)->FullName(), "Vorn.Plexa.Collections.Generic.LinqList`1");
    ASSERT_EQ(GenericArgumentsOf(list).size(), 1u);
    // The argument is the String class itself, although the C++ template is closed over StringRef.
    EXPECT_EQ(GenericArgumentsOf(list)[0], ferrox::ClassOf<System::String>());
    const ferrox::Class* map = ferrox::ClassOf<LinqDictionary<ferrox::StringRef, std::int32_t>>();
    ASSERT_TRUE(GenericDefinitionOf(map));
    EXPECT_EQ(GenericDefinitionOf(map)->FullName(),
              "Vorn.Plexa.Collections.Generic.LinqDictionary`2");
    EXPECT_EQ(GenericArgumentsOf(map).size(), 2u);
}

// Each record's "JSON_1_0_0" text, read back (through its polymorphic base where it has one)
// and written again; the plain JSON codec round-trips the same record to its own text.
TEST_F(CollectionFieldJsonTest, ListAndDictionaryFieldsRoundTrip) {
    // The record is held as a plain object so that one table can mix patches with local infusion
    // states. The json member is compared as a whole, so member order and spacing count.
    struct Case {
        const char* name;
        ferrox::ObjectRef record;
        const char* json;
    };
    // Enumeration keys are expected by name, as in "Money":25. The LocalInfusion texts have no
    // outer "@type", and those records are read back by their exact class.
    const Case cases[] = {
        {"empty list", PushPatch({}), "{\"@type\":\"PendingPushPatch\",\"pushes\":[]}"},
        {"one polymorphic element", PushPatch({40}),
         "{\"@type\":\"PendingPushPatch\",\"pushes\":[{\"@type\":\"AddMoneyPush\",\"amount\":40}]"
         "}"},
        {"several polymorphic elements", PushPatch({1, 2, 3}),
         "{\"@type\":\"PendingPushPatch\",\"pushes\":[{\"@type\":\"AddMoneyPush\",\"amount\":1},"
         "{\"@type\":\"AddMoneyPush\",\"amount\":2},{\"@type\":\"AddMoneyPush\",\"amount\":3}]}"},
        {"empty enum-keyed dictionary", ResourcesPatch({}),
         "{\"@type\":\"ResourcePatch\",\"resources\":{},\"source\":\"PVP\",\"sourceType\":"
         "\"GAME\"}"},
        {"one entry", ResourcesPatch({{Enums::Resource::Money, 25}}),
         "{\"@type\":\"ResourcePatch\",\"resources\":{\"Money\":25},\"source\":\"PVP\","
         "\"sourceType\":\"GAME\"}"},
        {"several entries",
         ResourcesPatch({{Enums::Resource::Money, 25}, {Enums::Resource::HC, 3}}),
         "{\"@type\":\"ResourcePatch\",\"resources\":{\"Money\":25,\"HC\":3},\"source\":\"PVP\","
         "\"sourceType\":\"GAME\"}"},
        {"text dictionary and list", LocalInfusion({{"hp", "12"}, {"wave", "3"}}, {"a", "b"}),
         "{\"infusionRef\":null,\"dynamics\":{\"hp\":\"12\",\"wave\":\"3\"},\"log\":[\"a\","
         "\"b\"]}"},
        {"empty text dictionary and list", LocalInfusion({}, {}),
         "{\"infusionRef\":null,\"dynamics\":{},\"log\":[]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The class is taken from the object at run time, since the table knows its records only
        // as plain objects.
        const ferrox::Class* cls = c.record->GetClass();
        const bool patch =
            ferrox::IsSubclassOf(cls, ferrox::ClassOf<ClientKit::Orders::StatePatch>());
        const std::string text = ToJson(c.record);
        EXPECT_EQ(text, c.json);
        EXPECT_TRUE(PythonAcceptsJson(text));
        // Patches are read through their polymorphic base, by the "@type" member.
        ferrox::ObjectRef back = Json()->DeserializeObject(
            ferrox::NewString(text.c_str()).Get(),
            patch ? ferrox::ClassOf<ClientKit::Orders::StatePatch>() : cls);
        // A failed ASSERT leaves the whole test function, so the cases after this one would not
        // run.
        ASSERT_TRUE(back);
        // For a patch this shows that "@type" led back to the concrete class, although only
        // StatePatch was asked for.
        EXPECT_EQ(back->GetClass(), cls);
        // Compared with the first output and not with c.json, so this checks the round trip alone
        // even when the expected text did not match.
        EXPECT_EQ(ToJson(back), text);

        const std::string plain = PlainJson(c.record.Get());
        // One expected text serves both codecs: only the outer "@type" differs, while the ones on
        // the pushes remain.
        EXPECT_EQ(plain, WithoutOuterType(c.json));
        // The plain text carries no outer "@type", so the exact class has to be passed, for
        // patches too.
        ferrox::ObjectRef plainBack =
            PlainCodec()->Decode(ferrox::NewString(plain.c_str()).Get(), cls);
        ASSERT_TRUE(plainBack);
        EXPECT_EQ(PlainJson(plainBack.Get()), plain);
    }
}

// A structure's soldiers are nested records, each holding its own list (an effects stack)
// and maps: the list reads back as records of the element class, in order.
TEST_F(CollectionFieldJsonTest, NestedRecordElementsRoundTrip) {
    using Warfare::SoldierState;
    using Warfare::StructureState;
    // Sizes 0, 1 and 3 cover the empty array, a single element and an order that can be checked.
    for (const std::vector<const char*>& names :
         std::vector<std::vector<const char*>>{{}, {"ana"}, {"ana", "bo", "cy"}}) {
        SCOPED_TRACE(names.size());
        auto structure = StructureState::New();
        structure->structureId = S("tower");
        for (const char* name : names) {
            auto soldier = ferrox::New<SoldierState>();
            soldier->name = S(name);
            soldier->offence = 7;
            // The soldier gets its effects stack here, with one effect in it, so that a filled
            // list sits inside an element of another list.
            soldier->effects = Effects::EffectsStack::New();
            soldier->effects->effects->Add(Effects::EffectState::New());
            structure->soldiers->Add(soldier);
        }
        const std::string text = ToJson(structure);
        // A list must come out as a bare array, not as an object listing its properties. The
        // search covers the whole text, so it checks the inner effects lists as well.
        EXPECT_EQ(text.find("Count"), std::string::npos) << text;
        // A soldier object opens with its own first field, playerId, and has no "@type" before it.
        EXPECT_NE(text.find(names.empty() ? "\"soldiers\":[]" : "\"soldiers\":[{\"playerId\""),
                  std::string::npos)
            << text;
        EXPECT_TRUE(PythonAcceptsJson(text));
        auto back = FromJson<StructureState>(text);
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->soldiers);
        // The count is asserted because the loop below uses the same index for names.
        ASSERT_EQ(back->soldiers->Count(), static_cast<std::int32_t>(names.size()));
        for (std::int32_t i = 0; i < back->soldiers->Count(); ++i) {
            auto soldier = back->soldiers->get_Item(i);
            ASSERT_TRUE(soldier);
            EXPECT_EQ(soldier->GetClass(), ferrox::ClassOf<SoldierState>());
            EXPECT_EQ(U(soldier->name), names[i]);
            EXPECT_EQ(soldier->offence, 7);
            ASSERT_TRUE(soldier->effects && soldier->effects->effects);
            EXPECT_EQ(soldier->effects->effects->Count(), 1);
        }
        EXPECT_EQ(ToJson(back), text);

        // The plain codec has to meet the same rules. It decodes straight into StructureState, and
        // the second encoding must match the first.
        const std::string plain = PlainJson(structure.Get());
        EXPECT_EQ(plain.find("Count"), std::string::npos) << plain;
        ferrox::ObjectRef plainBack = PlainCodec()->Decode(ferrox::NewString(plain.c_str()).Get(),
                                                           ferrox::ClassOf<StructureState>());
        ASSERT_TRUE(plainBack);
        EXPECT_EQ(PlainJson(plainBack.Get()), plain);
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::State::Tests
