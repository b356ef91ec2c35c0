#pragma once
// KXPScreenScene: the game field of a game screen, built from a KXModelScreenScene.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "runtime/field/KXPDebugDrawSettings.h"
#include "runtime/field/KXPPhysicsHost.h"
#include "runtime/screens/KXPScreen.h"

class b2World;
namespace cc {
class CCArray;
class CCScene;
class CCSprite;
}  // namespace cc

class GLESDebugDraw;
struct KXCheckpointRecord;
class KXModelAssetPowerup;
class KXModelLevelSection;
class KXModelLinker;
class KXModelObject;
class KXModelObjectAssetPowerup;
class KXModelScreenScene;
class KXPGameFieldCamera;
class KXPInputController;
class KXPObject;
class KXPObjectAsset;
class KXPObjectBackgroundLayer;
class KXPPhysicsWorld;
class KXPScreenUi;

// One level section being created, a block of its child models at a time.
struct KXSectionQueueEntry {
  cc::CCPoint offset;                      // points: the gameplay direction times the distance the section was added at
  int cursor = 0;                          // the next child model to create
  KXModelLevelSection* section = nullptr;  // retained
  cc::CCArray* created = nullptr;          // retained: the objects made so far, where linkers find their ends
};

// An object to make again at a teleport's destination in the next frame.
struct KXTeleportRecord {
  KXPObject* object = nullptr;        // retained
  cc::CCNode* destination = nullptr;  // retained
  float linearDamping = 0.0f;
  cc::CCPoint linearVelocity;  // metres per second
};

// The screen of a game scene: it owns the level's physics world (with its contact listener and debug
// draw), the camera node that carries every game object, the level's input controller, a white flash
// layer, the streaming of level sections with the object-creation queue, and at most one overlay UI
// screen (the HUD, the pause menu, the game-over screen) at z kOverlayZ.
//
// The frame: the screen's update, a pending restart, then (unless paused or over) the camera follows
// the characters, the world makes exactly one step of 1/60 s (times the gameplay time scale) whatever
// the frame's length, the fixed step updates the camera's objects, removes those behind the view,
// changes the game speed, scores the distance, streams the next section in and scrolls the
// backgrounds; then the flash, the shake, teleports, one block of the creation queue and the game-over
// countdown.
//
// Physics: the field is the physics host of its objects. Structural changes of the world (bodies,
// fixtures, joints, transforms) are made outside Step; asked for during a step (a contact callback)
// they wait until it has ended, and so do a level start or restart, a screen jump and the end of the
// game asked for there. The field destroys its objects' bodies before it deletes its world.
//
// Keys: the field takes the back key and the device key codes from the input controller's forwarding
// to the running screen; it registers no keypad delegate of its own, so each key reaches it once.
//
// Kinds built later plug in without changing the field: objects come from the asset-object factory
// (null for a kind not built yet), characters through the input controller's character interface,
// mirrors through KXPMirrorCapture, the temporary power-ups of power-up buttons through
// setTemporaryPowerupMaker.
class KXPScreenScene : public KXPScreen, public KXPPhysicsHost {
 public:
  static constexpr int kOverlayZ = 10000;
  static constexpr int kMaxChildrenPerCreationStep = 20;
  static constexpr float kPhysicsStep = 1.0f / 60.0f;  // seconds
  static constexpr int kVelocityIterations = 6;
  static constexpr int kPositionIterations = 6;
  static constexpr float kStartLead = 1400.0f;              // points travelled at a level start
  static constexpr float kSpeedDecrementAfterDeath = 0.1f;  // game speed per fixed step
  static constexpr float kShakeAmplitude = 70.0f;           // points
  static constexpr float kMagnetRadius = 400.0f;            // points
  // The general settings' "platformSpecificValues" entry that turns the physics debug draw on.
  static constexpr const char* kPhysicsDebugDrawKey = "Physics Debug Draw";

  // Makes the object of a power-up that a power-up button applies (applyPowerup), for a model placed
  // nowhere that links the power-up asset. Autoreleased; null when the kind makes none.
  using TemporaryPowerupMaker = std::function<KXPObjectAsset*(KXModelObjectAssetPowerup* model)>;
  // The power-up kind installs its maker; an empty maker (the default) makes nothing.
  static void setTemporaryPowerupMaker(TemporaryPowerupMaker maker);

  // A built field, autoreleased; null when it cannot be built.
  static KXPScreenScene* create();
  // A scene holding a new field of the navigator's scene as its child with tag 0; null when the field
  // cannot be built.
  static cc::CCScene* scene();

  KXPScreenScene();
  // Bodies before the world; the input controller goes (purged when it is the shared one).
  ~KXPScreenScene() override;

