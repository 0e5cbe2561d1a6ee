/*
 * Copies objects in three passes that share one table of source and clone instance IDs.
 * CreateCloneSet first makes blank clones and records each pair, CloneAndCopyObjects then streams
 * each source's data into its clone and redirects references through the table, and AwakeClones
 * finally wakes the clones. The order matters: references can be redirected only once the clones
 * exist, and a clone must have its data before it awakes. CloneObject runs the whole sequence and
 * renames the result before the awake pass.
 */
#include "Scene/CloneObject.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Scene/SceneScripting.h"
#include "Scene/Transform.h"
#include "Serialize/GenerateIDFunctor.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kCloneAwake = 4; // the load mode of cloned objects

// Lets the reference remapping read the table; it keeps only a reference, so the table must
// outlive it.
class RemapFunctorTempRemapTable : public GenerateIDFunctor {
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override {
        return m_Table.Find(instanceID);
    }

private:
    const TempRemapTable& m_Table;
};

} // namespace

void TempRemapTable::Insert(int source, int clone) {
    // INT32_MIN sorts before any other clone ID, so the search lands on the first pair of this
    // source: with (10, -4) and (20, -6) stored, searching for 20 stops at the second.
    auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), std::make_pair(source, INT32_MIN));
    if (it != m_Pairs.end() && it->first == source)
        return;
    m_Pairs.insert(it, {source, clone});
}

void TempRemapTable::Sort() {
    std::sort(m_Pairs.begin(), m_Pairs.end());
}

int TempRemapTable::Find(int source) const {
    auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), std::make_pair(source, INT32_MIN));
    return it != m_Pairs.end() && it->first == source ? it->second : source;
}

Object* CreateEmptyClone(Object& object) {
    Object* clone =
        CreateObjectFromClassID(object.GetCachedClassID(), 0, kMemBaseObject, kCreateObjectDefault);
    // A script clone is initialised from its source here, before any serialized data is read into
    // it.
    if (clone != nullptr && IsScriptBehaviourClass(clone->GetCachedClassID()))
        ScriptingBridgeSlot().Get().InitializeClonedScript(*static_cast<Component*>(clone),
                                                           static_cast<Component&>(object));
    return clone;
}

// Returns the clone's transform for the caller to attach, or null when there is none; the game
// object and its components are cloned and recorded even then.
Transform* CloneGameObjectTree(GameObject& go, Transform* transform, TempRemapTable& table) {
    auto* cloneObject = static_cast<GameObject*>(
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    table.Insert(go.GetInstanceID(), cloneObject->GetInstanceID());

    for (int i = 0; i < go.GetComponentCount(); ++i) {
        Component* component = go.GetComponentAtIndex(i);
        if (component == nullptr)
            continue;
        Object* clone = CreateEmptyClone(*component);
        if (clone == nullptr)
            continue; // a class without factory cannot be copied; it is left out
        cloneObject->AppendComponentEntry(static_cast<Component*>(clone));
        table.Insert(component->GetInstanceID(), clone->GetInstanceID());
    }
    if (transform == nullptr)
        return nullptr;
    auto* cloneTransform =
        static_cast<Transform*>(cloneObject->QueryComponentOfClass(Transform::kClassID));
    if (cloneTransform == nullptr)
        return nullptr;
    cloneTransform->ResizeChildrenInternal(0);
    for (int i = 0; i < transform->GetChildCount(); ++i) {
        Transform* child = transform->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (childObject == nullptr)
            continue;
        Transform* childClone = CloneGameObjectTree(*childObject, child, table);
        if (childClone == nullptr)
            continue;
        // The link is set on both sides, child to father and father to child; the child's own
        // subtree is already complete by now.
        childClone->SetFatherInternal(cloneTransform);
        cloneTransform->AppendChildInternal(childClone);
    }
    return cloneTransform;
}

void CreateCloneSet(Object& source, TempRemapTable& table) {
    table.Reserve(64);
    GameObject* go = nullptr;
    if (source.IsDerivedFrom(ClassID_GameObject))
        go = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFrom(ClassID_Component))
        go = static_cast<Component&>(source).GetGameObjectPtr();
    // A component brings its whole game object along; one without a game object, or an object of
    // another class, is cloned alone.
    if (go != nullptr) {
        CloneGameObjectTree(
            *go, static_cast<Transform*>(go->QueryComponentOfClass(Transform::kClassID)), table);
    } else if (Object* clone = CreateEmptyClone(source)) {
        table.Insert(source.GetInstanceID(), clone->GetInstanceID());
    }
    table.Sort();
}

namespace {

// The source's write stream read back by the clone's class, over one reused scratch writer.
void CopyThroughStream(Object& original, Object& clone, BlockMemoryCacheWriter& scratch) {
    StreamedBinaryWrite write(kTransferPerformUnloadDependencyTracking);
    write.GetCachedWriter().InitWrite(scratch);
    original.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    const std::size_t size = scratch.GetLength();
    MemoryCacherReadBlocks blocks(scratch.GetBlocks(), size, BlockMemoryCacheWriter::kBlockSize);
    StreamedBinaryRead read(kTransferPerformUnloadDependencyTracking);
    read.GetCachedReader().InitRead(blocks, 0, size);
    clone.TransferRead(read);
    read.GetCachedReader().End();
}

} // namespace

Object* CloneAndCopyObjects(Object& source, TempRemapTable& table) {
    CreateCloneSet(source, table);
    BlockMemoryCacheWriter scratch;
    RemapFunctorTempRemapTable functor(table);
    RemapPPtrTransfer remap(kTransferPerformUnloadDependencyTracking, true);
    remap.SetGenerateIDFunctor(&functor);
    // A clone first receives the source's IDs, then has them replaced: with pairs (10, -4) and
    // (20, -6), clone -4 reads a reference to 20 and the table turns it into -6, while 99, not in
    // the table, stays 99.
    for (const auto& pair : table.Pairs()) {
        Object* original = FindObjectByInstanceIDNoLock(pair.first);
        Object* clone = FindObjectByInstanceIDNoLock(pair.second);
        if (original == nullptr || clone == nullptr)
            continue;
        CopyThroughStream(*original, *clone, scratch);
        clone->TransferRemap(remap);
    }
    // Find gives back the source's own ID when no clone was recorded, and that becomes null. For a
    // component the result is the component's copy, not its game object's.
    const int cloneID = table.Find(source.GetInstanceID());
    return cloneID != source.GetInstanceID() ? FindObjectByInstanceIDNoLock(cloneID) : nullptr;
}

// The awake queue of file loads: scripts by execution order (the larger instance ID first on a
// tie), and each clone looked up again before its awake, so one destroyed by an earlier clone's
// awake is skipped.
void AwakeClones(TempRemapTable& table) {
    AwakeFromLoadQueue queue;
    queue.Reserve(table.Pairs().size());
    for (const auto& pair : table.Pairs()) {
        Object* clone = FindObjectByInstanceIDNoLock(pair.second);
        if (clone == nullptr)
            continue;
        // Clones awake without hide flags, whatever the copy gave them.
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeFromLoad(kCloneAwake);
    queue.ClearAll();
}

Object* CloneObject(Object& source) {
    TempRemapTable table;
    Object* result = CloneAndCopyObjects(source, table);
    if (result != nullptr) {
        // Only the returned object is renamed, Box to Box(Clone), and before the awake calls,
        // which thus already see the new name.
        const std::string name = std::string(result->GetName()) + "(Clone)";
        result->SetName(name.c_str());
    }
    AwakeClones(table);
    return result;
}
