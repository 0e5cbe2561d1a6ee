/*
 * Tests the registry through small XML documents parsed from memory. The helpers at the top wrap
 * table text into a document, parse it and turn results into plain strings for comparison. The
 * tests cover how attributes convert, how records merge, sort and link, and what error each kind
 * of bad input gives. They rely on the sample classes, where SampleAgentRef derives from
 * SampleItemRef, which derives from EntityRef, so many expected counts follow from that chain.
 */
#include "ReferenceTestRuntime.h"

#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Reference/ReferenceStrings.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "SampleEntities.h"
#include "ferrox/runtime/Exception.h"

#include <string>
#include <vector>

namespace Vorn::ClientKit::Reference::Tests {
namespace TARNWICK_TEST_UNIT {

using ::Test::Game::Model::Sample::Grade;
using ::Test::Game::Model::Sample::SampleAgentRef;
using ::Test::Game::Model::Sample::SampleItemRef;

std::string Text(const System::String* s) {
    return ferrox::ToUtf8(s);
}

// Gives the message of the script exception raised by the body, or an empty string when none was
// raised. Tests check for non-empty text to prove a failure; exceptions of other types pass
// through.
template <class F> std::string ErrorOf(F&& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return {};
}

// Adds the XML declaration and a root element, so the tests write only the table elements.
std::string Doc(const std::string& tables) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<reference>" + tables + "</reference>";
}

void Parse(Reference& reference, const std::string& xml) {
    reference.ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
}

// Parses into a new registry and links it; an error in the tables is raised out of this call and
// fails the test.
ferrox::Ref<Reference> Load(const std::string& tables) {
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    Parse(*reference, Doc(tables));
    return reference;
}

// Copies the list into plain strings so that one comparison checks the count, the order and each
// piece.
std::vector<std::string> Items(const StringList& list) {
    std::vector<std::string> out;
    for (const RString& s : *list)
        out.push_back(Text(s.Get()));
    return out;
}

class ReferenceTablesTest : public ReferenceTest {};

// Three records of one class show the three cases for a member: attribute absent, attribute with a
// value, and attribute present but empty. Absent keeps the value set by the constructor, while
// empty overwrites it.
TEST_F(ReferenceTablesTest, DefaultsAndEveryMemberKind) {
    auto reference = Load(R"(<items><records>
        <r refClass="SampleItemRef" id="plain"/>
        <r refClass="SampleItemRef" id="full" weight="1,5" count=" -42 " active="FALSE" label=""
           grade="Low" starting="3/14/2015 6:30:00 PM" words="a,b,,c" pairs="x:1,y|2"
           name="IDS_X" tags="t1"/>
        <r refClass="SampleItemRef" id="empties" weight="" count="" active="" grade="" words=""
           pairs=""/>
        </records></items>)");
    auto plain = reference->Get<SampleItemRef>(ferrox::NewString("plain"));
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->weight, 2.5f);
    EXPECT_EQ(plain->count, 7);
    EXPECT_TRUE(plain->active);
    EXPECT_EQ(Text(plain->label.Get()), "none");
    EXPECT_EQ(plain->grade, Grade::High);
    EXPECT_EQ(plain->words->Count(), 0);
    // Without the attribute the dictionary stays null, whereas the empty attribute in the last
    // record makes an empty dictionary.
    EXPECT_FALSE(plain->pairs);
    EXPECT_EQ(Text(plain->refClass.Get()), "SampleItemRef");

    auto full = reference->Get<SampleItemRef>(ferrox::NewString("full"));
    // The comma in "1,5" is read as the decimal mark.
    EXPECT_FLOAT_EQ(full->weight, 1.5f);
    // Blanks around a number are accepted.
    EXPECT_EQ(full->count, -42);
    EXPECT_FALSE(full->active);
    EXPECT_EQ(Text(full->label.Get()), "");
    EXPECT_EQ(full->grade, Grade::Low);
    EXPECT_EQ(full->starting.Format("yyyy-MM-dd HH:mm:ss"), "2015-03-14 18:30:00");
    // The empty piece between two commas is kept, so "a,b,,c" gives four entries.
    EXPECT_EQ(Items(full->words), (std::vector<std::string>{"a", "b", "", "c"}));
    // Both ":" and "|" separate a key from its value, even within one attribute.
    ASSERT_EQ(full->pairs->Count(), 2);
    EXPECT_EQ(Text(full->pairs->get_Item(ferrox::NewString("x")).Get()), "1");
    EXPECT_EQ(Text(full->pairs->get_Item(ferrox::NewString("y")).Get()), "2");
    // The name attribute stores the message id; the text is looked up only when the name is asked
    // for.
    EXPECT_EQ(Text(full->nameId.Get()), "IDS_X");
    EXPECT_EQ(Items(full->tags), (std::vector<std::string>{"t1"}));

