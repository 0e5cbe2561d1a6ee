// The 2D world, its contact bookkeeping, the write-back and the queries.
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Math/FiniteValues.h"
#include "Physics2D/ContactPairs2D.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DInternal.h"
#include "Scene/Transform.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace {

// The one manager, owned here as a raw pointer. It is null before CreatePhysics2DManager and after
// DestroyPhysics2DManager, and the accessors below then answer null, so callers have to test for
// it.
Physics2DManager* g_Manager = nullptr;

// The user data is a plain integer, so the cast checks nothing: a fixture's user data must hold
// either a Collider2D pointer or zero. Zero comes back as null, which the callers treat as a
// fixture to skip.
Collider2D* ColliderOf(b2Fixture* f) {
    return f != nullptr ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

// Layer 4 matches a mask with bit 0x10 set. The range test also keeps the shift below 32, beyond
// which it would be undefined.
bool LayerMatches(const Collider2D& c, std::uint32_t mask) {
    GameObject* go = c.GetGameObjectPtr();
    if (go == nullptr)
        return false;
    int layer = go->GetLayer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0;
}

// Puts a depth range into ascending finite form: minus infinity to infinity becomes the lowest to
// the highest float, and (5, -2) becomes (-2, 5). Equal bounds are swapped without effect, so
// normalizing a range twice does no harm.
void NormalizeDepths(float& lo, float& hi) {
    if (std::isinf(lo) && lo < 0)
        lo = -std::numeric_limits<float>::max();
    if (std::isinf(hi) && hi > 0)
        hi = std::numeric_limits<float>::max();
    if (!(lo < hi))
        std::swap(lo, hi);
}

} // namespace

// Serves the world as both contact listener and contact filter. Box2D calls it in the middle of a
// step, when the world is locked against changes, so contacts are only recorded in pairs here;
// SendContactMessages tells the scripts once the step is over.
class CollisionListener2D final : public b2ContactListener, public b2ContactFilter {
public:
    ContactPairs2D pairs;
    const Physics2DSettingsValues* settings = nullptr;

    // Box2D reports contacts per pair of fixtures. Two colliders made of several shapes can
    // therefore begin touching more than once before the first of those contacts ends.
    void BeginContact(b2Contact* contact) override {
        pairs.Touch(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()),
                    contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
    }
    void EndContact(b2Contact* contact) override {
        pairs.Untouch(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
    }
    // Runs for touching solid contacts before the solver works on them, so the velocities read
    // here are those with which the bodies meet. By the time messages go out the solver has
    // already changed them, which is why the value is stored in the pair.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        ContactPair2D* pair = pairs.Find(a, b);
        if (pair == nullptr || contact->GetManifold()->pointCount == 0)
            return;
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        const b2Vec2 v = fb->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]) -
                         fa->GetBody()->GetLinearVelocityFromWorldPoint(m.points[0]);
        // The pair always stores the velocity of the key's second collider less that of its first,
        // whichever of them Box2D calls A. If the first moves at (3, 0) and the second rests, (-3,
        // 0) is stored in either case. RecordFor relies on this direction.
        const float sign = ContactPairs2D::Key(a, b).first == a ? 1.0f : -1.0f;
        pair->relativeVelocity = Vector2f(v.x * sign, v.y * sign);
    }
    // Decides whether two fixtures may form a contact at all. Two bodies that are both not dynamic
    // pass only if one of the fixtures is a sensor. A missing collider or game object, a disabled
    // collider or a layer outside 0..31 refuses the pair.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        bool dynamicA = fa->GetBody()->GetType() == b2_dynamicBody;
        bool dynamicB = fb->GetBody()->GetType() == b2_dynamicBody;
        if (!dynamicA && !dynamicB && !fa->IsSensor() && !fb->IsSensor())
            return false;
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
            return false;
        GameObject* ga = a->GetGameObjectPtr();
        GameObject* gb = b->GetGameObjectPtr();
        if (ga == nullptr || gb == nullptr || settings == nullptr)
            return false;
        int la = ga->GetLayer(), lb = gb->GetLayer();
        if (la < 0 || la > 31 || lb < 0 || lb > 31)
            return false;
        // Only the row of fixture A's layer is read, so the answer is independent of Box2D's
        // fixture order only while the matrix is symmetric. IgnoreLayerCollision keeps it so by
        // writing both halves.
        return ((settings->layerCollisionMatrix[std::size_t(la)] >> lb) & 1u) != 0;
    }
};

// The world owns the ground body and keeps raw pointers to the listener, so the listener has to
// outlive the world.
struct Physics2DManager::Impl {
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;
    CollisionListener2D listener;
};

