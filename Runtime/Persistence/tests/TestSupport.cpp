#include "TestSupport.h"

#include "Persistence/PathUtilities.h"
#include "Persistence/PersistenceLog.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Persistence/TransferMacros.h"
#include "SerializedFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

template <class TransferFunction> void TestAsset::Transfer(TransferFunction& transfer) {
    PersistentObject::Transfer(transfer);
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

void TestAsset::AwakeFromLoad(int mode) {
    awakeModes.push_back(mode);
    AwakeOrder().push_back(GetInstanceID());
}

void AwakeRecorder::AwakeFromLoad(int) {
    AwakeOrder().push_back(GetInstanceID());
}

std::vector<int32_t>& AwakeOrder() {
    static std::vector<int32_t> order;
    return order;
}

namespace {
template <class T> PersistentObject* Make() {
    return new T();
}

int32_t RecorderScriptOrder(PersistentObject* object) {
    auto* recorder = dynamic_cast<AwakeRecorder*>(object);
    return recorder != nullptr ? recorder->scriptOrder : 0;
}
} // namespace

void PersistenceTest::SetUp() {
    model = new SimpleObjectModel();
    auto add = [&](int32_t id, int32_t base, const char* name, ObjectFactory factory,
                   bool isAbstract = false, size_t size = sizeof(AwakeRecorder)) {
        ClassRecord record;
        record.classID = id;
        record.baseClassID = base;
        record.name = name;
        record.objectSize = size;
        record.factory = factory;
        record.isAbstract = isAbstract;
        model->RegisterClass(record);
    };
    add(0, 0, "Object", nullptr, true);
    add(1, 0, "GameObject", &Make<AwakeRecorder>);
    add(2, 0, "Component", nullptr, true);
    add(4, 2, "Transform", &Make<AwakeRecorder>);
    add(8, 2, "Behaviour", nullptr, true);
    add(9, 0, "GameManager", nullptr, true);
    add(30, 9, "TestManager", &Make<AwakeRecorder>);
    add(54, 2, "Rigidbody", &Make<AwakeRecorder>);
    add(95, 8, "Animator", &Make<AwakeRecorder>);
    add(114, 8, "FerroxBehaviour", &Make<AwakeRecorder>);
    add(156, 0, "TerrainData", &Make<AwakeRecorder>);
    add(223, 8, "Canvas", &Make<AwakeRecorder>);
    add(TestAsset::kClassID, 0, "TestAsset", &Make<TestAsset>, false, sizeof(TestAsset));
    add(48, 0, "NoFactory", nullptr);
    model->SetScriptOrderFunction(&RecorderScriptOrder);
    SetObjectModel(model);
    SetPersistenceLogSink(&Capture, this);

    char pattern[] = "/tmp/persist-test-XXXXXX";
    m_Folder = ::mkdtemp(pattern);
    m_PreviousDirectory = GetPersistenceCurrentDirectory();
    SetPersistenceCurrentDirectory(m_Folder);
    CreatePersistentManager();
    AwakeOrder().clear();
}

void PersistenceTest::TearDown() {
    DestroyPersistentManager();
    model->DestroyAllObjects();
    SetObjectModel(nullptr);
    delete model;
    SetPersistenceLogSink(nullptr, nullptr);
    SetPersistenceCurrentDirectory(m_PreviousDirectory);
    std::string command = "rm -rf '" + m_Folder + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", m_Folder.c_str());
}

void PersistenceTest::Capture(const char* text, int mode, int32_t, void* user) {
    static_cast<PersistenceTest*>(user)->log.push_back({text, mode});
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
