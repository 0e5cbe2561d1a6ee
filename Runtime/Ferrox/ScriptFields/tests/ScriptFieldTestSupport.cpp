/*
 * Gives each serializer test a small engine world: a map of objects by instance ID, a bridge that
 * resolves IDs through that map, and a log that the capture hook fills. The map and the log are
 * shared by the whole process, so SetUp and TearDown empty them between tests. WriteObject and
 * ReadObject run a transfer over a byte vector and take the class record from RecordOf, so that
 * command lists built by one call serve the next.
 */
#include "ScriptFieldTestSupport.h"

#include "Core/Seams/ScriptingBridge.h"

namespace sftest {

namespace {

std::map<int32_t, System::Object*> g_Objects;
std::vector<LoggedMessage> g_Log;

System::Object* FindObject(int32_t instanceID, uint32_t) {
    auto it = g_Objects.find(instanceID);
    return it == g_Objects.end() ? nullptr : it->second;
}

// Gives the same ID for any class, so a test can tell that a logged message carries the script's
// ID by comparing it with 777.
int32_t FindScript(ScriptingClassPtr) {
    return 777;
}

// The bridge's wrappers: the objects a test registered by instance ID.
struct TestBridge : NullScriptingBridge {
    ScriptingObjectPtr InstanceIDToWrapper(int32_t instanceID, uint32_t flags) override {
        return FindObject(instanceID, flags);
    }
    int32_t FindScriptInstanceIDForClass(ScriptingClassPtr cls) override { return FindScript(cls); }
};
TestBridge g_Bridge;

} // namespace

std::map<int32_t, System::Object*>& ObjectsByID() {
    return g_Objects;
}

std::vector<LoggedMessage>& LoggedMessages() {
    return g_Log;
}

void ScriptFieldTest::SetUp() {
    EnsureScriptRuntime();
    ScriptingBridgeSlot().Install(&g_Bridge);
    g_Log.clear();
    m_Capture = std::make_unique<EngineLogCapture>();
    m_Capture->onLog = [](const CapturedLog& entry) {
        g_Log.push_back({entry.message, entry.instanceID});
    };
}

void ScriptFieldTest::TearDown() {
    // The capture ends first, so nothing logged during the rest of the teardown reaches g_Log.
    m_Capture.reset();
    ScriptingBridgeSlot().Reset();
    g_Objects.clear();
}

Ref<Transform> ScriptFieldTest::MakeTransform(int32_t instanceID) {
    Ref<Transform> transform = Make<Transform>();
    transform->m_OndraRuntimeReferenceData.instanceID = instanceID;
    // The map holds a plain pointer. The reference in m_Transforms keeps the object alive for the
    // fixture's life, even when the test drops the returned one.
    g_Objects[instanceID] = transform.Get();
    m_Transforms.push_back(transform);
    return transform;
}

ScriptCachedClassRecord& ScriptFieldTest::RecordOf(const ferrox::Class* cls) {
    // A new key yields an empty pointer, which is filled once. Later calls for the class get the
    // same record and its cached lists.
    auto& record = m_Records[cls];
    if (!record)
        record = std::make_unique<ScriptCachedClassRecord>(cls);
    return *record;
}

std::vector<uint8_t> ScriptFieldTest::WriteObject(System::Object* object,
                                                  const ferrox::Class* cls) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    TransferScriptFieldsWrite(transfer, object, cls, &RecordOf(cls));
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

size_t ScriptFieldTest::ReadObject(const std::vector<uint8_t>& bytes, System::Object* object,
                                   const ferrox::Class* cls) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    TransferScriptFieldsRead(transfer, object, cls, &RecordOf(cls));
    return transfer.GetCachedReader().End();
}

int ScriptFieldTest::CountLogged(const std::string& fragment) const {
    int count = 0;
    // Counts messages, not occurrences: a message that holds the fragment twice adds one.
    for (const LoggedMessage& message : g_Log)
        if (message.text.find(fragment) != std::string::npos)
            ++count;
    return count;
}

std::string DescribeCommandList(const ScriptFieldCommandList& list) {
    std::string text;
    // One counter per open bracket: how many commands are still to come inside it, those of deeper
    // levels included.
    std::vector<int32_t> open;
    for (const ScriptFieldCommand& command : list.commands) {
        if (!text.empty() && text.back() != '[')
            text += ' ';
        text += command.data.access.name != nullptr ? command.data.access.name
                : command.data.before               ? "<before>"
                : command.data.after                ? "<after>"
                                                    : "?";
        // Counting down comes before this command's own counter is pushed, so a command never
        // counts as its own child. With m_Item and three sub-commands the counter goes 3, 2, 1, 0
        // and the text is "m_Item[m_Id m_Name m_Target]".
        for (int32_t& left : open)
            --left;
        // Several levels can end at the same command, which then closes them all, innermost first.
        while (!open.empty() && open.back() == 0) {
            text += ']';
            open.pop_back();
        }
        if (command.data.subCommandCount > 0) {
            text += '[';
            open.push_back(command.data.subCommandCount);
        }
    }
    return text;
}

} // namespace sftest