    auto empties = reference->Get<SampleItemRef>(ferrox::NewString("empties"));
    // An empty number gives 0, not the 2.5 that the constructor set.
    EXPECT_EQ(empties->weight, 0.0f);
    EXPECT_EQ(empties->count, 0);
    EXPECT_FALSE(empties->active);
    EXPECT_EQ(empties->grade, Grade::Low); // the member of the lowest value
    EXPECT_EQ(empties->words->Count(), 0);
    EXPECT_EQ(empties->pairs->Count(), 0);
}

// The blank after the comma belongs to the second piece, unlike the blanks around a number, which
// are dropped.
TEST_F(ReferenceTablesTest, ListPiecesAreNotTrimmed) {
    auto reference =
        Load(R"(<t><records><r refClass="SampleItemRef" id="a" words="a, b"/></records></t>)");
    EXPECT_EQ(Items(reference->Get<SampleItemRef>(ferrox::NewString("a"))->words),
              (std::vector<std::string>{"a", " b"}));
}

// The second record reuses the entity of the first because both class and id match. It changes
// count from 1 to 2 and leaves label alone, as it does not mention it.
TEST_F(ReferenceTablesTest, SameClassAndIdInTwoTablesMerge) {
    auto reference = Load(R"(
        <one><records><r refClass="SampleAgentRef" id="a1" count="1" label="first"/></records></one>
        <two><records><r refClass="SampleAgentRef" id="a1" count="2"/></records></two>)");
    EXPECT_EQ(reference->CountOf(ferrox::ClassOf<SampleAgentRef>()), 1);
    auto agent = reference->Get<SampleAgentRef>(ferrox::NewString("a1"));
    EXPECT_EQ(agent->count, 2);
    EXPECT_EQ(Text(agent->label.Get()), "first");
}

// The id-less record at the end has no refClass, so it is skipped before its id is checked and
// does not appear in the counts.
TEST_F(ReferenceTablesTest, GetAllCoversDescendantsInOrdinalIdOrder) {
    auto reference = Load(R"(<t><records>
        <r refClass="SampleItemRef" id="a1"/>
        <r refClass="SampleAgentRef" id="B10"/>
        <r refClass="SampleItemRef" id="b2"/>
        <r refClass="SampleAgentRef" id="_x"/>
        <r id="no class"/>
        </records></t>)");
    auto all = reference->GetAll<SampleItemRef>();
    std::vector<std::string> ids;
    for (const auto& e : *all)
        ids.push_back(Text(e->id.Get()));
    // Upper case sorts before the underscore and the underscore before lower case. Both classes
    // are mixed in one order, although the document lists them differently.
    EXPECT_EQ(ids, (std::vector<std::string>{"B10", "_x", "a1", "b2"}));
    EXPECT_EQ(reference->GetAll<SampleAgentRef>()->Count(), 2);
    EXPECT_EQ(reference->GetAll<EntityRef>()->Count(), 4);
    // The same list until the registry is parsed again.
    EXPECT_EQ(reference->GetAll<SampleItemRef>().Get(), all.Get());
    Parse(*reference, Doc(R"(<t><records><r refClass="SampleItemRef" id="c3"/></records></t>)"));
    auto again = reference->GetAll<SampleItemRef>();
    // A parse drops the stored list, so a new object must be built; the test still holds the old
    // one, so the two addresses cannot coincide.
    EXPECT_NE(again.Get(), all.Get());
    // Parsing adds to what is registered: four earlier entities and the new "c3".
    EXPECT_EQ(again->Count(), 5);
    // Dictionary view.
    auto dict = reference->GetDictionary<SampleItemRef>();
    EXPECT_EQ(dict->Count(), 5);
    // The dictionary is stored as well, so a second request gives the same object.
    EXPECT_EQ(dict.Get(), reference->GetDictionary<SampleItemRef>().Get());
}