b2World* GetPhysics2DWorld() {
    return g_Manager != nullptr ? g_Manager->Internals().world.get() : nullptr;
}
b2Body* GetPhysics2DGroundBody() {
    return g_Manager != nullptr ? g_Manager->Internals().ground : nullptr;
}
Physics2DManager* GetPhysics2DManager() {
    return g_Manager;
}
void CreatePhysics2DManager() {
    if (g_Manager == nullptr)
        g_Manager = new Physics2DManager();
}
// The global is still set while the destructor runs, so the accessors keep answering until the
// delete is done.
void DestroyPhysics2DManager() {
    delete g_Manager;
    g_Manager = nullptr;
}

namespace {

void CreateWorld(Physics2DManager::Impl& impl, const Physics2DSettingsValues& settings);

} // namespace

Physics2DManager::Physics2DManager() : m_Impl(new Impl) {
    // The listener points at the manager's own settings rather than a copy, so a changed layer
    // matrix is what the next filter call reads. It is set before the world that will call the
    // listener exists.
    m_Impl->listener.settings = &m_Settings;
    CreateWorld(*m_Impl, m_Settings);
}

// Replaces the world only when nothing but the bare ground body is left in it; one remaining body
// or joint, or a fixture on the ground, keeps the old world. Afterwards, pointers taken earlier
// from GetPhysics2DWorld or GetPhysics2DGroundBody are dead, so callers should fetch them anew.
void Physics2DManager::ResetEmptyWorld() {
    b2World& world = *m_Impl->world;
    b2Body* ground = m_Impl->ground;
    // The ground counts as a body, hence 1 and not 0.
    if (world.GetBodyCount() > 1 || world.GetJointCount() != 0 || ground == nullptr ||
        ground->GetFixtureList() != nullptr || ground->GetJointList() != nullptr)
        return;
    // The old world will not report an end for its contacts once it is gone, so pairs still
    // recorded would otherwise never finish.
    m_Impl->listener.pairs.Clear();
    CreateWorld(*m_Impl, m_Settings);
}

namespace {

// Joints the library destroys along with a body lose their component's pointer at once.
class JointGoodbye final : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint* joint) override { ForgetLibraryJoint2D(joint); }
    void SayGoodbye(b2Fixture*) override {}
};
JointGoodbye g_JointGoodbye;

void CreateWorld(Physics2DManager::Impl& impl, const Physics2DSettingsValues& settings) {
    // Assigning the new world destroys the previous one along with its ground body, which is why
    // ground is set again below. Gravity comes from the stored settings, so a reset keeps the
    // current one.
    impl.world = std::make_unique<b2World>(b2Vec2(settings.gravity.x, settings.gravity.y));
    impl.world->SetDestructionListener(&g_JointGoodbye);
    impl.world->SetContactListener(&impl.listener);
    impl.world->SetContactFilter(&impl.listener);
    // Sleep follows the settings' values (Physics2DManager::UpdateSleep), not the library's.
    impl.world->SetAllowSleeping(false);
    // A static body without fixtures: it collides with nothing and can serve as the fixed end of a
    // joint.
    b2BodyDef def;
    def.type = b2_staticBody;
    impl.ground = impl.world->CreateBody(&def);
}

} // namespace

// The world's destructor frees joints without calling the destruction listener, so the joints have
// to be announced by hand while the world still exists.
Physics2DManager::~Physics2DManager() {
    // The world goes with its joints: their components forget them.
    for (b2Joint* j = m_Impl->world->GetJointList(); j != nullptr; j = j->GetNext())
        ForgetLibraryJoint2D(j);
    // The world is released before Impl is deleted. Members are destroyed in reverse order of
    // declaration, so a plain delete would end the listener first while the world still pointed at
    // it.
    m_Impl->world->SetContactListener(nullptr);
    m_Impl->world.reset();
    delete m_Impl;
}

void Physics2DManager::SetGravity(const Vector2f& gravity) {
    if (!IsFiniteValue(gravity))
        return; // refused: the world keeps its gravity
    m_Settings.gravity = gravity;
    m_Impl->world->SetGravity(b2Vec2(gravity.x, gravity.y));
}

// Fixtures go first, contacts second: a contact keeps its own threshold, mixed from its two
// fixtures when it was made, and the reset mixes it again from their new values. The other way
// round, existing contacts would keep the old threshold.
void Physics2DManager::SetVelocityThreshold(float threshold) {
    if (!IsFiniteValue(threshold))
        return;
    m_Settings.velocityThreshold = threshold;
    b2World& world = *m_Impl->world;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            f->SetRestitutionThreshold(threshold);
    for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
        c->ResetRestitutionThreshold();
}

