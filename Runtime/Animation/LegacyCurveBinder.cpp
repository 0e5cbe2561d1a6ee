/*
 * Turns curve keys into bound curves, then writes animated floats through them. A key gets a dense
 * index from CurveKeyMap. BindCurves walks the map, finds each key's transform, game object and
 * component, and lets BindCurve turn the attribute into an address or index plus a packed bind
 * word. SetLegacyBoundValue later unpacks that word and writes one float without looking at the
 * key again. The binder keeps type trees between calls, cached by object class, while script trees
 * are built per call. Bound curves hold raw pointers, so they are usable only while the bound
 * objects exist.
 */
#include "Animation/LegacyCurveBinder.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include <sparsehash/dense_hash_map>

#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptingApiWrappers.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"
#include "Serialize/TypeTree.h"
#include "Shaders/Material.h"

// Shifts the hash four bits per byte and folds the overflowing top nibble back in, so the result
// always fits in 28 bits. For "ab" the steps are 0x61, then 0x610 + 0x62 = 0x672. An empty text
// gives 0.
uint32_t ElfHash(const char* text, size_t length) {
    uint32_t h = 0;
    for (size_t i = 0; i < length; ++i) {
        // The trip through signed char makes the hash the same whether plain char is signed or
        // not: byte 0x80 is added as 0xFFFFFF80, not as 0x80.
        const auto byte =
            static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        h = (h << 4) + byte;
        const uint32_t g = h & 0xF0000000u;
        // The top nibble moves down to bits 4 to 7 before it is cleared, so early characters of a
        // long path still influence the result.
        h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

void CurveKey::ComputeHash() {
    // Class and script are left out of the hash: keys that differ only there share a hash and are
    // told apart by operator==. An attribute equal to the path, or both empty, cancels to 0, which
    // the clamp below raises to 2.
    hash = ElfHash(path.data(), path.size()) ^ ElfHash(attribute.data(), attribute.size());
    if (hash < 2)
        hash = 2;
}

// The map's hash is the key's cached one (named: the map's table type has external linkage).
struct CurveKeyHasher {
    size_t operator()(const CurveKey& key) const { return key.hash; }
};

namespace {

// Only the hash tells the two reserved keys apart, since their other fields keep the defaults.
// ComputeHash never yields 0 or 1, so no hashed key can equal either of them.
CurveKey ReservedKey(uint32_t hash) {
    CurveKey key;
    key.hash = hash;
    return key;
}

} // namespace

struct CurveKeyMap::Table {
    google::dense_hash_map<CurveKey, int, CurveKeyHasher> map;
};

CurveKeyMap::CurveKeyMap() : m_Table(std::make_unique<Table>()) {
    Init();
}

CurveKeyMap::~CurveKeyMap() = default;

// Starts over with a fresh table, so indices given out earlier and key pointers from Entries no
// longer apply.
void CurveKeyMap::Init() {
    m_Table = std::make_unique<Table>();
    // The empty key has to be set before the table is used in any other way, including the resize
    // below, because dense_hash_map marks its free buckets with it.
    m_Table->map.set_empty_key(ReservedKey(0));
    m_Table->map.set_deleted_key(ReservedKey(1));
    m_Table->map.resize(1024);
}

namespace {
// A key whose hash was never computed would be the map's empty or deleted key, which the
// table cannot hold: its hash is computed here instead.
CurveKey WithHash(const CurveKey& key) {
    CurveKey hashed = key;
    hashed.ComputeHash();
    return hashed;
}
} // namespace

int CurveKeyMap::Insert(const CurveKey& key) {
    // The recursion goes one level deep at most, because WithHash returns a hash of 2 or more.
    if (key.hash < 2)
        return Insert(WithHash(key));
    // The size is read before the insertion. Nothing here erases entries, so the indices run from
    // 0 to size - 1 without gaps, and BindCurves relies on that to index its vector.
    const auto next = static_cast<int>(m_Table->map.size());
    // insert leaves an existing entry alone and returns it: with three keys stored, a fourth gets
    // 3, and inserting the first again still returns 0.
    return m_Table->map.insert({key, next}).first->second;
}

int CurveKeyMap::Find(const CurveKey& key) const {
    if (key.hash < 2)
        return Find(WithHash(key));
    const auto it = m_Table->map.find(key);
    return it == m_Table->map.end() ? -1 : it->second;
}

size_t CurveKeyMap::size() const {
    return m_Table->map.size();
}

// The pointers lead to keys inside the table. An Insert that makes the table grow, or an Init,
// invalidates them, so use the list before changing the map.
std::vector<std::pair<const CurveKey*, int>> CurveKeyMap::Entries() const {
    std::vector<std::pair<const CurveKey*, int>> out;
    out.reserve(m_Table->map.size());
    for (const auto& entry : m_Table->map)
        out.emplace_back(&entry.first, entry.second);
    return out;
}

// Type trees per class, generated from the first object bound of that class.
struct LegacyCurveBinder::TypeTreeCache {
    std::unordered_map<int, std::unique_ptr<TypeTree>> trees;
};

LegacyCurveBinder::LegacyCurveBinder() : m_Trees(std::make_unique<TypeTreeCache>()) {}
LegacyCurveBinder::~LegacyCurveBinder() = default;

namespace {

constexpr int kClassGameObject = 1;
constexpr int kClassMaterial = 21;
constexpr int kClassScript = 114;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// "[n]." prefix, property name, optional ".component": the material curve forms.
bool BindMaterialAttribute(const std::string& attribute, void*& target, uint32_t& bindWord,
                           int* propertyIDOut) {
    // Traced with "[2]._Color.g": close is 2, the digits are "2", pos becomes 4, the dot is found
    // at 10, the property is "_Color" and the letter g selects component 1. Without a prefix the
    // material index stays 0.
    size_t pos = 0;
    long materialIndex = 0;
    if (!attribute.empty() && attribute[0] == '[') {
        const size_t close = attribute.find(']');
        if (close == std::string::npos || close + 1 >= attribute.size() ||
            attribute[close + 1] != '.')
            return false;
        const std::string digits = attribute.substr(1, close - 1);
        // At most nine digits, so the value stays below 1,000,000,000 and std::stol cannot
        // overflow even a 32-bit long. The digit test also rules out signs and blanks.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        materialIndex = std::stol(digits);
        pos = close + 2;
    }
    const size_t dot = attribute.find('.', pos);
    const std::string property =
        attribute.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
    if (property.empty())
        return false;
    uint32_t type = kBindMaterialFloat;
    uint32_t component = 0;
    if (dot != std::string::npos) {
        if (dot + 1 >= attribute.size())
            return false;
        // The first letter after the dot picks the type and component, and the last character of
        // the whole attribute separates x from y for scale and offset. So "_MainTex.offset.y" has
        // letter o and last y, which gives component 3.
        const char letter = attribute[dot + 1];
        const char last = attribute.back();
        const bool letterIsLast = dot + 1 == attribute.size() - 1;
        type = kBindMaterialColor;
        switch (letter) {
        case 'r':
            // The letter r counts only when it stands alone; a longer suffix starting with r is
            // refused.
            if (!letterIsLast)
                return false;
            component = 0;
            break;
        case 'x':
            component = 0;
            break;
        case 'g':
        case 'y':
            component = 1;
            break;
        case 'b':
        case 'z':
            component = 2;
            break;
        case 'a':
        case 'w':
            component = 3;
            break;
        case 's':
            type = kBindMaterialScaleAndOffset;
            component = last == 'x' ? 0 : 1;
            break;
        case 'o':
            type = kBindMaterialScaleAndOffset;
            component = last == 'x' ? 2 : 3;
            break;
        default:
            return false;
        }
    }
    FastPropertyName name;
    name.Init(property.c_str());
    if (propertyIDOut != nullptr)
        *propertyIDOut = name.index;
    // The target carries the material index itself, not an address, and must not be dereferenced.
    // SetLegacyBoundValue casts it back and checks it against the renderer's material count, which
    // is not known here.
    target = reinterpret_cast<void*>(static_cast<intptr_t>(materialIndex));
    // Layout: type in bits 0 to 3, property index in bits 4 to 27, component from bit 28. Color
    // (12), index 5 and component 1 give 0x1000005C. The mask keeps higher index bits from
    // spilling into the component.
    bindWord = type | ((static_cast<uint32_t>(name.index) & 0xFFFFFFu) << 4) | (component << 28);
    return true;
}

// The index of the mesh's blend-shape channel of that name, or -1.
int FindBlendShapeChannel(SkinnedMeshRenderer& renderer, const std::string& name) {
    Mesh* mesh = renderer.GetMesh();
    if (mesh == nullptr)
        return -1;
    const auto& channels = mesh->GetBlendShapeData().channels;
    // With duplicate names the first channel wins.
    for (size_t i = 0; i < channels.size(); ++i)
        if (channels[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Maps the serialized type name to a bind type; other types, integers included, are not
// animatable. A UInt8 counts as a bool only when its node carries the check box flag.
uint32_t BindTypeOfNode(const TypeTree& node) {
    if (node.m_Type == "float")
        return kBindFloat;
    if (node.m_Type == "bool")
        return kBindFloatToBool;
    if (node.m_Type == "UInt8" && (node.m_MetaFlag & kMetaCheckBox))
        return kBindFloatToBool;
    if (node.m_Type == "PPtr<Material>")
        return kBindMaterialPPtr;
    if (node.m_Type == "PPtr<Sprite>")
        return kBindSpritePPtr;
    return kUnbound;
}

bool NodeLiesInsideInstance(FerroxBehaviour& behaviour, const TypeTree& node) {
    ScriptingClassPtr cls = behaviour.GetClass();
    const auto instance = reinterpret_cast<uintptr_t>(behaviour.GetInstance());
    const auto address = reinterpret_cast<uintptr_t>(node.m_DirectPtr);
    // The lower bound is tested first, because the unsigned subtraction would wrap for an address
    // below the instance.
    return cls != nullptr && instance != 0 && address >= instance &&
           address - instance < ScriptingClassGetInstanceSize(cls);
}

// The component the key names on a game object, or the game object itself.
Object* FindTargetObject(GameObject& go, const CurveKey& key) {
    // Material curves target the renderer, which holds the material slots; the material itself is
    // looked up at each write.
    if (key.classID == kClassMaterial)
        return go.QueryComponentOfClass(Renderer::kClassID);
    if (key.classID == kClassGameObject)
        return &go;
    if (key.classID == kClassScript) {
        for (int i = 0; i < go.GetComponentCount(); ++i) {
            if (go.GetComponentClassIDAtIndex(i) != kClassScript)
                continue;
            // The class ID test above is what makes this cast valid. If several behaviours share
            // the script, the first one in component order is taken.
            auto* behaviour = static_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetScriptInstanceID() == key.script)
                return behaviour;
        }
        return nullptr;
    }
    return go.QueryComponentOfClass(key.classID);
}

void CollectMarked(Transform& transform, const std::unordered_set<Transform*>& marked,
                   std::vector<Transform*>& out) {
    if (marked.count(&transform) != 0) {
        out.push_back(&transform);
        // Stopping here keeps descendants of a marked transform out of the list: with A, A/B and C
        // marked, the result is A and C.
        return;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectMarked(*child, marked, out);
}

LegacyCurveBinder* g_Binder = nullptr;

} // namespace

// Tries the special forms first and the generic field lookup last. A transform attribute or blend
// shape name without a match falls through to that lookup, whereas a material attribute is decided
// by BindMaterialAttribute alone.
bool LegacyCurveBinder::BindCurve(int classID, Object& targetObject, const std::string& attribute,
                                  void*& target, uint32_t& bindWord, int* propertyID) {
    if (classID == kClassGameObject && attribute == "m_IsActive") {
        target = &targetObject;
        bindWord = kBindGameObjectActive;
        return true;
    }
    if (classID == Transform::kClassID) {
        auto& transform = static_cast<Transform&>(targetObject);
        if (attribute == "m_LocalPosition") {
            // The address of the transform's stored value is kept, so the const is cast away for
            // later writes to it.
            target = const_cast<Vector3f*>(&transform.GetLocalPosition());
            bindWord = kBindTransformPosition;
            return true;
        }
        if (attribute == "m_LocalRotation") {
            target = const_cast<Quaternionf*>(&transform.GetLocalRotation());
            bindWord = kBindTransformRotation;
            return true;
        }
        if (attribute == "m_LocalScale") {
            target = const_cast<Vector3f*>(&transform.GetLocalScale());
            bindWord = kBindTransformScale;
            return true;
        }
    }
    if (classID == kClassMaterial)
        return BindMaterialAttribute(attribute, target, bindWord, propertyID);
    if (classID == SkinnedMeshRenderer::kClassID && StartsWith(attribute, "blendShape.")) {
        auto& renderer = static_cast<SkinnedMeshRenderer&>(targetObject);
        // The prefix "blendShape." is 11 characters long; the rest is the channel name. Channel 3
        // gives the bind word 0x37.
        const int channel = FindBlendShapeChannel(renderer, attribute.substr(11));
        if (channel >= 0) {
            target = &renderer;
            bindWord = kBindBlendShape | (static_cast<uint32_t>(channel) << 4);
            return true;
        }
    }

    // Generic rule: a serialized field found by its dot-separated path.
    TypeTree* tree = nullptr;
    std::unique_ptr<TypeTree> scriptTree;
    if (classID == kClassScript) {
        auto& behaviour = static_cast<FerroxBehaviour&>(targetObject);
        if (behaviour.GetInstance() == nullptr)
            return false;
        // A script tree holds addresses of one particular instance, so it cannot be shared between
        // objects and goes into no cache. The local owner keeps it alive while the node is in use.
        scriptTree = std::make_unique<TypeTree>();
        GenerateTypeTreeOfObject(targetObject, *scriptTree, 0);
        tree = scriptTree.get();
    } else {
        // Keyed by the object's own class: a key naming a base class (a renderer) reaches
        // objects of several derived classes, whose fields lie at different offsets.
        std::unique_ptr<TypeTree>& cached = m_Trees->trees[targetObject.GetClassID()];
        if (cached == nullptr) {
            cached = std::make_unique<TypeTree>();
            GenerateTypeTreeOfObject(targetObject, *cached, 0);
        }
        tree = cached.get();
    }
    const TypeTree* node = FindTypeTreeNodeByPath(*tree, attribute);
    if (node == nullptr)
        return false;
    // Script fields live in the script instance: their generated node holds the address, and
    // only an address inside the instance is the instance's own value.
    void* address = nullptr;
    // An offset other than -1 counts from the start of the target object, so a cached tree serves
    // every object of the class.
    if (node->m_ByteOffset != -1)
        address = reinterpret_cast<char*>(&targetObject) + node->m_ByteOffset;
    else if (classID == kClassScript &&
             NodeLiesInsideInstance(static_cast<FerroxBehaviour&>(targetObject), *node))
        address = node->m_DirectPtr;
    if (address == nullptr)
        return false;
    const uint32_t type = BindTypeOfNode(*node);
    if (type == kUnbound)
        return false;
    target = address;
    bindWord = type;
    return true;
}

void LegacyCurveBinder::BindCurves(const CurveKeyMap& map, Transform& root,
                                   std::vector<LegacyBoundCurve>& bound,
                                   std::vector<Transform*>& animatedTransforms, int& channelMask) {
    animatedTransforms.clear();
    channelMask = 0;
    // The animated marks of this pass (the root and its descendants start unmarked).
    std::unordered_set<Transform*> marked;
    // Every slot starts unbound, so each early continue below simply leaves its key with bind word
    // 0.
    bound.assign(map.size(), LegacyBoundCurve{});
    for (const auto& [keyPtr, index] : map.Entries()) {
        const CurveKey& key = *keyPtr;
        LegacyBoundCurve& curve = bound[static_cast<size_t>(index)];
        curve = LegacyBoundCurve{};
        Transform* transform =
            key.path.empty() ? &root : root.FindRelativeTransformWithPath(key.path.c_str());
        if (transform == nullptr)
            continue;
        GameObject* go = transform->GetGameObjectPtr();
        if (go == nullptr)
            continue;
        Object* target = FindTargetObject(*go, key);
        if (target == nullptr)
            continue;
        void* address = nullptr;
        uint32_t bindWord = 0;
        int propertyID = -1;
        if (!BindCurve(key.classID, *target, key.attribute, address, bindWord, &propertyID))
            continue;
        // Marks and channel bits are set only after a successful bind, so an unresolved curve does
        // not report its transform as animated. Position and rotation together give mask 3.
        if (key.classID == Transform::kClassID) {
            marked.insert(transform);
            if (StartsWith(key.attribute, "m_LocalRotation"))
                channelMask |= kLegacyRotationChannel;
            else if (StartsWith(key.attribute, "m_LocalPosition"))
                channelMask |= kLegacyPositionChannel;
            else if (StartsWith(key.attribute, "m_LocalScale"))
                channelMask |= kLegacyScaleChannel;
        }
        curve.targetInstanceID = target->GetInstanceID();
        curve.target = address;
        curve.bindWord = bindWord;
        curve.targetObject = target;
        curve.propertyID = propertyID;
    }
    CollectMarked(root, marked, animatedTransforms);
}

bool SetLegacyBoundValue(const LegacyBoundCurve& bound, float value) {
    // Values within 0.001 of zero count as false: 0.0005 switches off, while -0.5 switches on. NaN
    // fails both comparisons and is also false.
    const bool nonZero = value > 0.001f || value < -0.001f;
    switch (bound.GetBindType()) {
    case kBindFloat:
        *static_cast<float*>(bound.target) = value;
        return true;
    case kBindFloatToBool:
        *static_cast<uint8_t*>(bound.target) = nonZero ? 1 : 0;
        return true;
    case kBindBlendShape:
        static_cast<SkinnedMeshRenderer*>(bound.targetObject)
            ->SetBlendShapeWeight(static_cast<int>(bound.bindWord >> 4), value);
        return true;
    case kBindGameObjectActive: {
        auto* go = static_cast<GameObject*>(bound.targetObject);
        if (nonZero)
            go->Activate();
        else
            go->Deactivate(kNormalDeactivate);
        return true;
    }
    case kBindMaterialFloat:
    case kBindMaterialColor:
    case kBindMaterialScaleAndOffset: {
        auto* renderer = static_cast<Renderer*>(bound.targetObject);
        const auto index = static_cast<int>(reinterpret_cast<intptr_t>(bound.target));
        // The material count is read at each write, since the renderer may have fewer materials
        // than the index parsed from the attribute calls for.
        if (index < 0 || index >= renderer->GetMaterialCount())
            return false;
        auto* material =
            dynamic_cast<Ondra::Material*>(ResolveInstanceID(renderer->GetMaterialInstance(index)));
        if (material == nullptr)
            return false;
        // Only the component is taken from the bind word here. The property comes from propertyID,
        // because the word keeps just 24 bits of it.
        const int component = static_cast<int>(bound.bindWord >> 28);
        if (bound.GetBindType() == kBindMaterialFloat)
            material->SetFloat(bound.propertyID, value);
        else if (bound.GetBindType() == kBindMaterialColor)
            material->SetColorIndexed(bound.propertyID, component, value);
        else
            material->SetTextureScaleOffsetIndexed(bound.propertyID, component, value);
        return true;
    }
    // The transform types 1 to 3, the pointer types 9 and 10 and unbound curves end here with
    // nothing written.
    default:
        return false;
    }
}

LegacyCurveBinder* GetLegacyCurveBinder() {
    return g_Binder;
}

void CreateLegacyCurveBinder() {
    // A repeated call keeps the existing binder and its cached trees.
    if (g_Binder == nullptr)
        g_Binder = new LegacyCurveBinder();
}

void DestroyLegacyCurveBinder() {
    delete g_Binder;
    // Clearing the pointer lets a later create start afresh and makes a second destroy harmless.
    g_Binder = nullptr;
}