  // Builds the field of the navigator's scene name: the world with the gameplay gravity, the camera,
  // the flash layer, the input controller, the level sections and backgrounds, the pause and restart
  // buttons and the overlay of the navigator's current UI entry.
  bool init() override;
  // The game-field model of the key (KXModelScreenScene::sceneForKey).
  KXModelScreen* screenModelForKey(const std::string& key) override;
  KXModelScreenScene* sceneModel() const;
  // The screen's enter, then the level starts.
  void onEnter() override;

  // ---- accessors
  KXPGameFieldCamera* gameFieldCamera() const { return m_camera; }
  b2World* world() const { return physicsWorld(); }
  KXPPhysicsWorld* physics() const { return m_physics.get(); }
  KXPInputController* inputController() const { return m_inputController; }
  cc::CCSprite* flashLayer() const { return m_flashLayer; }
  const std::vector<KXPObjectBackgroundLayer*>& backgroundLayers() const { return m_backgroundLayers; }
  // The field's sections (KXModelLevelSection), in registration order; retained by the field.
  const cc::CCArray* levelSections() const { return m_levelSections; }
  float nextSectionStart() const { return m_nextSectionStart; }  // points
  float travelled() const { return m_travelled; }                // points
  float speedDecrement() const { return m_speedDecrement; }
  float gameOverCountdown() const { return m_gameOverCountdown; }  // seconds
  float flashTime() const { return m_flashTime; }                  // seconds
  float shakeTime() const { return m_shakeTime; }                  // seconds
  bool isMagnetActive() const { return m_magnetActive; }
  void setMagnetActive(bool active) { m_magnetActive = active; }
  bool isRestartRequested() const { return m_restartRequested; }
  // Whether the physics debug draw is drawn over the field (the general settings ask for it).
  bool drawsPhysics() const { return m_drawPhysics; }
  void setDrawsPhysics(bool draw) { m_drawPhysics = draw; }
  GLESDebugDraw* debugDraw() const { return m_debugDraw.get(); }

  // ---- physics host
  b2World* physicsWorld() const override;
  cc::CCNode* objectLayer() const override;
  void requestPhysicsChange(cc::CCObject* requester, std::function<void()> change) override;

  // ---- level (KXPScreenScene.cpp)
  // The run starts from the beginning (or the world's checkpoint): the camera's objects go, the start
  // sections are created, the scores go back to their snapshots, one frame step runs, missing
  // characters come and progress is saved.
  virtual void startLevel();
  // The run starts again keeping nothing of this world (checkpoint, switches, scores of the attempt);
  // with backToSceneUi the overlay goes back to the scene's own UI screen.
  virtual void restartLevel(bool backToSceneUi);
  // The target of "kRestartButton" buttons on the field itself: a new attempt, without saving.
  void restartButtonPressed(cc::CCObject* sender);
  // The next frame restarts the level.
  void requestRestart() { m_restartRequested = true; }
  // Over: a character with lives left loses one and the level restarts instead while any remain;
  // otherwise the objects pause, power-ups expire, progress is saved and the overlay's buttons are
  // disabled. Not over: the level starts again and the ad step runs. Nothing when already over and
  // asked to be over.
  virtual void setGameOver(bool over);
  bool isGameOver() const { return m_gameOver; }
  // A checkpoint power-up at the position (points) of the section: the world's checkpoint, with the
  // camera offset that brings the view back there, and the scores' snapshots; progress is saved.
  void setCheckpoint(const cc::CCPoint& position, int sectionId);
  // The nearest checkpoint power-up ahead becomes active: one already on the field, else one made from
  // the sections searched ahead.
  void activateNextCheckpoint();
  // When the input controller has no character: the characters of the init sections of the section's
  // field are made.
  void spawnMissingCharacters(int sectionId);
  void createBackgroundLayers();

  // ---- services for power-ups and screen jumps (KXPScreenScene.cpp)
  // A power-up of the asset, taken at once by the first character, at the characters' centre.
  void applyPowerup(KXModelAssetPowerup* powerup, bool aboveCharacter) override;
  // Every power-up under the node dies.
  void expireAllPowerups(cc::CCNode* node);
  // Every woken, visible enemy unit that dies on collision dies.
  void killAllEnemies();
  // The first taken power-up on the camera of that type other than except, or null.
  KXPObjectAsset* activePowerupOfKind(const std::string& powerupType, const KXPObject* except);

  // ---- frame (KXPScreenSceneFrame.cpp)
  // The frame step (dt in seconds); also run once with 0 by the level start.
  void update(float dt) override;
  // The fixed step after the world's step, always with 1/60.
  virtual void fixedUpdate(float dt);
  // A white flash fading over the duration (seconds); 0 ends it at once.
  void flash(float duration);
  // A shake of the field for the duration (seconds); 0 puts the field back in place at once.
  void shake(float duration);
  // The field draws, then the mirrors capture it, then the physics debug draw goes over it.
  void visit() override;

