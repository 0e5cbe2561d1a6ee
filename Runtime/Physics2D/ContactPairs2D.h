#pragma once
// The book of touching collider pairs: what the physics library reports of fixture pairs
// starting and stopping to touch, folded into one record per pair of colliders, and the
// messages each pair hears when a step's messages go out.

#include "Core/Math/Vector2.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

class Collider2D;

// Two colliders, the one of the lower instance ID first, so that which collider is a pair's
// first side (and hears its messages first) does not depend on where the objects lie in memory.
using ColliderPair2D = std::pair<Collider2D*, Collider2D*>;

// A pair of touching colliders, counted per fixture pair.
struct ContactPair2D {
    int fixtures = 0;
    bool trigger = false;
    bool began = false;    // during this step
    bool reported = false; // Enter already sent
    // A collider of the pair made its shapes again: touching again is no new Enter, and not
    // touching by the next messages is an Exit.
    bool rebuilding = false;
    // Before the last solve, at the first contact point: the second collider's velocity less
    // the first's (the key's order).
    Vector2f relativeVelocity{0, 0};
};

// The messages a pair hears at the end of a step.
struct ContactMessages2D {
    bool enter = false;
    bool stay = false;
    bool exit = false;
};

class ContactPairs2D {
public:
    using Entry = std::pair<ColliderPair2D, ContactPair2D>;

    static ColliderPair2D Key(Collider2D* a, Collider2D* b);

    // A fixture pair of the two colliders began touching; `trigger`: either fixture is a
    // sensor. A collider paired with itself or with nothing is no pair.
    void Touch(Collider2D* a, Collider2D* b, bool trigger);
    // A fixture pair of the two stopped touching. A pair whose last fixture pair lets go before
    // its Enter was sent is gone at once, so it hears nothing; one being rebuilt waits for its
    // new shapes.
    void Untouch(Collider2D* a, Collider2D* b);
    // The pair's record, or null.
    ContactPair2D* Find(Collider2D* a, Collider2D* b);
    // A collider's shapes go: its pairs end without messages, or, with `keepContacts` (the
    // shapes are made again), carry on through the rebuild.
    void Forget(const Collider2D& collider, bool keepContacts);
    void Clear() { m_Pairs.clear(); }
    std::size_t Size() const { return m_Pairs.size(); }

    // The records as the step left them, for its messages; then the book moves on: the pairs
    // still touching count as reported and those that let go are gone.
    std::vector<Entry> TakeStep();
    // What a taken record hears; `bothAsleep`: both colliders' bodies sleep (a side without a
    // body never does), which silences a pair that stays.
    static ContactMessages2D MessagesFor(const ContactPair2D& pair, bool bothAsleep);

private:
    std::map<ColliderPair2D, ContactPair2D> m_Pairs;
};