// Sets the lenient calls beside the strict ones. Get gives null for an unknown id and for a null
// id, while Find gives null for an unknown id but raises for a null one.
TEST_F(ReferenceTablesTest, LookupsOfAbsentThings) {
    auto reference = Load(R"(<t><records><r refClass="SampleItemRef" id="a"/></records></t>)");
    EXPECT_FALSE(reference->Get<SampleItemRef>(ferrox::NewString("zzz")));
    EXPECT_FALSE(reference->Get<SampleItemRef>(static_cast<const System::String*>(nullptr)));
    EXPECT_FALSE(reference->Get<SampleAgentRef>(ferrox::NewString("a"))); // other class
    EXPECT_FALSE(reference->Find<SampleAgentRef>(ferrox::NewString("a")));
    // No SampleAgentRef was registered, so the class has no table and GetAll raises instead of
    // giving an empty list.
    EXPECT_FALSE(ErrorOf([&] { reference->GetAll<SampleAgentRef>(); }).empty());
    EXPECT_FALSE(ErrorOf([&] {
                     reference->Find<SampleItemRef>(static_cast<const System::String*>(nullptr));
                 }).empty());
    reference->Reset();
    EXPECT_FALSE(reference->Get<SampleItemRef>(ferrox::NewString("a")));
}

// The first record names a partner that comes later in the document, which works because linking
// starts after the whole document is read. An unknown partner id leaves the member null without an
// error.
TEST_F(ReferenceTablesTest, LinkingResolvesIdsOncePerClassInTheChain) {
    auto reference = Load(R"(<t><records>
        <r refClass="SampleItemRef" id="i" partnerId="g"/>
        <r refClass="SampleAgentRef" id="g" partnerId="unknown" partnerCounts="i:3,g:1"/>
        </records></t>)");
    auto item = reference->Get<SampleItemRef>(ferrox::NewString("i"));
    auto agent = reference->Get<SampleAgentRef>(ferrox::NewString("g"));
    EXPECT_EQ(item->partner.Get(), agent.Get());
    EXPECT_FALSE(agent->partner);
    EXPECT_EQ(item->linkCalls, 2);  // SampleItemRef and EntityRef tables
    EXPECT_EQ(agent->linkCalls, 3); // SampleAgentRef, SampleItemRef, EntityRef
    ASSERT_EQ(agent->partnerCountRefs->Count(), 2);
    // During linking the keys of partnerCounts turn from ids into entities, so the item itself is
    // the key for the 3 in "i:3".
    EXPECT_EQ(agent->partnerCountRefs->get_Item(item), 3);
    // The cast makes both sides the same interface pointer, since the interface part of the object
    // may lie at another address than the object.
    EXPECT_EQ(agent->GetReference(), static_cast<IReference*>(reference.Get()));
}

TEST_F(ReferenceTablesTest, NamesResolveThroughLocalizationWithParameters) {
    SetParticularStringResolver([](const System::String* context, const System::String* id) {
        return ferrox::NewString(Text(context) + ":" +
                                 (Text(id) == "IDS_LEVEL" ? "Level {n} {m}" : Text(id)));
    });
    auto reference = Load(R"(<t><records>
        <r refClass="SampleAgentRef" id="a" name="IDS_LEVEL" paramN="5" codeName="IDS_CODE"/>
        </records></t>)");
    auto agent = reference->Get<SampleAgentRef>(ferrox::NewString("a"));
    // The value of paramN fills {n}. No parameter is given for {m}, so it becomes empty and the
    // blank before it remains at the end.
    EXPECT_EQ(Text(agent->get_name().Get()), "Reference:Level 5 ");
    EXPECT_EQ(Text(agent->codeNameId.Get()), "IDS_CODE"); // set through the property
    EXPECT_EQ(Text(agent->get_codeName().Get()), "Reference:IDS_CODE");
    // The resolver is shared by the whole process; leaving it set would change the names seen by
    // later tests.
    SetParticularStringResolver(nullptr);
}

// A document that must fail, with the expected beginnings of its errors. An empty expected text
// matches anything, so such a case checks only that some error was raised.
struct BadDocument {
    const char* name;
    std::string xml;
    std::string message; // the start of the error message
    std::string inner;   // the start of the inner error's message ("" when not checked)
};

