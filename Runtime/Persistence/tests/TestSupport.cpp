#include "TestSupport.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistenceModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/TransferMacros.h"
#include "SerializedFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <unistd.h>

template <class TransferFunction> void TestAsset::Transfer(TransferFunction& transfer) {
    Object::Transfer(transfer);
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Byte, "m_Byte");
    transfer.Align();
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    transfer.Transfer(m_Ints, "m_Ints");
    transfer.Transfer(m_Bytes, "m_Bytes");
    transfer.Align();
    transfer.Transfer(m_Ref, "m_Ref", kMetaStrongReference);
    transfer.Transfer(m_Refs, "m_Refs", kMetaStrongReference);
    transfer.Transfer(m_Float, "m_Float");
    transfer.Transfer(m_Flag, "m_Flag");
    transfer.Align();
    int32_t blobSize = static_cast<int32_t>(m_Blob.size());
    transfer.TransferTypeless(&blobSize, "m_Blob");
    if constexpr (TransferFunction::IsReading())
        m_Blob.resize(static_cast<size_t>(blobSize));
    transfer.TransferTypelessData(blobSize, m_Blob.data());
}

void TestAsset::TransferWrite(StreamedBinaryWrite& transfer) {
    Transfer(transfer);
}
void TestAsset::TransferRead(StreamedBinaryRead& transfer) {
    Transfer(transfer);
}
void TestAsset::TransferRemap(RemapPPtrTransfer& transfer) {
    Transfer(transfer);
}
void TestAsset::TransferTypeTree(TypeTreeBuilder& transfer) {
    transfer.BeginTransfer("Base", GetClassStringStatic(), this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}

void TestAsset::AwakeFromLoad(AwakeFromLoadMode mode) {
    awakeModes.push_back(mode);
    AwakeOrder().push_back(GetInstanceID());
}

void AwakeRecorder::AwakeFromLoad(AwakeFromLoadMode) {
    AwakeOrder().push_back(GetInstanceID());
}

std::vector<int32_t>& AwakeOrder() {
    static std::vector<int32_t> order;
    return order;
}

namespace {
std::mutex g_LogMutex;
PersistenceTest* g_CurrentTest = nullptr;

struct RecorderScriptOrder : NullScriptingBridge {
    int GetExecutionOrder(Object& object) override {
        auto* recorder = dynamic_cast<AwakeRecorder*>(&object);
        return recorder != nullptr ? recorder->scriptOrder : 0;
    }
};
RecorderScriptOrder g_ScriptOrder;

struct ClassRow {
    int id;
    int base;
    const char* name;
    ObjectFactory factory;
    bool isAbstract;
    int size = static_cast<int>(sizeof(AwakeRecorder));
};

// The engine's base classes and the classes the awake queue sorts, in base-first order.
const ClassRow kClasses[] = {
    {0, -1, "Object", nullptr, true},
    {1, 0, "GameObject", &ProduceObject<RecorderOf<1>>, false},
    {2, 0, "Component", nullptr, true},
    {4, 2, "Transform", &ProduceObject<RecorderOf<4>>, false},
    {8, 2, "Behaviour", nullptr, true},
    {9, 0, "GameManager", nullptr, true},
    {30, 9, "TestManager", &ProduceObject<RecorderOf<30>>, false},
    {54, 2, "Rigidbody", &ProduceObject<RecorderOf<54>>, false},
    {95, 8, "Animator", &ProduceObject<RecorderOf<95>>, false},
    {114, 8, "FerroxBehaviour", &ProduceObject<RecorderOf<114>>, false},
    {156, 0, "TerrainData", &ProduceObject<RecorderOf<156>>, false},
    {223, 8, "Canvas", &ProduceObject<RecorderOf<223>>, false},
    {TestAsset::kClassID, 0, "TestAsset", &ProduceObject<TestAsset>, false,
     static_cast<int>(sizeof(TestAsset))},
    {48, 0, "NoFactory", nullptr, false},
};

// The persistence module (and the object model below it) with the test classes; booted for
// every test, so each test starts from a fresh registry and instance-ID counter.
EngineWorldOptions PersistenceWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&PersistenceModule()};
    options.registerClasses = [] {
        for (const ClassRow& row : kClasses)
            RegisterClass(row.id, row.base, row.name, row.size, row.factory, row.isAbstract);
    };
    options.installServices = [] { ScriptingBridgeSlot().Install(&g_ScriptOrder); };
    options.uninstallServices = [] { ScriptingBridgeSlot().Reset(); };
    return options;
}
} // namespace

