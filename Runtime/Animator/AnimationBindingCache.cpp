#include "Animator/AnimationBindingCache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Animation/AnimationClip.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Utilities/Crc32.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxBehaviourPropertyBinding.h"
#include "Ferrox/FerroxScript.h"
#include "Scene/Renderer/AnimationBinding.h"
#include "Scene/Transform.h"
#include "Serialize/TypeTree.h"

namespace {

constexpr int kBindGameObjectClass = 1;
constexpr int kBindTransformClass = 4;
constexpr int kBindAnimatorClass = 95;
constexpr int kBindScriptClass = 114;
constexpr uint32_t kBindMetaBooleanByte = 0x100;
constexpr uint32_t kBindMetaNotAnimatable = 0x800000;
constexpr AwakeFromLoadMode kAnimationAwakeFromLoad = AwakeFromLoadMode(16);
constexpr uint32_t kFieldPathStart = 0xFFFFFFFFu;

struct FieldEntry {
    uint32_t hash;
    int32_t offset;
    int32_t kind;
    int32_t classID;
};
using FieldRecord = std::vector<FieldEntry>;

// The script behaviours' enabled flag through the common binding interface (the binding
// itself is plain: it takes its target object).
class ScriptEnabledBinding final : public IAnimationBinding {
public:
    explicit ScriptEnabledBinding(const FerroxBehaviourPropertyBinding& binding)
        : m_Binding(binding) {}
    float GetFloatValue(const BoundCurve& curve) const override {
        return m_Binding.GetFloatValue(curve.target);
    }
    void SetFloatValue(const BoundCurve& curve, float value) const override {
        m_Binding.SetFloatValue(curve.target, value);
    }
    void SetPPtrValue(const BoundCurve& curve, int id) const override {
        m_Binding.SetPPtrValue(curve.target, id);
    }
    int GetPPtrValue(const BoundCurve& curve) const override {
        return m_Binding.GetPPtrValue(curve.target);
    }
    int GenerateBinding(const std::string& attribute, bool isPPtrCurve,
                        std::uint32_t& out) const override {
        return m_Binding.GenerateBinding(attribute, isPPtrCurve) ? (out = 0, 1) : 0;
    }
    int ResolveAttribute(std::uint32_t attribute, std::uint32_t& out) const override {
        out = attribute;
        return m_Binding.BindValue(nullptr);
    }

private:
    const FerroxBehaviourPropertyBinding& m_Binding;
};

struct Cache final : ScriptAnimationBindings {
    std::array<std::unique_ptr<ScriptEnabledBinding>, AnimationBindingCache::kCustomSlots>
        scriptBindings;
    std::array<std::unique_ptr<FieldRecord>, AnimationBindingCache::kClassSlots> classRecords;
    uint32_t isActiveHash = ComputeCrc32("m_IsActive", 10);