  // ---- level sections and the creation queue (KXPScreenSceneStreaming.cpp)
  // A section that qualifies at the distance, picked at random (its cooldown starts), or null.
  KXModelLevelSection* levelSectionAtDistance(float distance);
  // Indexes into levelSections of the sections qualifying at the distance.
  std::vector<int> sectionsAtDistance(float distance, bool respectCooldown) const;
  void countDownSectionCooldowns();
  // Queues the section at the distance; answers its width (0 for null).
  float addLevelSection(KXModelLevelSection* section, float distance);
  // The distance (points) the section was last added at; 0 when it never was.
  float sectionStartDistance(const KXModelLevelSection* section) const;
  // The first section queued at nextSectionStart and created completely.
  void startObjectCreationQueue();
  // One block of at most 20 child models of the front section; true when the queue was empty or a
  // section was finished (its linkers built). Not allowed during a physics step (it answers false).
  bool updateObjectCreationQueue();
  std::size_t creationQueueLength() const { return m_creationQueue.size(); }
  // An object of a section's model at its position plus the offset, on the camera with its body; null
  // when the factory makes none or (with checkSelectedSection) it is a character of another section.
  KXPObject* createQueuedObject(KXModelObject* model, int sectionId, const cc::CCPoint& offset,
                                bool checkSelectedSection);
  // An object of the model on the camera; with a destination, in the destination's place.
  KXPObject* createObjectForModel(KXModelObject* model, cc::CCNode* destination);
  // An object a spawner made, placed where the spawner is (z 1000 without one).
  void addSpawnedObject(KXPObject* object, cc::CCNode* spawner);
  // Marks the object removed when it lies wholly behind or beside the view.
  void removeObjectsBehind(KXPObject* object);
  // The object is made again at the destination in the next frame, with its body's damping and
  // velocity.
  void queueTeleport(KXPObject* object, cc::CCNode* destination);
  std::size_t teleportQueueLength() const { return m_teleportQueue.size(); }
  // The camera's teleports (kind exactly 0x100) whose "Group ID" equals the group.
  std::vector<KXPObject*> teleportsOfGroup(float group) const;
  void removeMirror(KXPObject* object);
  const std::vector<KXPObject*>& mirrors() const { return m_mirrors; }

  // ---- pause, overlays and screen flow (KXPScreenSceneOverlays.cpp)
  bool isPaused() const { return m_paused; }
  // Nothing when unchanged; resuming runs the ad step.
  void setPaused(bool paused);
  // Every animation playback under the node pauses or resumes its images.
  static void setObjectsPaused(cc::CCNode* node, bool paused);
  // The target of "kPauseButton" buttons: follows the UI link named after the sender's model ("Pause"
  // without one) and pauses. Nothing while paused or over.
  void pauseGame(cc::CCObject* sender);
  // The same, answering whether the link was followed.
  bool followPauseLink(cc::CCObject* sender);
  // The overlay on show above the field, or null.
  KXPScreenUi* overlay() const { return m_overlay; }
  // Replaces the overlay by a new one of the navigator's current UI entry.
  void rebuildOverlayUi();
  // Back to the scene's own UI screen, resuming; nothing when the scene has none.
  void backToSceneUi();
  // One UI entry back, with a new overlay; false at the bottom of the stack.
  bool backOverlay(cc::CCObject* sender);
  // A child screen closed itself: the field resumes and shows its objects again.
  virtual void childScreenClosed();
  // The field's buttons follow the scene link named after them, from the scene node.
  void buttonAction(KXModelObjectButton* model) override;
  // To the UI screen the scene node's link of that name leads to (pausing or resuming as asked), else
  // to the game screen its scene link leads to (restarting it when asked).
  void jumpToScreen(const std::string& name, bool pause, bool restart, bool saveSnapshot);
  // The score is reported and the "End" link of the current UI node is followed.
  void endGame();

  // ---- keys, touches and highlight
  void keyBackClicked() override;
  // The overlay first; then 19 up, 20 down, 21 left, 22 right and 23, 96, 99, 100 jump start actions
  // of the field's input controller (and end them on key-up).
  void onKeyDown(int keyCode) override;
  void onKeyUp(int keyCode) override;
  void moveHilight(int code) override;
  void pressHilightButton() override;
  // The overlay's banner rule when there is one, else the field's.
  bool bannerWillShow() const override;
  // Also to the child with tag 77 when it is a layer.
  void setTouchEnabled(bool enabled) override;

 protected:
  KXPScreenUi* m_overlay = nullptr;  // a child of the field, which retains it

