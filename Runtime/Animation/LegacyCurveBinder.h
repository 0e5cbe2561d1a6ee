#pragma once
// The legacy curve binder: the legacy Animation component identifies every animated value by
// a curve key (transform path, class, attribute, script), gives each key one index in a
// curve-key map however many clips animate it, and resolves every key to a value below its
// game object. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Object;
class Transform;

struct CurveKey {
    std::string path;      // slash-separated transform names below the root; empty: the root
    int classID = -1;      // class of the target (4 for the transform curves)
    std::string attribute; // the value's name or field path
    int script = 0;        // instance ID of the script of a script target, 0 when none
    uint32_t hash = 0;     // ComputeHash fills it

    CurveKey() = default;
    CurveKey(std::string keyPath, int keyClassID, std::string keyAttribute, int keyScript = 0)
        : path(std::move(keyPath)), classID(keyClassID), attribute(std::move(keyAttribute)),
          script(keyScript) {
        ComputeHash();
    }
    // The ELF hashes of path and attribute combined; never 0 or 1 (the map's reserved keys).
    void ComputeHash();
    bool operator==(const CurveKey& other) const {
        return hash == other.hash && classID == other.classID && path == other.path &&
               attribute == other.attribute && script == other.script;
    }
};

// ELF hash of a text, bytes taken as signed.
uint32_t ElfHash(const char* text, size_t length);

// Curve key to curve index; indices follow first insertion from 0.
class CurveKeyMap {
public:
    CurveKeyMap();
    ~CurveKeyMap();
    CurveKeyMap(const CurveKeyMap&) = delete;
    CurveKeyMap& operator=(const CurveKeyMap&) = delete;

    // Empty, with room for 1024 keys.
    void Init();
    // The key's index; a new key gets the number of keys before it. A key whose hash was never
    // computed (below 2) is hashed here.
    int Insert(const CurveKey& key);
    // The key's index, or -1.
    int Find(const CurveKey& key) const;
    size_t size() const;
    // (key, index) of every entry in table order.
    std::vector<std::pair<const CurveKey*, int>> Entries() const;

private:
    struct Table;
    std::unique_ptr<Table> m_Table;
};

// Bind types (bits 0 to 3 of the bind word).
enum LegacyBindType : uint32_t {
    kUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActive = 8,
    kBindMaterialPPtr = 9,
    kBindSpritePPtr = 10,
    kBindMaterialFloat = 11,
    kBindMaterialColor = 12,
    kBindMaterialScaleAndOffset = 13,
};

// Channel mask bits of the transforms' animated values.
enum : int {
    kLegacyPositionChannel = 1,
    kLegacyRotationChannel = 2,
    kLegacyScaleChannel = 8,
};

struct LegacyBoundCurve {
    int targetInstanceID = 0;
    void* target = nullptr; // the value; for material curves the material index
    uint32_t bindWord = 0;  // 0: unbound
    uint32_t stateMask = 0; // entries of the component's active-state cache animating it
    Object* targetObject = nullptr;
    // Material curves: the full shader property ID (built-in IDs carry flag bits above the
    // bind word's 24 bits).
    int propertyID = -1;

    uint32_t GetBindType() const { return bindWord & 0xFu; }
};

class LegacyCurveBinder {
public:
    LegacyCurveBinder();
    ~LegacyCurveBinder();
    LegacyCurveBinder(const LegacyCurveBinder&) = delete;
    LegacyCurveBinder& operator=(const LegacyCurveBinder&) = delete;

    // Resolves every key of the map below root: bound gets the map's size, animatedTransforms
    // the marked transforms without a marked ancestor (depth first), channelMask the
    // transform channels animated. Keys that cannot be resolved stay unbound.
    void BindCurves(const CurveKeyMap& map, Transform& root, std::vector<LegacyBoundCurve>& bound,
                    std::vector<Transform*>& animatedTransforms, int& channelMask);
    // Binds one attribute of a target object; true when bound. `target` and `bindWord` are
    // filled on success; `propertyID` for material curves.
    bool BindCurve(int classID, Object& targetObject, const std::string& attribute, void*& target,
                   uint32_t& bindWord, int* propertyID = nullptr);

private:
    struct TypeTreeCache;
    std::unique_ptr<TypeTreeCache> m_Trees;
};

// The global binder (created by the animation module's start-up); null outside it.
LegacyCurveBinder* GetLegacyCurveBinder();
void CreateLegacyCurveBinder();
void DestroyLegacyCurveBinder();

// Writes one value through a bound curve of type 5 or above; true when written. Types 0 to 3
// are written by the Animation component itself.
bool SetLegacyBoundValue(const LegacyBoundCurve& bound, float value);
