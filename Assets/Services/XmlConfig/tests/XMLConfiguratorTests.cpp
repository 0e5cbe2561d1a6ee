// The XML configurator on the booted engine: documents are text resources of the real resource
// manager; members are set on real components of the configurator's game object (its own
// image's classes and the engine's Transform).
#include "Services/XmlConfig/XMLCache.h"
#include "Services/XmlConfig/XMLConfigurator.h"

#include "Core/BaseObject/GameManager.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/TextAsset.h"
#include "Player/ResourceManager.h"
#include "Scene/DestroyObject.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The game's components the documents configure: classes without a namespace, as the
// documents name them.
enum class AgentMode : std::int32_t { Open = 0, Covert = 1, Deep = 2 };
FERROX_ENUM(AgentMode);

#define TEST_LOADOUT_FIELDS(F)                                                                     \
    F(ferrox::StringRef, weapon, ferrox::kFieldPublic)                                             \
    F(std::int32_t, ammo, ferrox::kFieldPublic)
// A plain object rather than a component. It is the type of Agent's loadout field, filled as a
// whole from a child element, and also serves as a class that text cannot be converted to.
class Loadout final : public System::Object {
    FERROX_CLASS(Loadout, System::Object)
public:
    TEST_LOADOUT_FIELDS(FERROX_DECLARE_FIELD)
    Loadout() = default;
};
FERROX_DESCRIBE(Loadout) {
    TEST_LOADOUT_FIELDS(FERROX_RECORD_FIELD)
}

// The public fields cover the different conversions: floating point, integer, string, boolean,
// enumeration and character, plus one object reference for deserialization. The private _level is
// the storage behind the Level property.
#define TEST_AGENT_FIELDS(F)                                                                       \
    F(float, speed, ferrox::kFieldPublic)                                                          \
    F(std::int32_t, rank, ferrox::kFieldPublic)                                                    \
    F(ferrox::StringRef, codeName, ferrox::kFieldPublic)                                           \
    F(bool, active, ferrox::kFieldPublic)                                                          \
    F(AgentMode, mode, ferrox::kFieldPublic)                                                       \
    F(char16_t, initial, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<Loadout>, loadout, ferrox::kFieldPublic)                                         \
    F(std::int32_t, _level, ferrox::kFieldPrivate)
class Agent final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Agent, OndraEngine::FerroxBehaviour)
public:
    TEST_AGENT_FIELDS(FERROX_DECLARE_FIELD)
    Agent() = default;
    // This accessor pair is recorded by name in the class description, and reflection finds it as
    // the property "Level". No field has that name, so an attribute "Agent.Level" has to go
    // through the setter.
    std::int32_t get_Level() { return _level; }
    void set_Level(std::int32_t value) { _level = value; }
};
FERROX_DESCRIBE(Agent) {
    TEST_AGENT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Level);
    FERROX_METHOD(builder, set_Level);
}

#define TEST_TWIN_FIELDS(F) F(std::int32_t, value, ferrox::kFieldPublic)
// Exists to be added twice to one game object, the case in which a component name is ambiguous.
class Twin final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Twin, OndraEngine::FerroxBehaviour)
public:
    TEST_TWIN_FIELDS(FERROX_DECLARE_FIELD)
    Twin() = default;
};
FERROX_DESCRIBE(Twin) {
    TEST_TWIN_FIELDS(FERROX_RECORD_FIELD)
}

namespace {
void RegisterTestImage(ferrox::Image& image) {
    // The empty namespace makes each full name equal to the bare class name, which is what
    // "Agent.rank" is looked up by.
    ferrox::RegisterEnum<AgentMode>(image, "");
    // Parsing by name depends on this table: it is what turns "Covert" into 1 and gives "Deep"
    // back as text.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<AgentMode>(),
                                     {{"Open", 0}, {"Covert", 1}, {"Deep", 2}});
    ferrox::RegisterClass<Loadout>(image, "");
    ferrox::RegisterClass<Agent>(image, "");
    ferrox::RegisterClass<Twin>(image, "");
    // The configurator has to share the image with Agent and Twin, because it searches its own
    // image for the classes a document names.
    Vorn::Tarnwick::Services::RegisterXMLConfiguratorClasses(image);
}
// The document cache and the logging switch are static and outlive a test, so both are put back
// before the next one; otherwise a test could read a document parsed by its predecessor.
void ResetBeforeTest() {
    Vorn::Tarnwick::Services::XMLCache::Clear();
    Vorn::Tarnwick::Services::XMLConfigurator::DebugLogging = false;
}
} // namespace