// Each value is taken on its own, so one that is not finite leaves its old setting without
// blocking the others. The angular tolerance is in radians per second. Nothing is applied here:
// UpdateSleep reads the sleep values on its next run.
void Physics2DManager::SetTuning(float polygonRadius, float timeToSleep, float linearSleepTolerance,
                                 float angularSleepTolerance) {
    if (IsFiniteValue(polygonRadius))
        m_Settings.polygonRadius = polygonRadius;
    if (IsFiniteValue(timeToSleep))
        m_Settings.timeToSleep = timeToSleep;
    if (IsFiniteValue(linearSleepTolerance))
        m_Settings.linearSleepTolerance = linearSleepTolerance;
    if (IsFiniteValue(angularSleepTolerance))
        m_Settings.angularSleepTolerance = angularSleepTolerance;
}

// Puts whole groups of connected bodies to sleep once each awake member has rested long enough. It
// runs after the step in three passes: group the bodies with a union-find, update each awake
// body's rest time while noting the lowest per group, then put to sleep the groups whose lowest
// time has reached timeToSleep.
void Physics2DManager::UpdateSleep(float dt) {
    b2World& world = *m_Impl->world;
    std::unordered_map<const b2Body*, std::size_t> index;
    std::vector<b2Body*> bodies;
    for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled()) {
            // Static bodies get no index, so join finds nothing for them and does nothing. Two
            // crates on the same floor stay separate groups and can fall asleep independently.
            index.emplace(b, bodies.size());
            bodies.push_back(b);
        }
    // Each body begins as the root of its own group; an entry that equals its own index marks a
    // root.
    std::vector<std::size_t> group(bodies.size());
    for (std::size_t i = 0; i < group.size(); ++i)
        group[i] = i;
    auto find = [&](std::size_t i) {
        // Follows the links to the root and shortens the path on the way, pointing each visited
        // entry at its grandparent. With links 3 to 2, 2 to 1 and 1 to 1, looking up 3 sets its
        // link straight to 1.
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    auto join = [&](const b2Body* a, const b2Body* b) {
        auto ia = index.find(a), ib = index.find(b);
        if (ia != index.end() && ib != index.end())
            group[find(ia->second)] = find(ib->second);
    };
    // As the library groups bodies: through touching solid contacts and joints, never across
    // static bodies.
    for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
        if (c->IsTouching() && c->IsEnabled() && !c->GetFixtureA()->IsSensor() &&
            !c->GetFixtureB()->IsSensor())
            join(c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody());
    for (b2Joint* j = world.GetJointList(); j != nullptr; j = j->GetNext())
        join(j->GetBodyA(), j->GetBodyB());

    // Built afresh each step from the bodies that are awake. Records of destroyed or sleeping
    // bodies drop out by themselves, and a body that wakes starts counting from zero.
    std::unordered_map<const b2Body*, RestRecord> times;
    std::vector<float> least(bodies.size(), std::numeric_limits<float>::max());
    const float linear = m_Settings.linearSleepTolerance;
    const float angular = m_Settings.angularSleepTolerance;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const b2Body* b = bodies[i];
        // A sleeping body has no say in its group's lowest time, so it does not hold back the
        // awake ones.
        if (!b->IsAwake())
            continue;
        float t = 0.0f;
        const b2Vec2 v = b->GetLinearVelocity();
        const float w = b->GetAngularVelocity();
        const b2Vec2 p = b->GetPosition();
        const float a = b->GetAngle();
        auto it = m_RestTimes.find(b);
        // The position solver still moving a body (a joint limit or an overlap being worked
        // off) keeps it awake, as the library's own sleep waits for the positions to settle.
        const bool still = it == m_RestTimes.end() ||
                           (b2Distance(p, b2Vec2(it->second.x, it->second.y)) <= linear * dt &&
                            std::fabs(a - it->second.angle) <= angular * dt);
        // Velocities are compared squared to avoid a root. The pose may move no further than the
        // tolerance allows in one step: with 0.01 and a step of 0.02 that is 0.0002 units. A body
        // that fails any test, or may not sleep at all, records 0 and so keeps its whole group
        // awake.
        if (b->IsSleepingAllowed() && b2Dot(v, v) <= linear * linear &&
            w * w <= angular * angular && still)
            t = (it != m_RestTimes.end() ? it->second.time : 0.0f) + dt;
        times.emplace(b, RestRecord{t, p.x, p.y, a});
        // The slot belongs to the group's root, so the most restless member decides for all. With
        // rest times of 0.6 and 0.1 and a limit of 0.5, neither body sleeps.
        float& l = least[find(i)];
        l = std::min(l, t);
    }
    m_RestTimes = std::move(times);
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i]->IsAwake() && least[find(i)] >= m_Settings.timeToSleep) {
            bodies[i]->SetAwake(false);
            // Without its record the body needs the full rest time again after it is woken.
            m_RestTimes.erase(bodies[i]);
        }
}

