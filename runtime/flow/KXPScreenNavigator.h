#pragma once
// KXPScreenNavigator: where the player is in the screen flow of the game document (the KXNodeScene,
// KXNodeUI and KXNodeUIStart nodes and their linked screens), and the engine scene built for it.

#include <string>
#include <vector>

namespace cc {
class CCScene;
}

class KXModelScreen;
class KXNode;
class KXPAttribute;
class KXPScreen;
class KXPScreenScene;

// The state is the key of the game screen (the scene; empty when a UI screen stands alone), a stack of
// UI screen keys with a current entry, the engine scene built for that state and the level section a
// lock button picked. Links are followed by name from the node of the scene or of the current UI entry;
// a link leads to the node owning the input it is connected to, and the navigator stores that node's
// screen key. A link that is missing, is an input, has no connection or leads to a node of the wrong
// kind changes nothing.
//
// The cached scene is not retained: the director owns it. The navigator marks it (its user object) so
// that it learns when the scene is destroyed and then forgets it; a scene built and never shown, or
// ended by the director without the navigator, is therefore never read after it died. Only the
// navigator may set the user object of a scene it built.
class KXPScreenNavigator {
 public:
  static constexpr const char* kStartScreenKey = "KXPScreenStart";

  // Builds the engine scenes; the screens install it. Both answer an autoreleased scene or null.
  class Host {
   public:
    virtual ~Host() = default;
    // A scene whose child with tag 0 is the game field of sceneName().
    virtual cc::CCScene* createGameScene() = 0;
    // A scene whose child with tag 0 is the loading screen of the current UI entry; startScreen when
    // that entry is the start screen.
    virtual cc::CCScene* createUiScene(bool startScreen) = 0;
  };

  // The last navigator constructed; the first call makes one.
  static KXPScreenNavigator* sharedInstance();

  // No scene, the start screen alone on the stack and current; becomes the shared instance.
  KXPScreenNavigator();
  ~KXPScreenNavigator();
  KXPScreenNavigator(const KXPScreenNavigator&) = delete;
  KXPScreenNavigator& operator=(const KXPScreenNavigator&) = delete;

  void setHost(Host* host) { m_host = host; }  // not owned

  // ---- queries
  // The world key of the score and checkpoint tables too ("" = the global record).
  const std::string& sceneName() const { return m_sceneName; }
  const std::vector<std::string>& uiStack() const { return m_uiStack; }
  // The current UI entry, or "" when there is none.
  std::string currentUiName() const;
  // The game field of the cached scene while a scene is set, else null. Between getScene and the
  // director's swap that is the new field, not the one still running.
  KXPScreenScene* currentScreenScene() const;
  // The screen on show: the field's overlay while a scene is set, else the cached UI screen of the
  // current entry; null when there is none.
  KXPScreen* currentScreen() const;
  int selectedLevelSectionId() const { return m_selectedLevelSectionId; }
  void setSelectedLevelSectionId(int id) { m_selectedLevelSectionId = id; }
  // The id of the next level section of the same game screen after the section with that id (sections
  // in registration order); 0 for id 0, an unknown id or the last section of its screen.
  int nextLevelSectionId(int id) const;

  // ---- links
  // The attribute named linkName of the current scene's node, or null.
  KXPAttribute* sceneNodeLink(const std::string& linkName) const;
  // The same for the node of the current UI entry (the start node for the start screen).
  KXPAttribute* uiNodeLink(const std::string& linkName) const;
  // The screen the link of the scene node (fromSceneNode) or of the current UI node leads to, or null.
  KXModelScreen* linkTargetScreen(const std::string& linkName, bool fromSceneNode) const;

  // ---- state changes: each answers whether it changed anything
  // The scene of that key, its node's "UI" screen as the only and current entry (none without one).
  void setScene(const std::string& key);
  // To the game screen the link leads to. saveSnapshot: the score records of the world left and the
  // global one keep their current values as snapshots; otherwise they go back to their snapshots.
  bool followSceneLink(const std::string& linkName, bool fromUiNode, bool saveSnapshot);
  // To the UI screen the link leads to, appended after the current entry (from the start screen it
  // replaces the whole stack). With a scene set the cached scene stays: its field swaps its overlay.
  bool followUILink(const std::string& linkName, bool fromSceneNode);
  // The entry before the current one becomes current; nothing is removed. False at the bottom.
  bool back();
  // The stack becomes the scene node's "UI" screen alone; false without one.
  bool resetToSceneUi();
  // To a scene and UI screen by key (a back-to button): 0 nothing changed, 1 a new scene must be
  // built and shown, 2 only the running field's overlay changes.
  int switchTo(const std::string& sceneKey, const std::string& uiKey, bool saveSnapshot);

  // ---- building
  // The cached scene, else a new one from the host: a game scene while a scene is set, else a UI scene
  // for the current entry (null when neither applies). Building resets the gameplay settings' override
  // depth, clears the switch states and updates the screen on show once with 0 seconds.
  cc::CCScene* getScene();

 private:
  class SceneMark;
  struct Target {
    const KXNode* node = nullptr;
    const KXModelScreen* screen = nullptr;
  };

  // The first node of the class whose linked screen has the key; nodes without a screen are skipped.
  static const KXNode* nodeForScreen(const char* nodeClass, const std::string& key);
  const KXNode* sceneNode() const;
  const KXNode* currentUiNode() const;
  // Where an output link with a connection leads: the node owning the connected input, with its screen.
  static Target linkTarget(const KXPAttribute* link);
  // The UI screen key the scene node's "UI" link leads to, or "" without one.
  std::string sceneUiKey() const;
  bool hasCurrentEntry() const { return m_currentUiEntry >= 0; }
  void clearStack();
  // Removes the entries after the current one (when there is one), appends the key, makes it current.
  void pushAfterCurrent(const std::string& key);
  // The score records of the world being left and the global one: current into the snapshots (save),
  // else back from them.
  void snapshotScores(bool save);
  void dropCachedScene();
  // The cached scene's mark is going: the scene is being destroyed or got another user object.
  void cachedSceneMarkGone(const SceneMark* mark);

  std::string m_sceneName;
  std::vector<std::string> m_uiStack;
  int m_currentUiEntry = -1;               // index in m_uiStack; -1 = none
  cc::CCScene* m_cachedScene = nullptr;    // not retained: the director owns it; forgotten when it dies
  SceneMark* m_cachedSceneMark = nullptr;  // not retained: the cached scene's user object
  int m_selectedLevelSectionId = 0;
  Host* m_host = nullptr;  // not owned
};

// Labels take the picked level section, and the score and checkpoint tables their world key, from the
// shared navigator.
void installNavigatorSources();