const EngineApiTestImage& EngineApiTestGameImage() {
    // A function-local static, so the returned reference stays valid for the rest of the run.
    static const EngineApiTestImage image{"Vorn.Game", &RegisterTestImage, &ResetBeforeTest};
    return image;
}

namespace Vorn::Tarnwick::Services {
namespace {

// Gives each test a fresh resource manager and a game object carrying one Agent and one
// XMLConfigurator. Tests serve documents as text resources, point the configurator at a node and
// inspect the agent. Script objects are held by reference, while the manager and the text assets
// are raw pointers that TearDown must destroy.
class XMLConfiguratorTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        resources =
            static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
        // Resource loads go through the manager registered in the context, so documents placed in
        // its container become visible to XMLCache.
        SetManagerInContext(kResourceManager, resources);
        holder = OndraEngine::GameObject::New(S("Holder").Get());
        agent = holder->AddComponent<Agent>();
        configurator = holder->AddComponent<XMLConfigurator>(); // wakes with no path: nothing
    }
    void TearDown() override {
        XMLCache::Clear();
        // The liveness test covers a holder that was never created or has already been destroyed.
        if (holder && OndraEngine::IsAlive(holder))
            OndraEngine::Object::DestroyImmediate(holder.Get());
        holder = nullptr;
        agent = nullptr;
        configurator = nullptr;
        // The context lets go of the manager before it is destroyed, so it never points at a dead
        // object.
        SetManagerInContext(kResourceManager, nullptr);
        DestroySingleObject(resources);
        // Includes texts that were replaced in the container by a later Serve at the same path;
        // this list is what still reaches them.
        for (::TextAsset* text : texts)
            DestroySingleObject(text);
        EngineApiTest::TearDown();
    }
    // Serves `xml` as the text resource at `path`.
    void Serve(const std::string& path, const std::string& xml) {
        auto* text = CreateObjectOfClass<::TextAsset>(::TextAsset::kClassID);
        text->SetScriptDirect(xml);
        texts.push_back(text);
        // Emplace alone would not replace an entry already stored under the path. Erasing first
        // lets a test serve a corrected document in place of a broken one.
        resources->m_Container.erase(path);
        resources->m_Container.emplace(path, ObjectReference{text->GetInstanceID()});
    }
    void Configure(const std::string& path) {
        configurator->XMLConfigPath = S(path.c_str());
        // Awake is called by hand because the engine already woke the component in SetUp, when the
        // path was still empty.
        configurator->Awake();
    }
    ResourceManager* resources = nullptr;
    std::vector<::TextAsset*> texts;
    ferrox::Ref<OndraEngine::GameObject> holder;
    ferrox::Ref<Agent> agent;
    ferrox::Ref<XMLConfigurator> configurator;
};

// Three agents with separate roles: the first sets a rank alone, the second uses attributes for
// each kind of value, and the third uses child elements. Mixed in are entries that must be
// ignored: the "id" attributes, the comment and the undotted Agent element have no two-part name,
// and the Agent.Level element names a property.
const char* const kAgency =
    "<agency>"
    "<agent id=\"6\" Agent.rank=\"1\"/>"
    "<agent id=\"7\" Agent.speed=\"2.5\" Agent.rank=\"4\" Agent.codeName=\"Ash\" "
    "Agent.active=\"True\" Agent.mode=\"Covert\" Agent.initial=\"A\" Agent.Level=\"9\" "
    "Transform.name=\"Renamed\" Transform.hasChanged=\"false\"/>"
    "<agent id=\"8\">"
    "<Agent.loadout><weapon>Dart</weapon><ammo>12</ammo></Agent.loadout>"
    "<Agent.codeName>Elm</Agent.codeName>"
    "<Agent.Level>3</Agent.Level>"
    "<!-- a comment --><Agent>skipped</Agent>"
    "</agent>"
    "</agency>";