// Static and kinematic bodies, and dynamic ones with a gravity scale of zero, are not moved by
// gravity and are left as they are.
void Physics2DManager::WakeBodiesFeelingGravity() {
    for (b2Body* body = m_Impl->world->GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
}

void Physics2DManager::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    // Writes one direction of the pair. Ignoring layers 3 and 5 clears bit 5 of row 3 and then bit
    // 3 of row 5, so the filter gets the same answer from either row.
    auto set = [&](int i, int j) {
        std::uint32_t& w = m_Settings.layerCollisionMatrix[std::size_t(i)];
        w = ignore ? (w & ~(1u << j)) : (w | (1u << j));
    };
    set(a, b);
    set(b, a);
}

bool Physics2DManager::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return ((m_Settings.layerCollisionMatrix[std::size_t(a)] >> b) & 1u) == 0;
}

// Keeps m_Bodies sorted by ascending depth with one entry per body; removing first lets a repeated
// call move the body to its new depth. Insertion goes after equal depths, so adding depth 1 to 0,
// 1, 1, 2 puts it fourth. Depths above 63 count as 63 and keep the order they arrived in.
void Physics2DManager::AddBody(Rigidbody2D& body, int depth) {
    RemoveBody(body);
    depth = std::min(depth, 63);
    auto at = std::upper_bound(m_Bodies.begin(), m_Bodies.end(), depth,
                               [](int d, const BodyEntry& e) { return d < e.depth; });
    m_Bodies.insert(at, BodyEntry{&body, depth});
}

void Physics2DManager::RemoveBody(Rigidbody2D& body) {
    m_Bodies.erase(std::remove_if(m_Bodies.begin(), m_Bodies.end(),
                                  [&](const BodyEntry& e) { return e.body == &body; }),
                   m_Bodies.end());
}

// While messages are going out the collider is also noted by address, which is how
// SendContactMessages learns that a callback took part of the current pair away.
void Physics2DManager::ForgetCollider(const Collider2D& collider, bool keepContacts) {
    if (m_Sending)
        m_ForgottenWhileSending.push_back(&collider);
    m_Impl->listener.pairs.Forget(collider, keepContacts);
}

// Runs one fixed step. Previous poses are kept before the world moves, since smoothing needs both
// ends of the step. Sleep is settled next, then poses are written to the scene, and scripts hear
// about contacts last, when they can see the finished poses.
void Physics2DManager::FixedUpdate() {
    for (const BodyEntry& e : m_Bodies)
        e.body->KeepPreviousPose();
    TimeManager* time = GetTimeManagerPtr();
    float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    m_Impl->world->Step(dt, m_Settings.velocityIterations, m_Settings.positionIterations);
    UpdateSleep(dt);
    // A rotation move lasts one step.
    for (const BodyEntry& e : m_Bodies)
        e.body->EndRotationMove();
    m_TransformMessages = false;
    // Iterates over a copy, so that an entry added to or removed from m_Bodies during the writes
    // does not invalidate the loop.
    std::vector<BodyEntry> bodies = m_Bodies;
    for (const BodyEntry& e : bodies)
        e.body->WritePose();
    m_TransformMessages = true;
    // The pair list being sent holds raw collider pointers, so immediate destruction is held off
    // while scripts run. The earlier state is put back rather than simply switched off, in case a
    // caller had set it already.
    const bool wasDisabled = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    SendContactMessages();
    SetDisableImmediateDestruction(wasDisabled);
}

void Physics2DManager::InterpolatePoses() {
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return;
    // How far the frame's clock has run past the last fixed step.
    InterpolatePosesAt(float(time->GetDynamicTime().curTime - time->GetFixedTime().curTime));
}

void Physics2DManager::InterpolatePosesAt(float elapsed) {
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    // The share of a fixed step that has passed, capped at 1: 0.005 elapsed of a 0.02 step gives
    // 0.25. A step length of zero or less counts as complete. The raw elapsed time is passed on as
    // well, since the cap hides how far past the step it is.
    const float alpha = std::min(1.0f, dt > 0.0f ? elapsed / dt : 1.0f);
    m_TransformMessages = false;
    // Both flags are set only around these writes, which marks them as smoothed poses rather than
    // moves made by a script.
    m_SmoothingPoses = true;
    std::vector<BodyEntry> bodies = m_Bodies;
    for (const BodyEntry& e : bodies)
        if (e.body->GetInterpolate() != 0)
            e.body->WriteSmoothedPose(alpha, elapsed);
    m_SmoothingPoses = false;
    m_TransformMessages = true;
}

