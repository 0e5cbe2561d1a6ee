/*
 * Checks the edges where the script bridge meets the rest of the engine: stored manager bytes,
 * registered native functions, script objects tied to native records, and the look-ups made for
 * asset bundles. For stored data, Bytes spells out the expected stream while Write and Read run
 * the real transfer, with an installed identifier service turning instance IDs into file and path
 * IDs. The other tests call the bridge directly and compare pointers, counts and logged texts.
 */
#include "BridgeTestSupport.h"

#include "AssetBundles/AssetBundleScripting.h"
#include "BridgeTestImage.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxAssetBundleScripting.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptObjects.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Persistence/SerializeUtility.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Serialize/PPtrFileIdentifiers.h"
#include "Serialize/TransferFlags.h"
#include "ferrox/runtime/Layout.h"
#include "seams/ServiceSlot.h"

#include <algorithm>
#include <cstring>

namespace {

// Little-endian stream bytes written by hand.
struct Bytes {
    // Appends the low byte first, so 40 becomes 28 00 00 00 in hex. The cast to unsigned keeps the
    // shift well defined for negative values. Returning the object lets a whole stream be written
    // as one chain.
    Bytes& Int(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Bytes& String(const std::string& text) {
        Int(static_cast<std::int32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        // Padding is counted over the whole buffer, which works because everything before a string
        // is already a multiple of four. "OndraEngine.dll" has 15 letters and gets one zero,
        // "Game.dll" has 8 and gets none, and an empty string is just its length.
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    std::vector<std::uint8_t> data;
};

// References stored as (0, instance ID) and read back the same way.
struct IdentityFileIdentifiers final : PPtrFileIdentifiers {
    void InstanceIDToFileAndPathID(std::int32_t instanceID, std::int32_t& fileID,
                                   std::int32_t& pathID) override {
        fileID = 0;
        pathID = instanceID;
    }
    // The file ID is ignored, so 12 is stored as (0, 12) and comes back as 12.
    std::int32_t FileAndPathIDToInstanceID(std::int32_t, std::int32_t pathID) override {
        return pathID;
    }
};

// As in a serialized file: references go through the file identifiers.
std::vector<std::uint8_t> Write(Object& object) {
    std::vector<std::uint8_t> bytes;
    WriteObjectToBytes(object, bytes, kTransferReadWriteFromSerializedFile);
    return bytes;
}

// Uses the same flag as Write, so that references are read back through the file identifiers too.
void Read(Object& object, const std::vector<std::uint8_t>& bytes) {
    ReadObjectFromBytes(object, bytes, kTransferReadWriteFromSerializedFile);
}

TEST_F(BridgeTest, ScriptManagerBytesRoundTrip) {
    IdentityFileIdentifiers identifiers;
    // The identifiers are declared first so that they outlive this installation, which is undone
    // when the test ends.
    ScopedServiceInstall<PPtrFileIdentifiers> installed(PPtrFileIdentifiersSlot(), identifiers);
    auto* written = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
    ASSERT_NE(written, nullptr);
    // Given out of order on purpose: the set sorts them, and the bytes below list 12 before 40.
    written->m_Scripts = {40, 12};
    written->m_AssemblyNames = {"OndraEngine.dll", "", "Game.dll"};
    // The script set in ascending order as (file ID, path ID) pairs, then the assembly names.
    Bytes expected;
    // A count of 2, then the pairs (0, 12) and (0, 40).
    expected.Int(2).Int(0).Int(12).Int(0).Int(40);
    expected.Int(3).String("OndraEngine.dll").String("").String("Game.dll");
    const std::vector<std::uint8_t> bytes = Write(*written);
    EXPECT_EQ(bytes, expected.data);

    auto* read = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
    ASSERT_NE(read, nullptr);
    // A leftover value that has to vanish: reading replaces the set and doesn't add to it.
    read->m_Scripts = {99};
    Read(*read, bytes);
    EXPECT_EQ(read->m_Scripts, (std::set<std::int32_t>{12, 40}));
    EXPECT_EQ(read->m_AssemblyNames, written->m_AssemblyNames);
    EXPECT_EQ(Write(*read), bytes);

    // A reference stored twice counts once; an empty manager writes two empty lists.
    Bytes twice;
    // Three pairs, (0, 7), (0, 7) and (0, 5), then a count of zero names. The set ends up as 5 and
    // 7, and the names from the earlier read are cleared.
    twice.Int(3).Int(0).Int(7).Int(0).Int(7).Int(0).Int(5).Int(0);
    Read(*read, twice.data);
    EXPECT_EQ(read->m_Scripts, (std::set<std::int32_t>{5, 7}));
    EXPECT_TRUE(read->m_AssemblyNames.empty());
    read->m_Scripts.clear();
    EXPECT_EQ(Write(*read), Bytes().Int(0).Int(0).data);
    DestroySingleObject(read);
    DestroySingleObject(written);
}

// BodyA and BodyB differ by address only, which is how the test sees which registration won. BodyC
// has another signature, and the table entries accept both kinds.
void BodyA() {}
void BodyB() {}
int BodyC(int value) {
    return value;
}

// A valid name starts with "OndraEngine.", has a class before "::" and a method after it, and
// carries no parameter list. Nested namespaces and ".ctor" are allowed; null and empty names are
// refused without a crash.
TEST_F(BridgeTest, InternalCallNamesAndTables) {
    struct NameCase {
        const char* name;
        bool valid;
    } const names[] = {
        {"OndraEngine.GameObject::get_transform", true},
        {"OndraEngine.FerroxBehaviour::StartCoroutine_Auto", true},
        {"OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate", true},
        {"OndraEngine.Object::.ctor", true},
        {"OndraEngine.GameObject::get_transform()", false},
        {"OndraEngine.GameObject::", false},
        {"OndraEngine::get_transform", false},
        {"OndraEngine.::get_transform", false},
        {"OndraEngineX.GameObject::get_transform", false},
        {"System.Object::ToString", false},
        {"OndraEngine.GameObject.get_transform", false},
        {"", false},
        {nullptr, false},
    };
    for (const NameCase& c : names)
        EXPECT_EQ(IsInternalCallName(c.name), c.valid) << (c.name != nullptr ? c.name : "null");

    // The tables are static because the lambdas below capture nothing and run again on the second
    // registration, so the entries must still exist then.
    static const InternalCallEntry kTable[] = {
        InternalCallEntry("OndraEngine.TableTest::First", &BodyA),
        InternalCallEntry("OndraEngine.TableTest::Second", &BodyC),
        InternalCallEntry("TableTest::Malformed", &BodyA),
        InternalCallEntry("OndraEngine.TableTest::First", &BodyB),
    };
    static const InternalCallEntry kNoBody[] = {InternalCallEntry()};
    AddInternalCallRegistration([] { RegisterInternalCalls(kTable); });
    AddInternalCallRegistration([] { RegisterInternalCalls(kNoBody); });
    // Runs the lambdas added above. Afterwards a name resolves even with a parameter list
    // attached, as in "First(int)", although a name written that way can't be registered.
    RegisterInternalCallsAndModules();
    // The later body of a repeated name wins, and the repetition is reported.
    EXPECT_EQ(ferrox::ResolveInternalCall("OndraEngine.TableTest::First(int)"),
              reinterpret_cast<ferrox::InternalCallFn>(&BodyB));
    EXPECT_EQ(ferrox::ResolveInternalCall("OndraEngine.TableTest::Second"),
              reinterpret_cast<ferrox::InternalCallFn>(&BodyC));
    EXPECT_EQ(ferrox::ResolveInternalCall("TableTest::Malformed"), nullptr);
    EXPECT_EQ(log->CountExact("Internal call 'OndraEngine.TableTest::First' is registered twice"),
              1);
    EXPECT_EQ(log->CountExact("Internal call 'TableTest::Malformed' was not registered: the "
                              "name is malformed"),
              1);
    // A default entry has neither name nor body, so the message prints "(null)" in place of the
    // name.
    EXPECT_EQ(log->CountExact("Internal call '(null)' was not registered: it has no body"), 1);
    const std::vector<std::string>& registered = RegisteredInternalCallNames();
    // The repeated name is listed once, and the malformed one is left out of the list as well as
    // of the look-up.
    EXPECT_EQ(std::count(registered.begin(), registered.end(), "OndraEngine.TableTest::First"), 1);
    EXPECT_EQ(std::count(registered.begin(), registered.end(), "TableTest::Malformed"), 0);
    // Running the list again (another start of the run time) is not a repetition.
    const std::size_t count = RegisteredInternalCallCount();
    RegisterInternalCallsAndModules();
    EXPECT_EQ(RegisteredInternalCallCount(), count);
    // One message per run, for the repetition inside the table itself. If names from the first run
    // counted as taken, both First entries would be reported in the second run and the total would
    // be 3.
    EXPECT_EQ(log->CountExact("Internal call 'OndraEngine.TableTest::First' is registered twice"),
              2);
}

TEST_F(BridgeTest, NativeRecordHandlesKeepOneScriptObject) {
    ScriptingClassPtr klass = Class("OndraEngine", "AsyncOperation"); // m_Ptr first
    EXPECT_EQ(ScriptingObjectHandle::GetOrCreate(nullptr, klass), nullptr);
    // Reads the pointer stored right after the object header. This gives the link back to the
    // native record only for a class whose first field is m_Ptr.
    auto firstField = [](ScriptingObjectPtr object) {
        void* value = nullptr;
        std::memcpy(&value, reinterpret_cast<const char*>(object) + ferrox::kObjectHeaderSize,
                    sizeof value);
        return value;
    };
    ScriptingObjectHandle record;
    ScriptingObjectPtr made = ScriptingObjectHandle::GetOrCreate(&record, klass);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(record.handle, 0u);
    EXPECT_EQ(made->GetClass(), klass);
    EXPECT_EQ(firstField(made), &record);
    // A record that already has a handle gets its existing object back, so scripts see one
    // identity per record.
    EXPECT_EQ(ScriptingObjectHandle::GetOrCreate(&record, klass), made);
    // Held elsewhere, the object forgets the record when the record lets it go.
    ferrox::ObjectRef kept(made);
    // The extra reference keeps the object alive, so its field can still be read after this call.
    // The field must be null by then, or a script could reach a record that has let go of it.
    record.Release();
    EXPECT_EQ(record.handle, 0u);
    EXPECT_EQ(firstField(kept.Get()), nullptr);
    // The handle is zero again, so a new object is made. The old one is still held, so its address
    // can't be reused and the comparison below means something.
    ScriptingObjectPtr again = ScriptingObjectHandle::GetOrCreate(&record, klass);
    EXPECT_NE(again, made);
    EXPECT_EQ(firstField(again), &record);
    ScriptingObjectHandle none;
    // Without a class nothing is created, and the record's handle stays zero.
    EXPECT_EQ(ScriptingObjectHandle::GetOrCreate(&none, nullptr), nullptr);
    EXPECT_EQ(none.handle, 0u);
}

TEST_F(BridgeTest, AssetBundlesReachScriptsThroughTheBridge) {
    EXPECT_EQ(&AssetBundleScriptingSlot().Get(), &GetFerroxAssetBundleScripting());
    FerroxScript* script = CreateFerroxScript(Class("Game", "Painter"));
    ASSERT_NE(script, nullptr);
    script->SetPropertiesHash(0x1234abcdu);
    AssetBundleScripting& scripting = AssetBundleScriptingSlot().Get();
    std::uint32_t hash = 0;
    // The class name comes before the namespace here, the reverse of Class(). All three names have
    // to match: another namespace or an unknown class gives false.
    EXPECT_TRUE(
        scripting.FindScriptPropertiesHash("Painter", "Game", script->GetAssemblyName(), hash));
    EXPECT_EQ(hash, 0x1234abcdu);
    EXPECT_FALSE(
        scripting.FindScriptPropertiesHash("Painter", "Other", script->GetAssemblyName(), hash));
    EXPECT_FALSE(
        scripting.FindScriptPropertiesHash("Missing", "Game", script->GetAssemblyName(), hash));
    // One made at run time without a hash (a component added by type) has nothing to compare.
    FerroxScript* unhashed = CreateFerroxScript(Class("Game", "Receiver"));
    ASSERT_NE(unhashed, nullptr);
    EXPECT_FALSE(
        scripting.FindScriptPropertiesHash("Receiver", "Game", unhashed->GetAssemblyName(), hash));
    DestroySingleObject(unhashed);

    GameObject* go = CreateGameObject("Bundled", "Transform", nullptr);
    Component* painter =
        AddComponent(*go, ClassID_FerroxBehaviour, Class("Game", "Painter"), nullptr);
    ASSERT_NE(painter, nullptr);
    // The component is found through a class other than its own, so the match isn't limited to the
    // exact class. The same call also finds the built-in Transform, and gives null for a class
    // that isn't attached or for a null class.
    EXPECT_EQ(scripting.FindComponentOfType(*go, Class("Game", "IPaintable")), painter);
    EXPECT_EQ(scripting.FindComponentOfType(*go, Class("OndraEngine", "Transform")),
              go->QueryComponentOfClass(ClassID_Transform));
    EXPECT_EQ(scripting.FindComponentOfType(*go, Class("Game", "Lifecycle")), nullptr);
    EXPECT_EQ(scripting.FindComponentOfType(*go, nullptr), nullptr);
    DestroyObjectHighLevel(go);
    DestroySingleObject(script);
}

// Look-ups go by class and current field name and give the set of older names, so data stored as
// "customStyles" can still reach m_CustomStyles. Find returns a pointer, which is checked before
// it is used.
TEST_F(BridgeTest, OlderFieldNamesOfScriptBehavioursAreRegistered) {
    RenamedFieldRegistry* registry = GetRenamedFieldRegistry();
    ASSERT_NE(registry, nullptr);
    const RenamedFieldRegistry::OldNames* identifier =
        registry->Find("FerroxBehaviour", "m_ScriptingClassIdentifier");
    ASSERT_NE(identifier, nullptr);
    EXPECT_EQ(identifier->count("m_EditorClassIdentifier"), 1u);
    const RenamedFieldRegistry::OldNames* styles = registry->Find("GUISkin", "m_CustomStyles");
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->count("customStyles"), 1u);
}

} // namespace
