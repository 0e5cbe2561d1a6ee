#include "Scene/Renderer/AnimationBinding.h"

#include <map>
#include <utility>

namespace {

std::map<std::pair<int, int>, IAnimationBinding*>& Table() {
    static std::map<std::pair<int, int>, IAnimationBinding*> table;
    return table;
}

} // namespace

namespace GenericAnimationBindingCache {

void RegisterBinding(int classID, int bindingIndex, IAnimationBinding* binding) {
    Table()[{classID, bindingIndex}] = binding;
}

void UnregisterBinding(int classID, int bindingIndex) {
    Table().erase({classID, bindingIndex});
}

IAnimationBinding* GetBinding(int classID, int bindingIndex) {
    const auto it = Table().find({classID, bindingIndex});
    return it != Table().end() ? it->second : nullptr;
}

} // namespace GenericAnimationBindingCache
