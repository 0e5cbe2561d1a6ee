/*
 * Holds the project-wide 2D physics asset and copies its values into the running manager. Loaded
 * data passes through Transfer, CheckConsistency brings numbers into range, and AwakeFromLoad
 * pushes the result out in two halves, ApplyToWorld and then ApplyTuning. Both halves do nothing
 * while no manager exists, so the asset can be created or loaded without a world. The manager
 * works on its own copy, so a changed field here has no effect until one of the two is called.
 */
#include "Physics2D/Physics2DSettings.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Physics2D/Physics2D.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>

namespace {

// The test is written so that NaN fails it: every comparison with NaN is false, which selects
// 0.0001. With high at 1, an input of 5 gives 1, -3 gives 0.0001 and 0.25 stays.
float ClampTuning(float value, float high) {
    // A NaN takes the lower bound.
    return value >= 0.0001f ? std::min(value, high) : 0.0001f;
}

} // namespace

// The matrix has one 32-bit word per layer, and bit b of word a set means that layers a and b
// collide. All ones therefore lets every pair collide.
Physics2DSettings::Physics2DSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_LayerCollisionMatrix(32, 0xFFFFFFFFu) {}

// The base record has to exist before a class can name it as parent, and the lookup keeps it from
// being registered a second time.
void Physics2DSettings::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "Physics2DSettings",
                    sizeof(Physics2DSettings), &ProduceObject<Physics2DSettings>, false);
}

// Only the tuning half is passed on here. Gravity, iteration counts, query switches and the matrix
// stay in the asset until ApplyToWorld runs.
void Physics2DSettings::Reset() {
    GlobalGameManager::Reset();
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_MinPenetrationForPenalty = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_RaycastsHitTriggers = true;
    m_RaycastsStartInColliders = true;
    m_ChangeStopsCallbacks = false;
    if (m_LayerCollisionMatrix.size() < 32)
        m_LayerCollisionMatrix.resize(32, 0xFFFFFFFFu);
    ApplyTuning();
}

void Physics2DSettings::CheckConsistency() {
    GlobalGameManager::CheckConsistency();
    m_VelocityIterations = std::max(m_VelocityIterations, 1);
    m_PositionIterations = std::max(m_PositionIterations, 1);
    for (float* value : {&m_VelocityThreshold, &m_MaxLinearCorrection, &m_MaxAngularCorrection,
                         &m_MaxTranslationSpeed, &m_MaxRotationSpeed, &m_BaumgarteScale,
                         &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep, &m_LinearSleepTolerance,
                         &m_AngularSleepTolerance})
        *value = ClampTuning(*value, 1000000.0f);
    m_MinPenetrationForPenalty = ClampTuning(m_MinPenetrationForPenalty, 1.0f);
    m_Gravity = FiniteOr(m_Gravity, Vector2f(0.0f, -9.81f));
}

// The order of these calls is the stored layout and the strings are the field names, so moving,
// adding or renaming one changes how existing data is read.
template <class TransferFunction> void Physics2DSettings::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    // Tells at compile time whether the transfer type has EndArrayTransfer. Only such types get
    // m_Gravity wrapped as a named Vector2f node; the others see just the two floats x and y, in
    // the same order.
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer("m_Gravity", "Vector2f", &m_Gravity, 0);
    transfer.Transfer(m_Gravity.x, "x");
    transfer.Transfer(m_Gravity.y, "y");
    if constexpr (kTree)
        transfer.EndTransfer();
    TransferObjectReference(transfer, m_DefaultMaterial, "PPtr<PhysicsMaterial2D>",
                            "m_DefaultMaterial", 0);
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_MinPenetrationForPenalty, "m_MinPenetrationForPenalty");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_RaycastsStartInColliders, "m_RaycastsStartInColliders");
    transfer.Transfer(m_ChangeStopsCallbacks, "m_ChangeStopsCallbacks");
    // Three bools precede the matrix, so the stream is padded here before the array begins.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
}

IMPLEMENT_OBJECT_SERIALIZE(Physics2DSettings)

bool Physics2DSettings::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        ONDRA_ERROR_FORMAT(
            "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", 31);
        return false;
    }
    // A cleared bit means ignored. If word 3 is 0xFFFFFFDF, bit 5 is clear and the pair (3, 5)
    // answers true. This reads the asset's matrix, which does not follow changes made through the
    // manager's IgnoreLayerCollision.
    const auto index = static_cast<std::size_t>(a);
    // Words missing from the data collide with everything.
    return index < m_LayerCollisionMatrix.size() &&
           ((m_LayerCollisionMatrix[index] >> b) & 1u) == 0;
}

void Physics2DSettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    GlobalGameManager::AwakeFromLoad(mode);
    ApplyToWorld();
    ApplyTuning();
}

void Physics2DSettings::ApplyTuning() {
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return;
    // Only the angular sleep tolerance needs converting, since Box2D reports angular velocity in
    // radians: the default of 2 degrees becomes about 0.0349.
    constexpr float kRadiansPerDegree = 0.017453292f;
    manager->SetVelocityThreshold(m_VelocityThreshold);
    manager->SetTuning(m_MinPenetrationForPenalty, m_TimeToSleep, m_LinearSleepTolerance,
                       m_AngularSleepTolerance * kRadiansPerDegree);
    // m_MaxLinearCorrection, m_MaxAngularCorrection, m_MaxTranslationSpeed, m_MaxRotationSpeed,
    // m_BaumgarteScale and m_BaumgarteTimeOfImpactScale have no run-time form in the packaged
    // Box2D (b2_maxLinearCorrection, b2_maxAngularCorrection, b2_maxTranslation, b2_maxRotation,
    // b2_baumgarte and b2_toiBaumgarte are compiled in): they stay in the asset only.
}

void Physics2DSettings::ApplyToWorld() {
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return;
    Physics2DSettingsValues& values = manager->Settings();
    values.defaultMaterial = m_DefaultMaterial;
    // Clamped again because this can run on values that CheckConsistency has not seen.
    values.velocityIterations = std::max(m_VelocityIterations, 1);
    values.positionIterations = std::max(m_PositionIterations, 1);
    values.raycastsHitTriggers = m_RaycastsHitTriggers;
    values.raycastsStartInColliders = m_RaycastsStartInColliders;
    values.changeStopsCallbacks = m_ChangeStopsCallbacks;
    // Filling first gives rows the asset lacks the value that collides with everything; words past
    // the 32nd are dropped. Rows changed at run time are overwritten too.
    values.layerCollisionMatrix.fill(0xFFFFFFFFu);
    std::copy_n(m_LayerCollisionMatrix.begin(),
                std::min<std::size_t>(m_LayerCollisionMatrix.size(), 32),
                values.layerCollisionMatrix.begin());
    manager->SetGravity(m_Gravity);
    // A sleeping body is not integrated, so it would hang in place under a new gravity until
    // something woke it. Zero gravity moves nothing and wakes nobody.
    if (m_Gravity.x != 0.0f || m_Gravity.y != 0.0f)
        manager->WakeBodiesFeelingGravity();
}
