#pragma once
// Cloning: a copy of an object; for a game object or one of its components, of the whole
// game object with its components and descendants, with references between the copies
// redirected to the copies. The returned copy is named with "(Clone)" appended.

#include <cstdint>
#include <utility>
#include <vector>

class Object;
class GameObject;
class Transform;

// (source instance ID, clone instance ID) pairs, sorted by source.
class TempRemapTable {
public:
    void Reserve(std::size_t count) { m_Pairs.reserve(count); }
    // Keeps the table sorted; a source already present is ignored.
    void Insert(int source, int clone);
    void Sort();
    // The clone of source, or source itself when it is not in the table.
    int Find(int source) const;
    const std::vector<std::pair<int, int>>& Pairs() const { return m_Pairs; }

private:
    std::vector<std::pair<int, int>> m_Pairs;
};

Object* CloneObject(Object& source);
Object* CloneAndCopyObjects(Object& source, TempRemapTable& table);
void CreateCloneSet(Object& source, TempRemapTable& table);
Transform* CloneGameObjectTree(GameObject& go, Transform* transform, TempRemapTable& table);
Object* CreateEmptyClone(Object& object);
void AwakeClones(TempRemapTable& table);