namespace {

// One side of a pair: the attached body's game object first, then the collider's when it is
// another one (a collider on a child of the body), so each game object hears it once.
// `stopped` tells when a callback ended the pair, so that no further receiver hears it.
template <class Stopped>
void Send(Collider2D* target, const MessageIdentifier& message, MessageData& data,
          const Stopped& stopped) {
    // A side without a collider or game object hears nothing. The stop test is asked again between
    // the two sends, because the first receiver may have ended the pair.
    GameObject* go = target != nullptr ? target->GetGameObjectPtr() : nullptr;
    if (go == nullptr || stopped())
        return;
    Rigidbody2D* body = target->GetAttachedRigidbody();
    GameObject* bodyGo = body != nullptr ? body->GetGameObjectPtr() : nullptr;
    if (bodyGo != nullptr && bodyGo != go) {
        bodyGo->SendMessageToComponents(message, data);
        if (stopped())
            return;
    }
    go->SendMessageToComponents(message, data);
}

// The touching geometry of a collider pair after the step: the normal from the key's first
// collider towards its second, and every point of its touching contacts.
struct PairGeometry {
    Vector2f normal{0, 0};
    std::vector<Vector2f> points;
};
using PairGeometries = std::map<ColliderPair2D, PairGeometry>;

// One walk over the world's contacts, so that a step with many touching pairs does not walk
// them once per message.
void CollectPairGeometries(b2World& world, PairGeometries& out) {
    for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext()) {
        if (!c->IsTouching())
            continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        if (ca == nullptr || cb == nullptr || ca == cb)
            continue;
        const auto key = ContactPairs2D::Key(ca, cb);
        b2WorldManifold m;
        c->GetWorldManifold(&m);
        // Box2D's normal points from A to B.
        const float sign = ca == key.first ? 1.0f : -1.0f;
        // Contacts of several shapes fold into one entry per collider pair: the points add up,
        // while the normal is that of the last contact visited.
        PairGeometry& g = out[key];
        g.normal = Vector2f(m.normal.x * sign, m.normal.y * sign);
        for (int i = 0; i < c->GetManifold()->pointCount; ++i)
            g.points.push_back(Vector2f(m.points[i].x, m.points[i].y));
    }
}

// Builds the collision as one side sees it, turning the values stored in key order to face the
// receiver. If the first collider moves right at 3 into a resting second one, the first gets
// normal (-1, 0) and relative velocity (3, 0), and the second gets the opposite of both.
Collision2DRecord RecordFor(Collider2D* self, Collider2D* other, const ColliderPair2D& key,
                            const ContactPair2D& pair, const PairGeometries& geometries) {
    Collision2DRecord r;
    r.collider = self;
    r.otherCollider = other;
    r.rigidbody = self->GetAttachedRigidbody();
    r.otherRigidbody = other->GetAttachedRigidbody();
    auto found = geometries.find(key);
    // A pair that no longer touches, as on exit, has no geometry, so its normal and points stay as
    // the record was constructed.
    if (found != geometries.end()) {
        // Towards the receiver: from the other collider to this one.
        const float toSelf = self == key.second ? 1.0f : -1.0f;
        r.normal = Vector2f(found->second.normal.x * toSelf, found->second.normal.y * toSelf);
        r.contactPoints = found->second.points;
    }
    // The receiver's velocity less the other's, as the last solve met them.
    const float sign = self == key.first ? -1.0f : 1.0f;
    r.relativeVelocity = Vector2f(pair.relativeVelocity.x * sign, pair.relativeVelocity.y * sign);
    return r;
}

// A side without a body (a static collider) never sleeps.
bool Asleep(Collider2D* c) {
    Rigidbody2D* body = c->GetAttachedRigidbody();
    return body != nullptr && body->IsSleeping();
}

} // namespace