// A fault in the document's structure is raised directly, without an inner error to check. A fault
// in a record's class or attributes is wrapped in an "Error adding" message with the cause inside,
// and a fault found while linking is wrapped in an "Error linking" message that names the table
// but no record number.
TEST_F(ReferenceTablesTest, MalformedDocumentsFailWithClearErrors) {
    // Puts the attributes on a single record "x1" in the table "agents", so the outer message is
    // the same for every bad attribute and can be shared below.
    auto rec = [](const std::string& attrs) {
        return Doc("<agents><records><r refClass=\"SampleItemRef\" id=\"x1\" " + attrs +
                   "/></records></agents>");
    };
    const std::string adding = "Error adding 'x1'/'SampleItemRef' (table 'agents', record 1)";
    const std::vector<BadDocument> cases = {
        {"not well-formed", "<reference><t><records>", "", ""},
        {"no records element", Doc("<agents><rows/></agents>"),
         "Table 'agents' has no records element.", ""},
        {"record without id",
         Doc("<agents><records><r refClass=\"SampleItemRef\"/></records></agents>"),
         "Table 'agents': record 1 of class 'SampleItemRef' has no id.", ""},
        {"text record", Doc("<agents><records>oops</records></agents>"),
         "Table 'agents': record 1 is not an element.", ""},
        {"unknown class",
         Doc("<agents><records><r refClass=\"Nope\" id=\"x1\"/></records></agents>"),
         "Error adding 'x1'/'Nope' (table 'agents', record 1)",
         "Entity class Nope not found in assembly."},
        {"unknown attribute", rec("colour=\"red\""), adding, "Invalid ref field/property: colour."},
        {"bad float", rec("weight=\"1.2.3\""), adding,
         "Input string is in wrong format! Expected float!\n\rrefId: x1, Input string: 1.2.3"},
        {"bad integer", rec("count=\"12abc\""), adding,
         "Input string is in wrong format! Expected Int32!\n\rrefId: x1, Input string: 12abc"},
        {"integer overflow", rec("count=\"99999999999\""), adding,
         "Input string is in wrong format! Expected Int32!"},
        {"bad boolean", rec("active=\"yes\""), adding,
         "Input string is in wrong format! Expected Boolean!"},
        {"enum case", rec("grade=\"high\""), adding,
         "Input string is in wrong format! Expected existing Enum field!\n\rrefId: x1, type: "
         "Grade, Input string: high"},
        {"empty date", rec("starting=\"\""), adding,
         "Cannot interpret default values for DateTime properties"},
        {"bad date", rec("starting=\"soon\""), adding, "Failed to parse DateTime value for: soon"},
        {"unsupported member", rec("numbers=\"1,2\""), adding,
         "Unsupported target type in configurations, x1: "},
        {"entry without separator", rec("pairs=\"x1\""), adding, "Entry 'x1' of x1 has no"},
        {"duplicate entry", rec("pairs=\"x:1,x:2\""), adding, ""},
        {"unknown entity key", rec("partnerCounts=\"ghost:1\""),
         "Error linking entity: 'x1'/'SampleItemRef' (table 'agents')",
         "Unknown SampleItemRef id 'ghost' in partnerCounts."},
        {"bad count", rec("partnerCounts=\"x1:many\""),
         "Error linking entity: 'x1'/'SampleItemRef'", ""},
    };
    for (const auto& c : cases) {
        // Each case gets its own registry; with a shared one, "x1" from an earlier case could be
        // merged into and linked again.
        ferrox::Ref<Reference> reference = ferrox::New<Reference>();
        std::string message, inner;
        try {
            Parse(*reference, c.xml);
        } catch (const ferrox::ScriptException& e) {
            message = ferrox::ExceptionMessage(e.Get());
            inner = ferrox::ExceptionMessage(e.Get()->m_innerException.Get());
        }
        // Needed besides the prefix checks, which an empty message would pass when the case
        // expects no particular text.
        EXPECT_FALSE(message.empty()) << c.name;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.name << ": " << message;
        EXPECT_EQ(inner.rfind(c.inner, 0), 0u) << c.name << ": " << inner;
    }
}

// A failed parse is not rolled back: the first record is registered before the second one fails on
// its count.
TEST_F(ReferenceTablesTest, FailedRecordLeavesEarlierOnesRegistered) {
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    EXPECT_FALSE(ErrorOf([&] {
                     Parse(*reference, Doc(R"(<t><records><r refClass="SampleItemRef" id="ok"/>
            <r refClass="SampleItemRef" id="bad" count="x"/></records></t>)"));
                 }).empty());
    auto ok = reference->Get<SampleItemRef>(ferrox::NewString("ok"));
    ASSERT_TRUE(ok);
    // Zero because the error leaves the parse before linking begins.
    EXPECT_EQ(ok->linkCalls, 0);
}

TEST_F(ReferenceTablesTest, AddEntityRegistersUnderItsClassChain) {
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    auto agent = ferrox::New<SampleAgentRef>();
    agent->Ctor();
    agent->id = ferrox::NewString("made");
    // The class is taken from the object itself, so this one call makes the entity reachable under
    // its base classes too.
    reference->AddEntity(agent);
    EXPECT_EQ(reference->Get<SampleItemRef>(ferrox::NewString("made")).Get(), agent.Get());
    EXPECT_EQ(reference->Get<EntityRef>(ferrox::NewString("made")).Get(), agent.Get());
    reference->LinkEntities();
    // AddEntity alone does not link. The explicit call then links once each for the
    // SampleAgentRef, SampleItemRef and EntityRef tables.
    EXPECT_EQ(agent->linkCalls, 3);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Reference::Tests
