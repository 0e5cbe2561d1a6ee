#pragma once
// The class registry: every engine class derived from Object is registered under a
// class ID (0 .. kClassIDRange-1), which also names the class in serialized files.
//
// How a class registers:
//   1. At start-up each module calls RegisterClassCallbacks(classID, register, init,
//      postInit, cleanup) once per class (any callback may be null).
//   2. BuildClassDerivationTable() calls every register callback in class-ID order. A
//      register callback makes sure its base is registered (calling the base's own
//      register function when FindClassRecord(base) is null) and then calls
//      RegisterClass(classID, baseClassID, "Name", sizeof(Class), factory, isAbstract).
//      The factory allocates the object under the given memory label and constructs it;
//      abstract classes pass a null factory. Object itself has base -1.
//   3. Then the derivation bits are built: IsDerivedFromClassID is one bit test.
//   4. CallClassInitCallbacks() / CallClassPostInitCallbacks() run later in start-up,
//      CallClassCleanupCallbacks() at shutdown; all in ascending class ID.
// Registration happens on the main thread before anything else uses the registry; after
// that it is read-only and may be read from any thread without a lock.

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ObjectTypes.h"

#include <string>
#include <vector>

class Object;

using ObjectFactory = Object* (*)(MemLabelId label, ObjectCreationMode mode);
using ClassCallback = void (*)();

struct ClassTypeRecord {
    const ClassTypeRecord* base = nullptr; // null for Object
    ObjectFactory factory = nullptr;       // null for classes that cannot be created
    int classID = 0;
    std::string name;
    int size = 0; // informational
    bool isAbstract = false;
};

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback init,
                            ClassCallback postInit, ClassCallback cleanup);
// Ignored when the class ID is already registered.
void RegisterClass(int classID, int baseClassID, const char* name, int size, ObjectFactory factory,
                   bool isAbstract);

const ClassTypeRecord* FindClassRecord(int classID);
const std::string& GetClassName(int classID); // empty for an unknown class
int ClassNameToID(const char* name);          // -1 for an unknown name
int ClassNameToIDFromString(const std::string& name);
int GetSuperClassID(int classID); // 0 when there is none
// Whether classID is baseClassID or derives from it. Only defined for IDs below the range.
bool IsDerivedFromClassID(int classID, int baseClassID);
bool IsClassRegistered(int classID);
// Appends, in ascending class ID, every registered class deriving from baseClassID
// (itself included); onlyNonAbstract skips abstract classes.
void FindAllDerivedClasses(int baseClassID, std::vector<int>& out, bool onlyNonAbstract);

void BuildClassDerivationTable();
void CallClassInitCallbacks();
void CallClassPostInitCallbacks();
void CallClassCleanupCallbacks();

// Creates and frees the registry's containers together with the instance-ID map.
// The engine's start-up runs these as its first init callback and last clean-up.
void InitializeObjectRegistry();
void CleanupObjectRegistry();