// Turns the pairs recorded during the step into trigger and collision messages. For each pair it
// asks which of enter, stay and exit are due and sends them in that order, first to the key's
// first collider and then to the second. Callbacks may remove colliders meanwhile, so the pair
// list is a copy, and removals are tracked in m_ForgottenWhileSending.
void Physics2DManager::SendContactMessages() {
    using namespace EngineMessages;
    // Taken first: scripts may change the pairs while they hear about them.
    const std::vector<ContactPairs2D::Entry> list = m_Impl->listener.pairs.TakeStep();

    m_Sending = true;
    m_ForgottenWhileSending.clear();
    // Taken once, when the first collision message needs it; copies, so scripts that remove
    // shapes while they hear their messages leave nothing dangling.
    PairGeometries geometries;
    bool haveGeometries = false;
    for (auto& entry : list) {
        Collider2D* a = entry.first.first;
        Collider2D* b = entry.first.second;
        const ContactPair2D& pair = entry.second;
        // A pair whose two bodies both sleep stays silent; against a static collider it is
        // heard every step.
        const ContactMessages2D messages =
            ContactPairs2D::MessagesFor(pair, Asleep(a) && Asleep(b));
        // With the setting on, a pair one of whose colliders lost its shapes in a callback hears
        // no more of this step.
        auto stopped = [&] {
            // With the setting off nothing stops a pair. With it on, the pair's colliders are
            // looked up by address only, so the test reads nothing from the colliders themselves.
            if (!m_Settings.changeStopsCallbacks)
                return false;
            const auto& gone = m_ForgottenWhileSending;
            return std::find(gone.begin(), gone.end(), a) != gone.end() ||
                   std::find(gone.begin(), gone.end(), b) != gone.end();
        };
        auto send = [&](const MessageIdentifier& trigger, const MessageIdentifier& collision) {
            if (stopped())
                return;
            // A trigger message carries just the other collider, so no contact geometry is
            // gathered for it.
            if (pair.trigger) {
                MessageData toA = MessageData::FromPointer(b, Collider2D::kClassID);
                MessageData toB = MessageData::FromPointer(a, Collider2D::kClassID);
                Send(a, trigger, toA, stopped);
                Send(b, trigger, toB, stopped);
                return;
            }
            if (!haveGeometries) {
                CollectPairGeometries(*m_Impl->world, geometries);
                haveGeometries = true;
            }
            // The records live on this stack frame and the messages point at them, so a receiver
            // must not keep the pointer after its callback returns.
            Collision2DRecord ra = RecordFor(a, b, entry.first, pair, geometries);
            Collision2DRecord rb = RecordFor(b, a, entry.first, pair, geometries);
            MessageData toA = MessageData::FromPointer(&ra, kMessageParamCollision2D);
            MessageData toB = MessageData::FromPointer(&rb, kMessageParamCollision2D);
            Send(a, collision, toA, stopped);
            Send(b, collision, toB, stopped);
        };
        if (messages.enter)
            send(kOnTriggerEnter2D, kOnCollisionEnter2D);
        if (messages.stay)
            send(kOnTriggerStay2D, kOnCollisionStay2D);
        if (messages.exit)
            send(kOnTriggerExit2D, kOnCollisionExit2D);
    }
    m_Sending = false;
    m_ForgottenWhileSending.clear();
}

// Queries.

namespace {

// Gathers at most one hit per collider along a segment, in the order Box2D finds them; Linecast
// sorts them afterwards. Returning -1 tells Box2D to ignore the fixture, and 1 to go on without
// shortening the ray, so farther colliders are found too.
class Raycast2DQuery final : public b2RayCastCallback {
public:
    std::uint32_t mask = 0;
    float minDepth = 0, maxDepth = 0;
    b2Vec2 start;
    bool hitTriggers = true;
    std::vector<RaycastHit2D>* hits = nullptr;
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (fixture->IsSensor() && !hitTriggers)
            return -1.0f;
        Collider2D* c = ColliderOf(fixture);
        if (c == nullptr || !LayerMatches(*c, mask))
            return -1.0f;
        float depth = c->GetDepth();
        // Written as a negated range test so that a NaN depth is rejected.
        if (!(depth >= minDepth && depth <= maxDepth))
            return -1.0f;
        float distance = fraction > 0 ? (point - start).Length() : 0.0f;
        // A collider with several shapes is reported once per shape. An existing entry is only
        // replaced by a hit nearer to the start, so the result does not depend on the order of the
        // reports.
        for (RaycastHit2D& h : *hits) {
            if (h.collider != c)
                continue;
            if (fraction < h.fraction) {
                h.point = h.centroid = Vector2f(point.x, point.y);
                h.normal = Vector2f(normal.x, normal.y);
                h.distance = distance;
                h.fraction = fraction;
            }
            return 1.0f;
        }
        RaycastHit2D h;
        h.point = h.centroid = Vector2f(point.x, point.y);
        h.normal = Vector2f(normal.x, normal.y);
        h.distance = distance;
        h.fraction = fraction;
        h.collider = c;
        hits->push_back(h);
        return 1.0f;
    }
};

// Finds the colliders under a point in one of two modes: with a list in out it collects each of
// them, without one it keeps only the lowest. It always returns true, because the tree reports
// candidates in no useful order and stopping early could miss a better one.
class OverlapPointQuery2D final : public b2QueryCallback {
public:
    b2Vec2 point;
    std::uint32_t mask = 0;
    float minDepth = 0, maxDepth = 0;
    bool hitTriggers = true;
    std::vector<Collider2D*>* out = nullptr;
    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture->IsSensor() && !hitTriggers)
            return true;
        // The shape test first: it is the cheap one, and most candidates fail it.
        if (!fixture->TestPoint(point))
            return true;
        Collider2D* c = ColliderOf(fixture);
        if (c == nullptr || !LayerMatches(*c, mask))
            return true;
        const float depth = c->GetDepth();
        if (!(depth >= minDepth && depth <= maxDepth))
            return true;
        if (out != nullptr) {
            // Several shapes of one collider can contain the point, but the collider is listed
            // once.
            if (std::find(out->begin(), out->end(), c) == out->end())
                out->push_back(c);
        } else if (best == nullptr || depth < bestDepth) {
            // The first found keeps a tie, as the stable sort of the full list would.
            best = c;
            bestDepth = depth;
        }
        return true;
    }
    // Without a list: only the collider of the lowest depth is kept.
    Collider2D* best = nullptr;
    float bestDepth = 0.0f;
};

} // namespace

