#include "DataFolderFileBuilder.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Persistence/SerializedFile.h"
#include "Scene/DestroyObject.h"
#include "Serialize/TransferFlags.h"

namespace data_folder_writer::detail {

FileBuilder::FileBuilder(std::string name) : m_Name(std::move(name)) {
    m_Header = m_Writer.Build();
    PersistentManager& persistent = *GetPersistentManager();
    persistent.LoadMemoryStream(m_Name, {m_Header.data()}, 0, m_Header.size());
    m_FileIndex = persistent.InsertPathName(m_Name, false);
}

int32_t FileBuilder::InstanceID(int32_t pathID) const {
    return GetPersistentManager()->InstanceIDFromPathAndLocalID(m_Name, pathID);
}

Object* FileBuilder::Create(int32_t pathID, int32_t classID) {
    Object* object =
        CreateObjectFromClassID(classID, InstanceID(pathID), kMemBaseObject, kCreateObjectDefault);
    if (object != nullptr)
        m_Objects.push_back(PendingObject{pathID, classID, object});
    return object;
}

void FileBuilder::AddRaw(int32_t pathID, int32_t classID, std::vector<uint8_t> bytes) {
    m_Writer.AddObject(pathID, classID, std::move(bytes));
}

void FileBuilder::AddMade(int32_t pathID, int32_t classID,
                          std::function<std::vector<uint8_t>()> make) {
    m_Made.push_back(MadeObject{pathID, classID, std::move(make)});
}

void FileBuilder::AppendBytes(int32_t pathID, std::vector<uint8_t> bytes) {
    m_Appended[pathID] = std::move(bytes);
}

std::vector<uint8_t> FileBuilder::Build() {
    PersistentManager& persistent = *GetPersistentManager();
    persistent.PushActiveFile(m_FileIndex);
    for (const PendingObject& pending : m_Objects) {
        std::vector<uint8_t> bytes;
        WriteObjectToBytes(*pending.object, bytes, kTransferReadWriteFromSerializedFile);
        if (auto appended = m_Appended.find(pending.pathID); appended != m_Appended.end())
            bytes.insert(bytes.end(), appended->second.begin(), appended->second.end());
        m_Writer.AddObject(pending.pathID, pending.classID, std::move(bytes));
    }
    for (const MadeObject& made : m_Made)
        if (std::vector<uint8_t> bytes = made.make(); !bytes.empty())
            m_Writer.AddObject(made.pathID, made.classID, std::move(bytes));
    persistent.PopActiveFile();
    // References into other files were written as (file ID, path ID): the write transfer gave
    // each other file the next file ID of this one's externals, in order.
    if (SerializedFile* file = persistent.GetStreamEntry(m_FileIndex))
        for (const ExternalReference& external : file->GetExternals())
            m_Writer.AddExternal(serialized_file_writer::WriterExternal{
                std::string(), external.guid, external.type, external.pathName});
    // Game objects go with their hierarchy; everything else one by one.
    for (const PendingObject& pending : m_Objects)
        if (pending.classID == ClassID_GameObject)
            if (Object* object = FindObjectByInstanceIDNoLock(InstanceID(pending.pathID)))
                DestroyObjectHighLevel(object);
    for (const PendingObject& pending : m_Objects)
        if (Object* object = FindObjectByInstanceIDNoLock(InstanceID(pending.pathID)))
            DeleteObjectInternal(object);
    persistent.UnloadStream(m_Name);
    persistent.RemoveFileMappings(m_Name);
    return m_Writer.Build();
}

bool FileBuilder::Write(const std::string& path, std::string& error) {
    Build();
    if (!m_Writer.WriteToFile(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace data_folder_writer::detail
