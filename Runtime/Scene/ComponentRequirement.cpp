/*
 * Holds three tables keyed by class ID: required classes, conflicting classes, and classes that
 * may repeat. BuildComponentRequirementTable fills them from rules written as class names when a
 * getter is first called, and later queries only look them up. AddRule spreads a rule to the
 * classes derived from the first name, so classes must be registered before the first query to be
 * covered. Freeing the tables also forgets that they were built, and the next query allocates and
 * fills them anew.
 */
#include "Scene/ComponentRequirement.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Log/InitCallbacks.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>

namespace {

struct RuleTables {
    std::map<int, std::vector<int>> required;
    std::map<int, std::vector<int>> conflicting;
    std::set<int> multipleAllowed;
    bool built = false;
};

RuleTables* g_Tables = nullptr;
const std::vector<int> kNoClasses;

RuleTables& Tables() {
    if (g_Tables == nullptr)
        AllocateComponentRuleTables();
    return *g_Tables;
}

// Keeps the list ascending and free of duplicates, so a rule that reaches a class by two routes
// counts once: 5 into {3, 8} gives {3, 5, 8}, and a second 5 changes nothing.
void InsertSorted(std::vector<int>& list, int classID) {
    auto it = std::lower_bound(list.begin(), list.end(), classID);
    if (it == list.end() || *it != classID)
        list.insert(it, classID);
}

// Only the first class is widened to its derived classes; the list receives the ID of b itself,
// not those of classes derived from it. A name that yields a negative ID drops the rule silently.
void AddRule(std::map<int, std::vector<int>>& table, const char* a, const char* b) {
    const int classA = ClassNameToID(a);
    const int classB = ClassNameToID(b);
    if (classA < 0 || classB < 0)
        return;
    std::vector<int> derived;
    FindAllDerivedClasses(classA, derived, false);
    for (int classID : derived)
        InsertSorted(table[classID], classB);
    InsertSorted(table[classA], classB);
}

// Unlike AddRule this covers the named class alone, not the classes derived from it.
void AllowMultiple(const char* name) {
    const int classID = ClassNameToID(name);
    if (classID >= 0)
        Tables().multipleAllowed.insert(classID);
}

void RequireTransform(std::initializer_list<const char*> names) {
    for (const char* name : names)
        AddRequirementRule(name, "Transform");
}

// Fills the 3D class's side only; Conflict2DWith3D enters the reverse, and both are needed for a
// conflict to be found from either class.
void Conflict3DWith2D(const char* name) {
    for (const char* other : {"Rigidbody2D", "Collider2D", "Joint2D"})
        AddConflictRule(name, other);
}

void Conflict2DWith3D(const char* name) {
    for (const char* other : {"Rigidbody", "Collider", "Joint", "ConstantForce"})
        AddConflictRule(name, other);
}

// The result refers into the table, so it is valid only until the tables are cleared or freed.
const std::vector<int>& Lookup(const std::map<int, std::vector<int>>& table, int classID) {
    auto it = table.find(classID);
    return it != table.end() ? it->second : kNoClasses;
}

// The empty tables exist before any module registers its classes and go at final shutdown.
const int s_RuleTableCallbacks =
    RegisterInitAndCleanupCallbacks(0, &AllocateComponentRuleTables, &FreeComponentRuleTables, 0);

} // namespace

void AllocateComponentRuleTables() {
    if (g_Tables == nullptr)
        g_Tables = new RuleTables();
}

void FreeComponentRuleTables() {
    delete g_Tables;
    g_Tables = nullptr;
}

// Reads the pointer directly, so asking neither allocates nor builds the tables.
bool IsComponentRequirementTableBuilt() {
    return g_Tables != nullptr && g_Tables->built;
}

void AddRequirementRule(const char* className, const char* requiredClassName) {
    AddRule(Tables().required, className, requiredClassName);
}

void AddConflictRule(const char* className, const char* conflictingClassName) {
    AddRule(Tables().conflicting, className, conflictingClassName);
}

void BuildComponentRequirementTable() {
    RuleTables& tables = Tables();
    if (tables.built)
        return;
    // The clears below drop rules added before the first build, so extra rules last only when
    // added after it.
    tables.built = true;
    tables.required.clear();
    tables.conflicting.clear();
    tables.multipleAllowed.clear();

    RequireTransform({"Renderer", "MeshFilter", "ParticleAnimator", "EllipsoidParticleEmitter",
                      "WorldParticleCollider", "ParticleSystem", "ParticleSystemRenderer", "Camera",
                      "Light", "SpriteRenderer"});
    // Entered in both directions, since AddRule fills only the first class's list.
    AddConflictRule("MeshFilter", "SpriteRenderer");
    AddConflictRule("MeshRenderer", "SpriteRenderer");
    AddConflictRule("SpriteRenderer", "MeshFilter");
    AddConflictRule("SpriteRenderer", "MeshRenderer");

    RequireTransform({"Rigidbody"});
    for (const char* name : {"Rigidbody", "Collider", "Joint", "ConstantForce"})
        Conflict3DWith2D(name);
    RequireTransform({"Rigidbody2D", "Collider2D", "Joint2D"});
    for (const char* name :
         {"SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"})
        AllowMultiple(name);
    AddRequirementRule("Joint2D", "Rigidbody2D");
    for (const char* name : {"Rigidbody2D", "Collider2D", "Joint2D"})
        Conflict2DWith3D(name);

    RequireTransform({"GUIElement", "AudioSource", "AudioListener", "AudioReverbZone"});
    for (const char* name : {"AudioLowPassFilter", "AudioEchoFilter", "AudioDistortionFilter",
                             "AudioReverbFilter", "AudioHighPassFilter", "AudioChorusFilter"})
        AddRequirementRule(name, "AudioBehaviour");
    AddRequirementRule("TextMesh", "Transform");
    AddRequirementRule("TextMesh", "MeshRenderer");
    RequireTransform({"Collider"});
    AddRequirementRule("Joint", "Rigidbody");
    AddRequirementRule("ConstantForce", "Rigidbody");
    AddRequirementRule("FlareLayer", "Camera");
    AddRequirementRule("GUILayer", "Camera");
    RequireTransform({"Halo"});
    AddRequirementRule("Canvas", "RectTransform");
    RequireTransform({"Cloth"});
    AddRequirementRule("ClothRenderer", "InteractiveCloth");
    AddRequirementRule("SkinnedCloth", "SkinnedMeshRenderer");

    // Each class is named in its own right: allowing Collider would not allow BoxCollider.
    for (const char* name :
         {"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint",
          "AudioSource", "OffMeshLink", "Skybox", "FerroxBehaviour", "NetworkView", "BoxCollider",
          "SphereCollider", "CapsuleCollider", "MeshCollider", "CircleCollider2D", "BoxCollider2D",
          "EdgeCollider2D", "PolygonCollider2D"})
        AllowMultiple(name);
}

const std::vector<int>& GetRequiredComponentClasses(int classID) {
    BuildComponentRequirementTable();
    return Lookup(Tables().required, classID);
}

const std::vector<int>& GetConflictingComponentClasses(int classID) {
    BuildComponentRequirementTable();
    return Lookup(Tables().conflicting, classID);
}

// Classes are single by default; only IDs entered through AllowMultiple answer true.
bool IsMultipleComponentAllowed(int classID) {
    BuildComponentRequirementTable();
    return Tables().multipleAllowed.count(classID) != 0;
}