TEST_F(XMLConfiguratorTest, AttributesSetFieldsAndPropertiesOfTheNamedComponents) {
    // The resource is stored under a lower-case path while the configuration spells it "Config",
    // so the test also relies on the resource lookup ignoring case.
    Serve("config/agency", kAgency);
    // An empty string from Raised means that no exception left the call.
    ASSERT_EQ(Raised([&] { Configure("Config/agency.xml//agent[@id='7']"); }), "");
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    EXPECT_EQ(agent->rank, 4);
    EXPECT_EQ(Text(agent->codeName), "Ash");
    EXPECT_TRUE(agent->active);
    EXPECT_EQ(agent->mode, AgentMode::Covert);
    EXPECT_EQ(agent->initial, u'A');
    EXPECT_EQ(agent->get_Level(), 9); // a property
    // The engine's own component, found under its namespace, by a property of its base.
    EXPECT_EQ(Text(holder->get_name()), "Renamed");
    EXPECT_EQ(Logged(), ""); // diagnostics are off
}

TEST_F(XMLConfiguratorTest, ChildElementsSetWholeObjectsOfFieldsOnly) {
    Serve("config/agency", kAgency);
    // The value 1 differs from both the default 0 and the 3 in the document, so the final check
    // detects a reset as well as a wrong assignment.
    agent->set_Level(1);
    // XPath positions start at one, so agent[3] is the element with id 8.
    Configure("Config/agency.xml/agency/agent[3]");
    // A fatal assertion, because the next lines dereference the object.
    ASSERT_NE(agent->loadout, nullptr);
    EXPECT_EQ(Text(agent->loadout->weapon), "Dart");
    EXPECT_EQ(agent->loadout->ammo, 12);
    EXPECT_EQ(Text(agent->codeName), "Elm");
    EXPECT_EQ(agent->get_Level(), 1); // properties are set only through attributes
}

TEST_F(XMLConfiguratorTest, EveryStepIsLoggedWhenDiagnosticsAreOn) {
    Serve("config/one", "<r><a Agent.rank=\"5\"><Agent.codeName>Oak</Agent.codeName></a></r>");
    XMLConfigurator::DebugLogging = true;
    Configure("Config/one.xml/r/a");
    // The whole log is compared, which fixes the order as well as the wording: path, document,
    // node, then attributes before children. The "result" line comes from the deserializer, so it
    // appears for the child and not for the attribute.
    EXPECT_EQ(Logged(), "splitXMLConfigPath.Length: 2\n"
                        "xmlDocumentPath: Config/one\n"
                        "xmlDocument: System.Xml.XmlDocument\n"
                        "xPath: /r/a\n"
                        "node: System.Xml.XmlElement\n"
                        "attribute: Agent.rank\n"
                        "componentName: Agent\n"
                        "fieldName: rank\n"
                        "fieldInfo.FieldType: System.Int32\n"
                        "child: Agent.codeName\n"
                        "componentName: Agent\n"
                        "fieldName: codeName\n"
                        "fieldInfo.FieldType: System.String\n"
                        "result: Oak\n");
    EXPECT_EQ(agent->rank, 5);
    EXPECT_EQ(Text(agent->codeName), "Oak");
}

TEST_F(XMLConfiguratorTest, PathsThatFindNoNodeSetNothing) {
    Serve("config/agency", kAgency);
    struct Case {
        const char* path;
        const char* lastLine; // the last diagnostic line
    };
    // The first three cases fail the split, with one, three and one parts. The fourth has no
    // resource behind it. The others load the document but end without a node: no match, an empty
    // expression, a malformed one, and one that selects an attribute.
    const Case cases[] = {
        {"Config/agency", "splitXMLConfigPath.Length: 1"},
        {"Config/agency.xml/a.xml/b", "splitXMLConfigPath.Length: 3"},
        {"", "splitXMLConfigPath.Length: 1"},
        {"Config/missing.xml/agency", "Failed to load xmlDocument"},
        {"Config/agency.xml/agency/agent[@id='99']",
         "Failed to find node by: /agency/agent[@id='99']"},
        {"Config/agency.xml", "Failed to find node by: "},
        {"Config/agency.xml/agency/agent[", "Failed to find node by: /agency/agent["},
        {"Config/agency.xml/agency/agent/@id", "Failed to find node by: /agency/agent/@id"},
    };
    XMLConfigurator::DebugLogging = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case keeps lines of earlier cases out of the comparison.
        log = std::make_unique<EngineLogCapture>();
        Configure(c.path);
        std::string logged = Logged();
        ASSERT_FALSE(logged.empty());
        // Dropping the final newline makes the search below find the break in front of the last
        // line. When there is a single line, the search returns npos, and adding one wraps to 0,
        // so the whole text is taken.
        logged.pop_back();
        EXPECT_EQ(logged.substr(logged.rfind('\n') + 1), c.lastLine) << logged;
        // Zero is the field's initial value, so it shows that no case reached the agent's rank.
        EXPECT_EQ(agent->rank, 0);
    }
}