int Physics2DManager::OverlapPointAll(const Vector2f& point, std::uint32_t mask, float minDepth,
                                      float maxDepth, std::vector<Collider2D*>& colliders) {
    colliders.clear();
    NormalizeDepths(minDepth, maxDepth);
    OverlapPointQuery2D q;
    q.point = b2Vec2(point.x, point.y);
    q.mask = mask;
    q.minDepth = minDepth;
    q.maxDepth = maxDepth;
    q.hitTriggers = m_Settings.raycastsHitTriggers;
    q.out = &colliders;
    b2AABB box;
    // A box of zero size is enough to find candidates; the shape test in ReportFixture gives the
    // exact answer.
    box.lowerBound = box.upperBound = q.point;
    m_Impl->world->QueryAABB(&q, box);
    // Lowest depth first; colliders at equal depth stay in the order the query found them.
    std::stable_sort(colliders.begin(), colliders.end(),
                     [](Collider2D* a, Collider2D* b) { return a->GetDepth() < b->GetDepth(); });
    return int(colliders.size());
}

// Gives the collider OverlapPointAll would list first, without building or sorting a list. Leaving
// q.out null selects that mode, and null is returned when nothing matches.
Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, std::uint32_t mask,
                                           float minDepth, float maxDepth) {
    NormalizeDepths(minDepth, maxDepth);
    OverlapPointQuery2D q;
    q.point = b2Vec2(point.x, point.y);
    q.mask = mask;
    q.minDepth = minDepth;
    q.maxDepth = maxDepth;
    q.hitTriggers = m_Settings.raycastsHitTriggers;
    b2AABB box;
    box.lowerBound = box.upperBound = q.point;
    m_Impl->world->QueryAABB(&q, box);
    return q.best;
}

// Reports the colliders met between start and end, nearest first. Box2D's ray cast does not report
// circles and polygons that already contain the start, so those are found by a point query when
// the setting allows it, and are entered before the cast adds its own hits.
int Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, std::uint32_t mask,
                               float minDepth, float maxDepth, std::vector<RaycastHit2D>& hits) {
    hits.clear();
    NormalizeDepths(minDepth, maxDepth);
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float length2 = dx * dx + dy * dy;
    constexpr float kTiny = 1.4210855e-14f; // 2^-46
    if (m_Settings.raycastsStartInColliders) {
        std::vector<Collider2D*> inside;
        OverlapPointAll(start, mask, minDepth, maxDepth, inside);
        Vector2f normal(0, 0);
        // A start-inside hit has no surface normal, so it gets the reverse of the direction: from
        // (0, 0) to (3, 4) that is (-0.6, -0.8). A segment too short to have a direction leaves it
        // at zero.
        if (length2 > kTiny) {
            float l = std::sqrt(length2);
            normal = Vector2f(-dx / l, -dy / l);
        }
        for (Collider2D* c : inside) {
            RaycastHit2D h;
            // The hit lies at the start itself; distance and fraction keep the defaults of
            // RaycastHit2D.
            h.point = h.centroid = start;
            h.normal = normal;
            h.collider = c;
            hits.push_back(h);
        }
    }
    // Box2D requires a ray of non-zero length. At or below about 1.2e-7 units the cast is skipped,
    // and only the point query can contribute.
    if (length2 > kTiny) {
        Raycast2DQuery q;
        q.mask = mask;
        q.minDepth = minDepth;
        q.maxDepth = maxDepth;
        q.start = b2Vec2(start.x, start.y);
        q.hitTriggers = m_Settings.raycastsHitTriggers;
        q.hits = &hits;
        m_Impl->world->RayCast(&q, q.start, b2Vec2(end.x, end.y));
    }
    // The sort is stable, so hits of equal fraction stay as they were entered, and start-inside
    // colliders keep their depth order among themselves.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction < b.fraction;
    });
    return int(hits.size());
}

