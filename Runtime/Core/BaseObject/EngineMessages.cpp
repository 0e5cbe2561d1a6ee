#include "Core/BaseObject/EngineMessages.h"

// All declarations live in this one file, so that linking any of them keeps them all.
namespace EngineMessages {

MessageIdentifier kOnTriggerEnter("OnTriggerEnter", 1, 56);
MessageIdentifier kOnTriggerExit("OnTriggerExit", 1, 56);
MessageIdentifier kOnTriggerStay("OnTriggerStay", 1, 56);
MessageIdentifier kOnCollisionEnter("OnCollisionEnter", 1, 100004);
MessageIdentifier kOnCollisionExit("OnCollisionExit", 1, 100004);
MessageIdentifier kOnCollisionStay("OnCollisionStay", 1, 100004);
MessageIdentifier kOnCollisionEnter2D("OnCollisionEnter2D", 1, 100007);
MessageIdentifier kOnCollisionExit2D("OnCollisionExit2D", 1, 100007);
MessageIdentifier kOnCollisionStay2D("OnCollisionStay2D", 1, 100007);
MessageIdentifier kOnTriggerEnter2D("OnTriggerEnter2D", 1, 53);
MessageIdentifier kOnTriggerExit2D("OnTriggerExit2D", 1, 53);
MessageIdentifier kOnTriggerStay2D("OnTriggerStay2D", 1, 53);
MessageIdentifier kOnJointBreak("OnJointBreak", 1, 100002);
MessageIdentifier kOnTransformChanged("OnTransformChanged", 0, 100000);
MessageIdentifier kOnBeforeTransformParentChanged("OnBeforeTransformParentChanged", 1, 0);
MessageIdentifier kOnTransformParentChanged("OnTransformParentChanged", 1, 0);
MessageIdentifier kOnTransformChildrenChanged("OnTransformChildrenChanged", 1, 0);
MessageIdentifier kOnParticleCollision("OnParticleCollision", 1, 1);
MessageIdentifier kOnDidModifyMeshValidity("OnDidModifyMeshValidity", 0, 0);
MessageIdentifier kOnDidModifyMeshDelete("OnDidModifyMeshDelete", 0, 43);
MessageIdentifier kOnDidModifyMeshBounds("OnDidModifyMeshBounds", 0, 0);
MessageIdentifier kOnDidModifyMesh("OnDidModifyMesh", 0, 0);
MessageIdentifier kOnLayersChanged("OnLayersChanged", 0, 0);
MessageIdentifier kOnDestroyedComponent("OnDestroyedComponent", 2, 0);
MessageIdentifier kOnDidAddComponent("OnDidAddComponent", 0, 2);
MessageIdentifier kOnBecameVisible("OnBecameVisible", 1, 0);
MessageIdentifier kOnBecameInvisible("OnBecameInvisible", 1, 0);
MessageIdentifier kOnWillRenderObject("OnWillRenderObject", 5, 0);
MessageIdentifier kOnPreCull("OnPreCull", 5, 0);
MessageIdentifier kOnPostRender("OnPostRender", 5, 0);
MessageIdentifier kOnPreRender("OnPreRender", 5, 0);
MessageIdentifier kOnControllerColliderHit("OnControllerColliderHit", 1, 100003);
MessageIdentifier kOnAnimatorMove("OnAnimatorMove", 5, 0);
MessageIdentifier kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", 0, 100006);
MessageIdentifier kOnAnimatorIK("OnAnimatorIK", 5, 100000);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", 0, 0);
MessageIdentifier kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", 0, 50);
MessageIdentifier kOnServerInitialized("OnServerInitialized", 1, 100000, "NetworkPlayer");
MessageIdentifier kOnPlayerConnected("OnPlayerConnected", 1, 100000, "NetworkPlayer");
MessageIdentifier kOnConnectedToServer("OnConnectedToServer", 1, 0);
MessageIdentifier kOnPlayerDisconnected("OnPlayerDisconnected", 1, 100000, "NetworkPlayer");
MessageIdentifier kOnDisconnectedFromServer("OnDisconnectedFromServer", 1, 100000,
                                            "NetworkDisconnection");
MessageIdentifier kOnFailedToConnect("OnFailedToConnect", 1, 100000, "NetworkConnectionError");
MessageIdentifier kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", 1, 100000,
                                                   "NetworkConnectionError");
MessageIdentifier kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", 1, 100000,
                                                  "NetworkDisconnection");
MessageIdentifier kOnMasterServerEvent("OnMasterServerEvent", 1, 100000, "MasterServerEvent");
MessageIdentifier kOnLevelWasLoaded("OnLevelWasLoaded", 1, 100000);
MessageIdentifier kOnApplicationPause("OnApplicationPause", 1, 100001);
MessageIdentifier kOnApplicationFocus("OnApplicationFocus", 1, 100001);
MessageIdentifier kOnApplicationQuit("OnApplicationQuit", 1, 0);
MessageIdentifier kOnTerrainChanged("OnTerrainChanged", 1, 100000, "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", 1, 100000);
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", 1, 100000);
MessageIdentifier kOnDidModifyAnimatorController("OnDidModifyAnimatorController", 0, 0);
MessageIdentifier kOnDidModifyMotion("OnDidModifyMotion", 0, 0);
MessageIdentifier kOnDidVelocityChange("OnDidVelocityChange", 4, 100005);
MessageIdentifier kOnDidModifyAvatar("OnDidModifyAvatar", 0, 0);
MessageIdentifier kOnRectTransformRemoved("OnRectTransformRemoved", 1, 0);
MessageIdentifier kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", 1, 0);
MessageIdentifier kOnCanvasGroupChanged("OnCanvasGroupChanged", 1, 0);
MessageIdentifier kOnCanvasHierarchyChanged("OnCanvasHierarchyChanged", 1, 0);

} // namespace EngineMessages