 private:
  // The rectangle around the view beyond whose back and side edges objects are removed: corners in
  // camera space, in the order front-bottom, back-bottom, back-top, front-top (at angle 0).
  struct DeletionArea {
    cc::CCPoint corners[4];
    // Per tested edge, the direction of the probe laid through each object: one step's worth for all.
    cc::CCPoint probes[3];
    float angle = 0.0f;  // radians
    bool sides = true;
    bool back = true;
  };

  // ---- set-up and level (KXPScreenScene.cpp)
  // Every object of the camera but the background layers leaves with its body; the queues empty.
  void clearCameraObjects();
  // The creation and teleport queues and the mirrors let go of what they hold.
  void dropQueuedWork();
  void restoreCheckpoint(const KXCheckpointRecord& checkpoint);
  void refillPowerupsAtStart();
  // The creation queue runs until every queued section is complete; the line before each block.
  void completeCreationQueue(const char* logLine);
  // Inside a physics step the call is kept and made after it; answers whether it was kept.
  bool deferPastStep(std::function<void()> call);
  // The world is inside Step (a contact callback is running).
  bool isStepping() const;
  // The objects pause, power-ups expire, progress is saved, the switches clear and the overlay's
  // buttons are disabled.
  void enterGameOver();
  // A character with lives left loses one; true when lives remain and the level is to restart.
  bool spendLife();
  KXModelObjectAssetPowerup* temporaryPowerupModel(KXModelAssetPowerup* powerup);
  KXModelLevelSection* sectionWithId(int id) const;

  // ---- frame (KXPScreenSceneFrame.cpp)
  void runGameOverCountdown(float dt);
  void serveTeleports();
  void updateFlash(float dt);
  void updateShake(float dt);
  void scoreDistance(float distance);
  void streamSections();
  void applyMagnet();
  void changeGameSpeed();

  // ---- streaming (KXPScreenSceneStreaming.cpp)
  DeletionArea deletionArea() const;
  void removeIfBehind(KXPObject* object, const DeletionArea& area);
  // The section's linkers, between the objects the entry made.
  void buildLinkers(KXSectionQueueEntry& entry);
  void createChild(KXSectionQueueEntry& entry, KXModelObject* model);
  void dropEntry(KXSectionQueueEntry& entry);
  // Every asset object in the node's subtree loses its body.
  static void destroyBodies(cc::CCNode* node);
  // One line per linker and field.
  void reportLinker(const KXModelLinker& linker, const char* what);

  // ---- pause (KXPScreenSceneOverlays.cpp)
  // Pausing stops the field's objects; resuming runs the ad step first.
  void pauseObjects(bool paused);

  KXPGameFieldCamera* m_camera = nullptr;  // a child of the field
  std::unique_ptr<KXPPhysicsWorld> m_physics;
  std::unique_ptr<GLESDebugDraw> m_debugDraw;
  KXPDebugDrawSettings m_debugDrawSettings;
  bool m_drawPhysics = false;
  std::vector<KXPObjectBackgroundLayer*> m_backgroundLayers;  // each retained
  KXPInputController* m_inputController = nullptr;            // owned
  cc::CCArray* m_levelSections = nullptr;                     // retained
  std::map<unsigned int, float> m_sectionStarts;              // by section id: points
  cc::CCSprite* m_flashLayer = nullptr;                       // a child of the field
  float m_nextSectionStart = 0.0f;                            // points
  float m_travelled = 0.0f;                                   // points
  bool m_paused = false;
  bool m_gameOver = false;
  bool m_magnetActive = false;
  bool m_restartRequested = false;
  float m_speedDecrement = 0.0f;
  float m_gameOverCountdown = 0.0f;  // seconds
  float m_shakeTime = 0.0f;          // seconds
  float m_flashTime = 0.0f;          // seconds
  float m_flashDuration = 0.0f;      // seconds
  std::vector<KXTeleportRecord> m_teleportQueue;
  std::deque<KXSectionQueueEntry> m_creationQueue;
  unsigned long long m_levelRun = 0;    // counts the level starts' clearing of the camera
  std::vector<KXPObject*> m_mirrors;    // each retained, so a mirror that dies elsewhere never dangles here
  std::set<std::string> m_seenUiNames;  // overlays shown while the field was running
  std::map<const KXModelAssetPowerup*, KXModelObjectAssetPowerup*> m_temporaryPowerups;  // models registered
  std::vector<KXPObject*> m_removed;  // the fixed step's removals; kept to spare an allocation a step
  // Faults reported once per field.
  std::set<unsigned int> m_reportedSections;
  std::set<unsigned int> m_reportedLinkers;
  bool m_reportedTeleport = false;
  bool m_reportedCheckpoint = false;
};
