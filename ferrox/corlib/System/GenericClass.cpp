#include "ferrox/corlib/System/GenericClass.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Runtime.h"

#include <deque>
#include <map>
#include <mutex>

namespace ferrox::corlib {

namespace {
struct GenericInfo {
    const Class* definition = nullptr;
    std::vector<const Class*> args;
};
struct State {
    std::recursive_mutex mutex;
    std::deque<Class> classes;
    std::map<const Class*, GenericInfo> info;
    std::map<const Class*, const Class*> shapes;
};
// Never destroyed: class records outlive every object released at exit.
State& GetState() {
    static State* state = new State;
    return *state;
}

struct Instantiation {
    std::atomic<Class*>* slot;
    Class* (*make)();
};
// Filled during static initialisation only (one entry per compiled-in instantiation).
std::vector<Instantiation>& Instantiations() {
    static auto* list = new std::vector<Instantiation>;
    return *list;
}
bool g_AllInstantiationsMade = false; // guarded by the state's lock

// Makes the class record of every recorded instantiation, once the run time has started and
// every image is registered (the type arguments may come from any image). Under the lock.
void MakeRecordedInstantiations() {
    if (g_AllInstantiationsMade || !IsInitialized())
        return;
    // Making one may record nothing new (recording ends with static initialisation), but may
    // make others through its describe function; MakeOnce skips those.
    const std::vector<Instantiation>& list = Instantiations();
    for (std::size_t i = 0; i < list.size(); ++i)
        MakeOnce(*list[i].slot, list[i].make);
    g_AllInstantiationsMade = true;
}
} // namespace

bool RecordInstantiation(std::atomic<Class*>& slot, Class* (*make)()) noexcept {
    Instantiations().push_back({&slot, make});
    return true;
}

Class* MakeOnce(std::atomic<Class*>& slot, Class* (*make)()) noexcept {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (Class* made = slot.load(std::memory_order_acquire))
        return made;
    Class* made = make();
    slot.store(made, std::memory_order_release);
    return made;
}

Class* MakeClosedClass(const ClosedClassSpec& spec) {
    Image* image = CorlibImage();
    if (!image)
        return nullptr;
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    Class& cls = state.classes.emplace_back();
    cls.name = spec.name;
    cls.namespaze = spec.ns;
    cls.image = image;
    cls.parent = spec.parent ? spec.parent : ClassOf<System::Object>();
    cls.instanceSize = static_cast<std::uint32_t>(spec.instanceSize);
    cls.type = Type{TypeCode::Class, false, nullptr, &cls};
    cls.rawFactory = spec.factory;
    GenericInfo& info = state.info[&cls];
    info.definition = ClassFromName(image, spec.ns, spec.name);
    info.args = spec.args;
    if (spec.describe) {
        ClassBuilder builder(cls);
        spec.describe(builder);
    }
    detail::FinishClass(cls);
    AddUnlistedClass(&cls); // counted by the census, though not in the image's class list
    return &cls;
}

Class& RegisterGenericDefinition(Image& image, const char* ns, const char* name) {
    Class& cls = detail::BeginClass(image, ns, name, ClassOf<System::Object>(), kObjectHeaderSize);
    cls.generic = true;
    cls.flags |= kClassAbstract;
    detail::FinishClass(cls);
    return cls;
}

const Class* GenericDefinitionOf(const Class* cls) noexcept {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    auto found = state.info.find(cls);
    return found == state.info.end() ? nullptr : found->second.definition;
}

std::vector<const Class*> GenericArgumentsOf(const Class* cls) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    auto found = state.info.find(cls);
    return found == state.info.end() ? std::vector<const Class*>{} : found->second.args;
}

const Class* FindClosedClass(const Class* definition, const std::vector<const Class*>& args) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    MakeRecordedInstantiations();
    for (const auto& [cls, info] : state.info)
        if (info.definition == definition && info.args == args)
            return cls;
    return nullptr;
}

void SetReferenceShape(const Class* definition, const Class* shape) {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    state.shapes[definition] = shape;
}

const Class* CloseGeneric(const Class* definition, const std::vector<const Class*>& args) {
    if (!definition || !definition->generic)
        return nullptr;
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    if (const Class* made = FindClosedClass(definition, args))
        return made;
    auto shape = state.shapes.find(definition);
    if (shape == state.shapes.end())
        return nullptr;
    for (const Class* arg : args)
        if (!arg || arg->valueType)
            return nullptr;
    // Same layout and methods as the System.Object instantiation; only the arguments differ.
    Class& cls = state.classes.emplace_back();
    const Class& from = *shape->second;
    cls.name = from.name;
    cls.namespaze = from.namespaze;
    cls.image = from.image;
    cls.parent = from.parent;
    cls.interfaces = from.interfaces;
    cls.flags = from.flags;
    cls.instanceSize = from.instanceSize;
    cls.type = Type{TypeCode::Class, false, nullptr, &cls};
    cls.rawFactory = from.rawFactory;
    cls.extraTrace = from.extraTrace;
    cls.fields = from.fields;
    for (Field& field : cls.fields)
        field.parent = &cls;
    cls.methods = from.methods;
    for (Method& method : cls.methods)
        method.parent = &cls;
    cls.refOffsets = from.refOffsets;
    cls.mayHaveChildren = from.mayHaveChildren;
    state.info[&cls] = GenericInfo{definition, args};
    AddUnlistedClass(&cls);
    return &cls;
}

} // namespace ferrox::corlib
