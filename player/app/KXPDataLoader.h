#pragma once
// The data loader of the loading screen: one step per drawn frame reads the game document file by file
// and, once it is complete, finishes the start-up and replaces the loading screen by the game's first
// screen.

#include <cstddef>
#include <future>
#include <string>
#include <vector>

namespace cc {
class CCImage;
}

// One step never does more than one file's work, so no frame of the loading screen stalls:
//  1. while the document is incomplete: one model file (the controller's automatic refresh stays off;
//     looking for a class's next file and finding none is no file's work);
//  2. the step that completes it: the option lists are rebuilt once ("End loading XML"), progress is
//     read, the platform services and the ad networks start ("Start Atlas loading");
//  3. the atlases in registration order ("data/atlases/atlas_ID<id>.plist"): each step starts decoding
//     the next atlas's texture on a worker thread, and an atlas's frames are added six steps after its
//     decode started (the picture is decoded meanwhile, so the step does not wait for it);
//  4. then the purchase buttons' intervals and the health components' lives are reset, the loading
//     screen plays its music and the first scene is chosen: the level section picked earlier, else
//     the start node's "Load" link to a game screen, else its "Load" link to a UI screen.
//
// A picked section whose model or game screen is gone falls through to the next choice. When nothing
// applies, "ERROR! Failed to find ScreenScene attached to Start scene" is logged once and the loader
// stays idle on the loading screen rather than reading the whole document again every frame. Once a
// first scene is shown, the next step starts over: the controller drops the document and reads it
// anew (the loading screen shown again).
class KXPDataLoader {
 public:
  enum class Stage {
    kDocument,  // reading model files
    kAtlases,   // adding the atlases' sprite frames
    kFinish,    // resets and the first scene
    kStalled,   // no first scene: idle until the loader starts over
  };

  static KXPDataLoader* sharedInstance();

  KXPDataLoader() = default;
  // Waits for the textures still being decoded.
  ~KXPDataLoader();
  KXPDataLoader(const KXPDataLoader&) = delete;
  KXPDataLoader& operator=(const KXPDataLoader&) = delete;

  void step();
  Stage stage() const { return m_stage; }
  // Back to reading the document at the next step (the controller then starts over).
  void restart();

 private:
  struct AtlasLoad {
    unsigned int id = 0;
    std::string plist;
    bool readable = true;                // false: the plist does not read (its line is written)
    std::future<cc::CCImage*> texture;  // decoding; a new image or null; not valid when not decoded ahead
  };

  void completeDocument();
  void startAtlasDecode(AtlasLoad& atlas);
  void addAtlas(AtlasLoad& atlas);
  void loadNextAtlas();
  void dropAtlases();
  void finish();
  enum class FirstScene { kNone, kShown, kNotBuilt };
  // The first scene from the picked level section: none when nothing is picked or the pick no longer
  // resolves to a section of a game screen.
  FirstScene runPickedSection();

  Stage m_stage = Stage::kDocument;
  std::vector<AtlasLoad> m_atlases;  // in registration order
  size_t m_nextDecode = 0;           // the next atlas whose texture is to be decoded
  size_t m_nextAtlas = 0;            // the next atlas whose frames are to be added
  size_t m_atlasSteps = 0;           // steps taken in the atlas stage
};

// The loading screen's per-frame step: the shared loader's step.
void loadGameData();