    void RegisterBinding(int, int bindingType,
                         const FerroxBehaviourPropertyBinding& binding) override {
        if (bindingType >= 0 && bindingType < AnimationBindingCache::kCustomSlots)
            scriptBindings[size_t(bindingType)] = std::make_unique<ScriptEnabledBinding>(binding);
    }
    void UnregisterBinding(int, int bindingType) override {
        if (bindingType >= 0 && bindingType < AnimationBindingCache::kCustomSlots)
            scriptBindings[size_t(bindingType)].reset();
    }
};

Cache* g_Cache = nullptr;

// The binding of a custom slot: the script registrations, else the one registered for the
// curve's class or the nearest base class that has one.
IAnimationBinding* CustomBinding(int classID, int slot) {
    if (slot <= 0 || slot >= AnimationBindingCache::kCustomSlots)
        return nullptr;
    if (g_Cache->scriptBindings[size_t(slot)] != nullptr)
        return g_Cache->scriptBindings[size_t(slot)].get();
    for (int c = classID; c > 0; c = GetSuperClassID(c))
        if (IAnimationBinding* binding = GenericAnimationBindingCache::GetBinding(c, slot))
            return binding;
    return nullptr;
}

// The first script behaviour of the game object running the binding's script.
FerroxBehaviour* ScriptBehaviourOf(GameObject& go, int32_t scriptID) {
    Object* script = scriptID != 0 ? ResolveInstanceID(scriptID) : nullptr;
    if (script == nullptr || !script->IsDerivedFrom(FerroxScript::kClassID))
        return nullptr;
    for (int i = 0; i < go.GetComponentCount(); ++i) {
        FerroxBehaviour* behaviour = AsFerroxBehaviour(go.GetComponentAtIndex(i));
        if (behaviour != nullptr && behaviour->GetInstance() != nullptr &&
            behaviour->GetScript() == script)
            return behaviour;
    }
    return nullptr;
}

Object* CustomTarget(const GenericBinding& binding, GameObject& go) {
    if (binding.classID == kBindScriptClass)
        return ScriptBehaviourOf(go, binding.script);
    return go.QueryComponentOfClass(binding.classID);
}

int BindCustom(const GenericBinding& binding, GameObject& go, AnimatorBoundCurve& bound) {
    IAnimationBinding* custom = CustomBinding(binding.classID, binding.customType);
    Object* target = custom != nullptr ? CustomTarget(binding, go) : nullptr;
    if (target == nullptr)
        return -1;
    uint32_t word = 0;
    const int code = custom->ResolveAttribute(binding.attribute, word);
    if (code == -1)
        return -1;
    bound = AnimatorBoundCurve{nullptr, binding.customType, custom, target, word};
    return code;
}

int KindOf(const TypeTree& node) {
    if ((node.m_MetaFlag & kBindMetaNotAnimatable) != 0)
        return 0;
    if (node.m_Type == "float")
        return kBoundFloatField;
    if (node.m_Type == "bool" ||
        (node.m_Type == "UInt8" && (node.m_MetaFlag & kBindMetaBooleanByte)))
        return kBoundBoolField;
    return 0;
}

// Every animatable field below the root, keyed by the CRC-32 of its dotted path.
void CollectFields(const TypeTree& node, uint32_t state, FieldRecord& record) {
    for (const TypeTree& child : node.m_Children) {
        uint32_t childState = state;
        if (childState != kFieldPathStart)
            childState = UpdateCrc32(childState, ".", 1);
        childState = UpdateCrc32(childState, child.m_Name.data(), child.m_Name.size());
        const int kind = KindOf(child);
        if (child.m_ByteOffset != -1 && kind != 0)
            record.push_back({~childState, child.m_ByteOffset, kind, -1});
        CollectFields(child, childState, record);
    }
}

const FieldRecord* ClassRecord(Object& component, int classID) {
    std::unique_ptr<FieldRecord>& slot = g_Cache->classRecords[size_t(classID)];
    if (slot == nullptr) {
        TypeTree tree;
        GenerateTypeTreeOfObject(component, tree, 0);
        auto record = std::make_unique<FieldRecord>();
        CollectFields(tree, kFieldPathStart, *record);
        std::stable_sort(record->begin(), record->end(),
                         [](const FieldEntry& a, const FieldEntry& b) { return a.hash < b.hash; });
        slot = std::move(record);
    }
    return slot.get();
}

int BindFromRecord(const FieldRecord& record, uint32_t attribute, Object& owner, bool pptr,
                   AnimatorBoundCurve& bound) {
    const auto it =
        std::lower_bound(record.begin(), record.end(), attribute,
                         [](const FieldEntry& entry, uint32_t hash) { return entry.hash < hash; });
    if (it == record.end() || it->hash != attribute)
        return -1;
    const int code = pptr && it->kind == kBoundObjectReferenceField ? it->classID
                     : !pptr && it->kind == kBoundBoolField         ? kBoundBoolValue
                     : !pptr && it->kind == kBoundFloatField        ? kBoundFloatValue
                                                                    : -1;
    if (code == -1)
        return -1;
    bound.target = reinterpret_cast<char*>(&owner) + it->offset;
    bound.bindType = it->kind;
    bound.targetObject = &owner;
    return code;
}

BoundCurve CustomCurve(const AnimatorBoundCurve& bound) {
    return BoundCurve{bound.customAttribute, bound.targetObject};
}

bool IsOn(float value) {
    return value > 0.001f || value < -0.001f;
}

} // namespace

