/*
 * Counts touching fixture pairs per pair of colliders and turns the counts into messages. Touch
 * and Untouch work on a key ordered by instance ID, so either argument order reaches the same
 * record. TakeStep hands out copies of the records and readies the map for the next step, and
 * MessagesFor reads such a copy.
 */
#include "Physics2D/ContactPairs2D.h"

#include "Physics2D/Physics2D.h"

#include <iterator>

ColliderPair2D ContactPairs2D::Key(Collider2D* a, Collider2D* b) {
    return a->GetInstanceID() < b->GetInstanceID() ? std::make_pair(a, b) : std::make_pair(b, a);
}

void ContactPairs2D::Touch(Collider2D* a, Collider2D* b, bool trigger) {
    if (a == nullptr || b == nullptr || a == b)
        return;
    ContactPair2D& p = m_Pairs[Key(a, b)];
    // A reported pair that lets go and touches again within one step, 1 to 0 to 1, gets no second
    // Enter.
    if (p.fixtures++ == 0 && !p.reported && !p.rebuilding)
        p.began = true;
    p.rebuilding = false;
    p.trigger = trigger;
}

void ContactPairs2D::Untouch(Collider2D* a, Collider2D* b) {
    if (a == nullptr || b == nullptr || a == b)
        return;
    auto it = m_Pairs.find(Key(a, b));
    if (it == m_Pairs.end() || it->second.fixtures == 0)
        return;
    ContactPair2D& p = it->second;
    // A reported pair stays at zero until TakeStep, so that its Exit can still be sent.
    if (--p.fixtures == 0 && !p.reported && !p.rebuilding)
        m_Pairs.erase(it);
}

ContactPair2D* ContactPairs2D::Find(Collider2D* a, Collider2D* b) {
    if (a == nullptr || b == nullptr || a == b)
        return nullptr;
    auto it = m_Pairs.find(Key(a, b));
    return it != m_Pairs.end() ? &it->second : nullptr;
}

void ContactPairs2D::Forget(const Collider2D& collider, bool keepContacts) {
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        const bool mine = it->first.first == &collider || it->first.second == &collider;
        if (mine && keepContacts) {
            it->second.rebuilding = true;
            ++it;
        } else {
            it = mine ? m_Pairs.erase(it) : std::next(it);
        }
    }
}

std::vector<ContactPairs2D::Entry> ContactPairs2D::TakeStep() {
    // Copied first, because the loop clears the flags and erases the records that MessagesFor
    // needs.
    std::vector<Entry> step(m_Pairs.begin(), m_Pairs.end());
    for (auto it = m_Pairs.begin(); it != m_Pairs.end();) {
        if (it->second.fixtures == 0) {
            it = m_Pairs.erase(it);
            continue;
        }
        it->second.began = false;
        it->second.reported = true;
        ++it;
    }
    return step;
}

ContactMessages2D ContactPairs2D::MessagesFor(const ContactPair2D& pair, bool bothAsleep) {
    ContactMessages2D m;
    m.enter = pair.began;
    const bool left = pair.fixtures == 0;
    m.stay = !pair.began && !left && !bothAsleep;
    m.exit = left && (pair.reported || pair.began);
    return m;
}
