// libFuzzer target for the serialized-file reader: the input is opened as a memory stream by
// the persistent manager, and every object of its table is read with reference translation.
#include "Persistence/ObjectModel.h"
#include "Persistence/PPtr.h"
#include "Persistence/PathUtilities.h"
#include "Persistence/PersistenceLog.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/PersistentObject.h"
#include "Persistence/SerializedFile.h"
#include "Persistence/SimpleObjectModel.h"
#include "Persistence/StreamedBinaryRead.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Every stream convention: alignment, strings, arrays, references, typeless data.
class FuzzAsset : public PersistentObject {
public:
    static const char* GetClassStringStatic() { return "FuzzAsset"; }
    void TransferRead(StreamedBinaryRead& transfer) override {
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.Align();
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Ref, "m_Ref");
        transfer.Transfer(m_Refs, "m_Refs");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        int32_t size = 0;
        transfer.TransferTypeless(&size, "m_Blob");
        m_Blob.resize(static_cast<size_t>(size));
        transfer.TransferTypelessData(size, m_Blob.data());
    }

    int32_t m_Int = 0;
    uint8_t m_Byte = 0;
    std::string m_Name;
    std::vector<float> m_Values;
    std::vector<std::string> m_Names;
    PPtr<FuzzAsset> m_Ref;
    std::vector<PPtr<FuzzAsset>> m_Refs;
    bool m_Flag = false;
    std::vector<uint8_t> m_Blob;
};

void Silent(const char*, int, int32_t, void*) {}

SimpleObjectModel& Model() {
    static SimpleObjectModel* model = [] {
        auto* created = new SimpleObjectModel();
        for (int32_t classID : {1, 4, 28, 114}) {
            ClassRecord record;
            record.classID = classID;
            record.name = "FuzzAsset";
            record.objectSize = sizeof(FuzzAsset);
            record.factory = [] { return static_cast<PersistentObject*>(new FuzzAsset()); };
            created->RegisterClass(record);
        }
        SetObjectModel(created);
        SetPersistenceLogSink(&Silent, nullptr);
        // No file on disk may be opened through names found in the input.
        SetPersistenceCurrentDirectory("/nonexistent-fuzz-root");
        return created;
    }();
    return *model;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SimpleObjectModel& model = Model();
    CreatePersistentManager();
    PersistentManager& manager = *GetPersistentManager();
    std::vector<uint8_t> block(SerializedFile::kMemoryBlockSize *
                               (size / SerializedFile::kMemoryBlockSize + 1));
    if (size != 0)
        std::memcpy(block.data(), data, size);
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < block.size(); at += SerializedFile::kMemoryBlockSize)
        blocks.push_back(block.data() + at);
    if (manager.LoadMemoryStream("fuzz", blocks, 0, size)) {
        SerializedFile* file = manager.GetSerializedFileForPath("fuzz");
        std::vector<int32_t> pathIDs;
        for (const ObjectEntry& entry : file->GetObjects())
            pathIDs.push_back(entry.pathID);
        for (int32_t pathID : pathIDs) {
            PersistentObject* object =
                ResolveInstanceID(manager.InstanceIDFromPathAndLocalID("fuzz", pathID));
            if (auto* asset = dynamic_cast<FuzzAsset*>(object)) {
                for (const PPtr<FuzzAsset>& ref : asset->m_Refs)
                    ref.Resolve();
            }
        }
        manager.LoadFileCompletelyThreaded("fuzz", nullptr, nullptr, -1, true, nullptr);
        manager.IntegrateAllThreadedObjects();
    }
    DestroyPersistentManager();
    model.DestroyAllObjects();
    return 0;
}