namespace AnimationBindingCache {

void Create() {
    if (g_Cache != nullptr)
        return;
    g_Cache = new Cache();
    ScriptAnimationBindingsSlot().Install(g_Cache);
    // A behaviour class that started before the cache registers again.
    RegisterFerroxBehaviourPropertyBinding();
}

void Destroy() {
    if (g_Cache == nullptr)
        return;
    if (&ScriptAnimationBindingsSlot().Get() == g_Cache)
        ScriptAnimationBindingsSlot().Reset();
    delete g_Cache;
    g_Cache = nullptr;
}

int BindFloatCurve(const GenericBinding& binding, Transform& target, AnimatorBoundCurve& bound) {
    GameObject* go = target.GetGameObjectPtr();
    if (g_Cache == nullptr || go == nullptr)
        return -1;
    if (binding.customType != 0)
        return BindCustom(binding, *go, bound);
    if (binding.classID == kBindScriptClass)
        return -1; // script fields take no float curves here
    if (binding.classID == kBindAnimatorClass)
        return kBoundFloatValue; // drives a parameter, not an object's value
    if (binding.classID == kBindGameObjectClass) {
        if (binding.attribute != g_Cache->isActiveHash || binding.path == 0)
            return -1;
        bound = AnimatorBoundCurve{nullptr, kBoundGameObjectActive, nullptr, go, 0};
        return kBoundBoolValue;
    }
    if (binding.classID == kBindTransformClass || binding.classID >= kClassSlots)
        return -1;
    Object* component = go->QueryComponentOfClass(binding.classID);
    if (component == nullptr)
        return -1;
    return BindFromRecord(*ClassRecord(*component, binding.classID), binding.attribute, *component,
                          false, bound);
}

int BindObjectReferenceCurve(const GenericBinding& binding, Transform& target,
                             AnimatorBoundCurve& bound) {
    GameObject* go = target.GetGameObjectPtr();
    if (g_Cache == nullptr || go == nullptr || binding.customType == 0)
        return -1;
    return BindCustom(binding, *go, bound);
}

float GetBoundFloat(const AnimatorBoundCurve& bound) {
    switch (bound.bindType) {
    case kUnboundCurve:
        return 0.0f;
    case kBoundGameObjectActive:
        return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
    case kBoundBoolField:
        return *static_cast<const uint8_t*>(bound.target) != 0 ? 1.0f : 0.0f;
    case kBoundFloatField:
        return *static_cast<const float*>(bound.target);
    default:
        return bound.customBinding != nullptr
                   ? bound.customBinding->GetFloatValue(CustomCurve(bound))
                   : 0.0f;
    }
}

bool SetBoundFloat(const AnimatorBoundCurve& bound, float value) {
    switch (bound.bindType) {
    case kUnboundCurve:
        return false;
    case kBoundGameObjectActive:
        static_cast<GameObject*>(bound.targetObject)->SetActive(IsOn(value));
        return false;
    case kBoundBoolField: {
        auto* byte = static_cast<uint8_t*>(bound.target);
        const uint8_t stored = IsOn(value) ? 1 : 0;
        const bool changed = *byte != stored;
        *byte = stored;
        return changed;
    }
    case kBoundFloatField: {
        auto* field = static_cast<float*>(bound.target);
        const bool changed = *field != value;
        *field = value;
        return changed;
    }
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->SetFloatValue(CustomCurve(bound), value);
        return false;
    }
}

int32_t GetBoundObjectReference(const AnimatorBoundCurve& bound) {
    if (bound.bindType == kUnboundCurve || bound.customBinding == nullptr)
        return 0;
    return bound.customBinding->GetPPtrValue(CustomCurve(bound));
}

bool SetBoundObjectReference(const AnimatorBoundCurve& bound, int32_t instanceID) {
    if (bound.bindType != kUnboundCurve && bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(CustomCurve(bound), instanceID);
    return false;
}

void NotifyAnimatedObject(Object& object) {
    object.AwakeFromLoad(kAnimationAwakeFromLoad);
}

} // namespace AnimationBindingCache