void CaptureLogEntry(const std::string& text, int mode) {
    std::lock_guard<std::mutex> lock(g_LogMutex);
    if (g_CurrentTest != nullptr)
        g_CurrentTest->log.push_back({text, mode});
}

void RegisterTestClass(int classID, int baseClassID, const char* name, int size,
                       ObjectFactory factory, bool isAbstract) {
    RegisterClass(classID, baseClassID, name, size, factory, isAbstract);
    BuildClassDerivationTable();
}

Object* NewObject(int classID, int instanceID, int creationMode) {
    return CreateObjectFromClassID(classID, instanceID, kMemBaseObject,
                                   static_cast<ObjectCreationMode>(creationMode));
}

void PersistenceTest::SetUp() {
    {
        std::lock_guard<std::mutex> lock(g_LogMutex);
        g_CurrentTest = this;
    }
    m_Capture = std::make_unique<EngineLogCapture>();
    m_Capture->onLog = [](const CapturedLog& entry) { CaptureLogEntry(entry.message, entry.mode); };
    // Level 5 is PrintConsole; the other levels repeat log reports already captured above.
    m_Capture->onConsole = [](const CapturedConsoleLine& line) {
        if (line.level == 5)
            CaptureLogEntry(line.text, 0);
    };
    char pattern[] = "/tmp/persist-test-XXXXXX";
    m_Folder = ::mkdtemp(pattern);
    m_PreviousDirectory = GetCurrentDirectory();
    SetCurrentDirectory(m_Folder);
    m_World = std::make_unique<EngineWorld>(PersistenceWorldOptions());
    ASSERT_TRUE(m_World->IsBooted());
    AwakeOrder().clear();
}

void PersistenceTest::TearDown() {
    DestroyPersistentManager();
    // Every object the test left in the instance-ID map goes with it.
    std::vector<Object*> objects;
    {
        ObjectIDMapLock lock;
        FindObjectsOfClass(ClassID_Object, &objects, false);
    }
    for (Object* object : objects)
        DeleteObjectLocked(object);
    m_World.reset();
    m_Capture.reset();
    {
        std::lock_guard<std::mutex> lock(g_LogMutex);
        g_CurrentTest = nullptr;
    }
    SetCurrentDirectory(m_PreviousDirectory);
    std::string command = "rm -rf '" + m_Folder + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", m_Folder.c_str());
}

int PersistenceTest::CountLog(const std::string& fragment) const {
    int count = 0;
    for (const LogEntry& entry : log) {
        if (entry.text.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}

void PersistenceTest::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(DataPath(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> AssetBytes(TestAsset& asset) {
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(asset, bytes, 0);
    return bytes;
}

void FillSampleAsset(TestAsset& asset) {
    asset.m_Int = 0x12345678;
    asset.m_Byte = 0xAB;
    asset.m_Name = "agent";
    asset.m_Ints = {1, -2, 3};
    asset.m_Bytes = {9, 8, 7, 6, 5};
    asset.m_Float = 1.5f;
    asset.m_Flag = true;
    asset.m_Blob = {1, 2, 3};
}

std::vector<uint8_t> EncodeForFile(const std::string& fileName,
                                   const std::vector<std::string>& externals, TestAsset& asset) {
    serialized_file_writer::SerializedFileWriter writer;
    for (const std::string& external : externals)
        writer.AddExternal(external);
    std::vector<uint8_t> header = writer.Build();
    PersistentManager& manager = *GetPersistentManager();
    manager.LoadMemoryStream(fileName, {header.data()}, 0, header.size());
    manager.PushActiveFile(manager.InsertPathName(fileName, false));
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(asset, bytes, kTransferReadWriteFromSerializedFile);
    manager.PopActiveFile();
    manager.UnloadStream(fileName);
    return bytes;
}
