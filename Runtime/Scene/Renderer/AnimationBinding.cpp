/*
 * Keeps one table of custom bindings by index and a separate list of registrations in order.
 * Registering and unregistering change both, while lookups read only the table.
 */
#include "Scene/Renderer/AnimationBinding.h"

#include <array>
#include <utility>
#include <vector>

#include "Core/BaseObject/ClassRegistry.h"

namespace {

struct CustomSlot {
    IAnimationBinding* binding = nullptr;
    int classID = 0;
};

struct Registrations {
    std::array<CustomSlot, GenericAnimationBindingCache::kCustomSlots> slots;
    std::vector<std::pair<int, int>> list;
};

// Built on first use, so a registration made during static initialisation already finds it
// constructed.
Registrations& Table() {
    static Registrations table;
    return table;
}

bool InTable(int bindingIndex) {
    return bindingIndex >= 0 && bindingIndex < GenericAnimationBindingCache::kCustomSlots;
}

} // namespace

namespace GenericAnimationBindingCache {

void RegisterBinding(int classID, int bindingIndex, IAnimationBinding* binding) {
    if (!InTable(bindingIndex))
        return;
    Table().slots[size_t(bindingIndex)] = CustomSlot{binding, classID};
    // The list does not replace as the slot does: registering the same pair twice leaves two
    // entries, and each unregistration erases one.
    Table().list.emplace_back(classID, bindingIndex);
}

void UnregisterBinding(int classID, int bindingIndex) {
    if (!InTable(bindingIndex))
        return;
    std::vector<std::pair<int, int>>& list = Table().list;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->first == classID && it->second == bindingIndex) {
            list.erase(it);
            break;
        }
    CustomSlot& slot = Table().slots[size_t(bindingIndex)];
    // If class A registered index 20 and class B then took it over, unregistering A drops its list
    // entry but leaves B's binding in place.
    if (slot.classID == classID)
        slot = CustomSlot{};
}

IAnimationBinding* GetBinding(int classID, int bindingIndex) {
    if (!InTable(bindingIndex))
        return nullptr;
    const CustomSlot& slot = Table().slots[size_t(bindingIndex)];
    if (slot.binding == nullptr ||
        (classID != slot.classID && !IsDerivedFromClassID(classID, slot.classID)))
        return nullptr;
    return slot.binding;
}

int RegistrationCount() {
    return int(Table().list.size());
}

void GetRegistration(int position, int& classID, int& bindingIndex) {
    // A position outside the list, negative ones included, makes at() throw std::out_of_range.
    const std::pair<int, int>& entry = Table().list.at(size_t(position));
    classID = entry.first;
    bindingIndex = entry.second;
}

} // namespace GenericAnimationBindingCache