TEST_F(XMLConfiguratorTest, ABadExpressionOrDocumentIsReportedEvenWithoutDiagnostics) {
    Serve("config/agency", kAgency);
    Configure("Config/agency.xml/agency/agent[");
    EXPECT_NE(Logged().find("'/agency/agent[' is an invalid expression"), std::string::npos)
        << Logged();

    // The agent element is never closed, so the closing agency tag does not match and the parse
    // fails.
    Serve("config/broken", "<agency><agent Agent.rank=\"3\"></agency>");
    // Starts a clean log, so the position text searched for below cannot come from the XPath error
    // above.
    log = std::make_unique<EngineLogCapture>();
    Configure("Config/broken.xml/agency/agent");
    EXPECT_NE(Logged().find("Line 1"), std::string::npos) << Logged();
    EXPECT_EQ(agent->rank, 0);
    // Not kept: once the resource is mended the next component reads it.
    Serve("config/broken", "<agency><agent Agent.rank=\"3\"/></agency>");
    // This works because the failed parse left no entry under the path: the cache loads the text
    // again and finds the replacement.
    Configure("Config/broken.xml/agency/agent");
    EXPECT_EQ(agent->rank, 3);
}

TEST_F(XMLConfiguratorTest, NamesThatDoNotNameOneComponentAndMemberAreSkipped) {
    holder->AddComponent<Twin>();
    holder->AddComponent<Twin>();
    // Each name fails at a different step: "Agent" has one part and "Agent.rank.x" three, Ghost is
    // no known class, Twin is present twice, "nothing" is no member, and "Agent." has an empty
    // member name. Agent.rank stands among them to show that a skipped name does not end the loop.
    Serve("config/names",
          "<r><a Agent=\"1\" Agent.rank.x=\"2\" Ghost.rank=\"3\" Twin.value=\"4\" "
          "Agent.nothing=\"5\" Agent.rank=\"6\" Agent.=\"7\">"
          "<Twin.value>8</Twin.value><Ghost.value>9</Ghost.value><Agent.nothing>1</Agent.nothing>"
          "</a></r>");
    XMLConfigurator::DebugLogging = true;
    Configure("Config/names.xml/r/a");
    EXPECT_EQ(agent->rank, 6); // the one good attribute
    for (const auto& twin : holder->GetComponents<Twin>())
        EXPECT_EQ(twin->value, 0);
    const std::string logged = Logged();
    // The assembly line in front of the Ghost message shows that the engine was searched after the
    // game's image. The double space in the last entry is where the empty member name was
    // inserted.
    for (const char* line :
         {"assembly: OndraEngine\ntype Ghost not found\n", "component Twin not found\n",
          "field/property nothing not found\n", "field/property  not found\n"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
    // Attributes without exactly one dot are not split further.
    EXPECT_EQ(logged.find("componentName: Agent\nfieldName: rank.x"), std::string::npos);
}

TEST_F(XMLConfiguratorTest, TheSecondComponentUsesTheCachedParse) {
    Serve("config/agency", kAgency);
    Configure("Config/agency.xml//agent[@id='6']");
    EXPECT_EQ(agent->rank, 1);
    ferrox::Ref<System::Xml::XmlDocument> first = XMLCache::GetXMLDocument(S("Config/agency"));
    ASSERT_NE(first, nullptr);

    // The resource is gone, yet a second configurator still reads the kept document.
    resources->m_Container.clear();
    // A separate object with its own agent, so its result cannot be confused with the rank 1
    // already set on the first.
    auto other = OndraEngine::GameObject::New(S("Other").Get());
    auto otherAgent = other->AddComponent<Agent>();
    auto second = other->AddComponent<XMLConfigurator>();
    second->XMLConfigPath = S("Config/agency.xml//agent[@id='7']");
    // Adding the component already woke it with an empty path, so it has to be run again once the
    // path is set.
    second->Awake();
    // Rank 4 comes from the agent with id 7: the document is shared, but each configurator selects
    // its own node from it.
    EXPECT_EQ(otherAgent->rank, 4);
    // Compares references: the same object must come back, not merely an equal document.
    EXPECT_EQ(XMLCache::GetXMLDocument(S("Config/agency")), first);
    // TearDown destroys the holder alone, so the test removes this extra object itself.
    OndraEngine::Object::DestroyImmediate(other.Get());

    XMLCache::Clear();
    // With both the cached document and the resource gone there is nothing left to load, which
    // shows that the earlier hits came from the cache.
    EXPECT_EQ(XMLCache::GetXMLDocument(S("Config/agency")), nullptr);
}

TEST_F(XMLConfiguratorTest, TheEngineWakesItWhenItsObjectIsFirstActivated) {
    Serve("config/agency", kAgency);
    auto sleeper = OndraEngine::GameObject::New(S("Sleeper").Get());
    // Must come before the components are added. On an active object the configurator would wake
    // inside AddComponent, before its path could be set.
    sleeper->SetActive(false);
    auto sleeping = sleeper->AddComponent<Agent>();
    auto woken = sleeper->AddComponent<XMLConfigurator>();
    woken->XMLConfigPath = S("Config/agency.xml//agent[@id='7']");
    EXPECT_EQ(sleeping->rank, 0); // not awake while inactive
    // Activation alone has to run Awake here; the test never calls it directly.
    sleeper->SetActive(true);
    EXPECT_EQ(sleeping->rank, 4);
    EXPECT_EQ(Text(sleeper->get_name()), "Renamed");
    OndraEngine::Object::DestroyImmediate(sleeper.Get());
}

TEST_F(XMLConfiguratorTest, AnAwakenConfiguratorDoesNothing) {
    Serve("config/agency", kAgency);
    // The flag is written directly to the field to put the component in that state.
    configurator->_Awaken = true;
    EXPECT_TRUE(configurator->get_Awaken());
    XMLConfigurator::DebugLogging = true;
    Configure("Config/agency.xml//agent[@id='7']");
    EXPECT_EQ(agent->rank, 0);
    // Diagnostics are on, so an empty log shows that the run stopped before its first step and not
    // merely before the assignment.
    EXPECT_EQ(Logged(), "");
}

TEST_F(XMLConfiguratorTest, ConversionsAndTheirErrors) {
    struct Case {
        const char* text;
        const char* type;
        const char* result; // the converted value's text, or the exception's class
    };
    // The error rows separate the kinds of failure: 300 is a number but exceeds the byte maximum
    // of 255, "many" is no number, "Nope" is no constant of the enumeration, and a vector has no
    // conversion at all. 9000000000 does not fit in 32 bits, so it checks that the 64-bit path is
    // used.
    const Case cases[] = {
        {"42", "System.Int32", "42"},
        {"-7", "System.SByte", "-7"},
        {"300", "System.Byte", "System.OverflowException"},
        {"1.5", "System.Single", "1.5"},
        {"-2.25", "System.Double", "-2.25"},
        {"9000000000", "System.Int64", "9000000000"},
        {"many", "System.Int32", "System.FormatException"},
        {"", "System.Int32", "System.FormatException"},
        {" true ", "System.Boolean", "True"},
        {"FALSE", "System.Boolean", "False"},
        {"1", "System.Boolean", "System.FormatException"},
        {"Deep", "AgentMode", "Deep"},
        {"Nope", "AgentMode", "System.ArgumentException"},
        {"Z", "System.Char", "Z"},
        {"AB", "System.Char", "System.FormatException"},
        {"text", "System.String", "text"},
        {"1,2,3", "OndraEngine.Vector3", "System.InvalidCastException"},
        {"x", "Loadout", "System.InvalidCastException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + c.type);
        auto type = System::Reflection::GetType(c.type);
        ASSERT_NE(type, nullptr);
        // Holds either the converted value as text or the exception's class, so one expected
        // column serves both outcomes.
        std::string got;
        std::string raised = Raised([&] {
            got = Text(ferrox::corlib::ObjectToString(
                XMLConfigurator::ConvertToType(S(c.text), type.Get()).Get()));
        });
        if (!raised.empty())
            got = raised.substr(0, raised.find(':'));
        EXPECT_EQ(got, c.result) << raised;
    }
    // A value that does not convert stops the configuration with its exception.
    Serve("config/bad", "<r><a Agent.rank=\"many\"/></r>");
    // "System.FormatException" is 22 characters long, so the cut drops the message. The exception
    // has to travel from ConvertToType through Awake to the caller without being caught on the
    // way.
    EXPECT_EQ(Raised([&] { Configure("Config/bad.xml/r/a"); }).substr(0, 22),
              "System.FormatException");
}

} // namespace
} // namespace Vorn::Tarnwick::Services