// Normalizes the direction, works out an end point and leaves the search to Linecast. A direction
// that is zero or not finite collapses the ray to its origin, where only colliders containing that
// point can be hit.
int Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                                 std::uint32_t mask, float minDepth, float maxDepth,
                                 std::vector<RaycastHit2D>& hits) {
    Vector2f d = direction;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0 && std::isfinite(length))
        d = Vector2f(d.x / length, d.y / length);
    else
        d = Vector2f(0, 0);
    const bool endless = std::isinf(distance) && distance > 0;
    // An infinite distance has to become a finite one first: infinity times a zero direction
    // component would be NaN.
    float reach = endless ? 100000.0f : distance;
    Vector2f end(origin.x + d.x * reach, origin.y + d.y * reach);
    if (!std::isfinite(end.x - origin.x) || !std::isfinite(end.y - origin.y))
        end = Vector2f(origin.x + d.x * 100000.0f, origin.y + d.y * 100000.0f);
    int n = Linecast(origin, end, mask, minDepth, maxDepth, hits);
    // For an endless ray a share of the length has no meaning to the caller, so the fraction is
    // scaled back to units: a hit 250 units away has fraction 0.0025 on the segment and is
    // reported as 250.
    if (endless)
        for (RaycastHit2D& h : hits)
            h.fraction *= 100000.0f;
    return n;
}

// Fills a caller's array of count entries. The full sorted list is built first, so when there are
// more hits than room the nearest are the ones kept. The return value is the number copied, not
// the number found.
int Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance,
                              std::uint32_t mask, float minDepth, float maxDepth,
                              RaycastHit2D* hits, int count) {
    if (count <= 0 || hits == nullptr)
        return 0;
    std::vector<RaycastHit2D> all;
    const int found = RaycastAll(origin, direction, distance, mask, minDepth, maxDepth, all);
    const int n = std::min(count, found);
    std::copy(all.begin(), all.begin() + n, hits);
    return n;
}

// Follows a ray through 3D space in which each collider lies flat at its own z depth. Linecast on
// the ray's shadow in the xy plane gives the candidates, limited to the depths the ray covers.
// Each is then tested at the exact point where the ray crosses its depth.
int Physics2DManager::GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction,
                                            float distance, std::uint32_t mask,
                                            std::vector<RaycastHit2D>& hits) {
    hits.clear();
    Vector3f d = direction;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (!(length > 0) || !std::isfinite(length))
        return 0;
    d = Vector3f(d.x / length, d.y / length, d.z / length);
    // Turns a distance along the ray into a fraction. For an endless ray it stays 1, so the
    // fraction equals the distance; a distance of zero gives 0 instead of dividing by it.
    float factor = 1.0f;
    if (std::isinf(distance) && distance > 0)
        distance = 100000.0f;
    else
        factor = distance != 0 ? 1.0f / distance : 0.0f;
    float endZ = origin.z + distance * d.z;
    // A ray that stays at one depth crosses no collider plane.
    if (std::fabs(origin.z - endZ) < 1e-6f)
        return 0;
    std::vector<RaycastHit2D> candidates;
    // The depths go in as start and end of travel; for a ray moving towards lower z, Linecast puts
    // them in ascending order itself.
    Linecast(Vector2f(origin.x, origin.y),
             Vector2f(origin.x + distance * d.x, origin.y + distance * d.y), mask, origin.z, endZ,
             candidates);
    // Nearest plane along the ray first: the ray's own direction of travel in z decides, so a
    // ray starting at any depth meets its colliders in the order it reaches them.
    const bool forward = d.z > 0.0f;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const RaycastHit2D& a, const RaycastHit2D& b) {
                         return forward ? a.collider->GetDepth() < b.collider->GetDepth()
                                        : a.collider->GetDepth() > b.collider->GetDepth();
                     });
    for (const RaycastHit2D& c : candidates) {
        float depth = c.collider->GetDepth();
        if (std::fabs(d.z) < 1e-12f)
            continue;
        // Distance along the unit direction to the collider's plane. From the origin along (0.6,
        // 0, 0.8), a collider at depth 4 is reached after 5 units at the point (3, 0); with a
        // requested distance of 10 its fraction is 0.5.
        float enter = (depth - origin.z) / d.z;
        // Planes at or behind the origin do not count, so a collider at exactly the ray's starting
        // depth is left out.
        if (!(enter > 0))
            continue;
        Vector2f p(origin.x + enter * d.x, origin.y + enter * d.y);
        // The shadow may cross a collider somewhere other than where the ray meets its plane, so
        // the crossing point itself must lie inside.
        if (!c.collider->OverlapPoint(p))
            continue;
        // The normal stays the one the segment query found; the distance is the world distance
        // along the ray and the fraction its share of the requested distance.
        RaycastHit2D h = c;
        h.point = h.centroid = p;
        h.distance = enter;
        h.fraction = enter * factor;
        hits.push_back(h);
    }
    return int(hits.size());
}
