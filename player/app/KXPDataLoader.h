#pragma once
// The data loader of the loading screen: one step per drawn frame reads the game document file by file
// and, once it is complete, finishes the start-up and replaces the loading screen by the game's first
// screen.

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace cc {
class CCImage;
class CCPlistStream;
}  // namespace cc

// One step never does more than one file's work, so no frame of the loading screen stalls:
//  1. while the document is incomplete: one model file, or the next part of a large one (the
//     controller's automatic refresh stays off; looking for a class's next file and finding none is
//     no file's work). The file after it is read, and parsed on a worker thread, in the meantime, so
//     a step only builds the values and makes the models, from about the step's share of the file's
//     text (at least one entry); a fault of a file read ahead is logged by the step that reads it;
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
// first scene is shown, the next step starts over (the loading screen shown again): the loading screen
// goes back to its placeholder, then the controller drops the document and reads it anew.
class KXPDataLoader {
 public:
  enum class Stage {
    kDocument,  // reading model files
    kAtlases,   // adding the atlases' sprite frames
    kFinish,    // resets and the first scene
    kStalled,   // no first scene: idle until the loader starts over
  };

  // The share of a model file's text one step makes models from: building the values of 192 KB of
  // entries and making their models takes 2 to 3 ms on a desktop, short of a frame with room to draw,
  // and larger shares would mean fewer, longer steps. The count of steps is the same on any machine.
  static constexpr size_t kDocumentStepBytes = 192 * 1024;

  static KXPDataLoader* sharedInstance();

  // documentStepBytes: the share of a model file one step makes models from.
  explicit KXPDataLoader(size_t documentStepBytes = kDocumentStepBytes);
  // Waits for the textures still being decoded and the file still being parsed.
  ~KXPDataLoader();
  KXPDataLoader(const KXPDataLoader&) = delete;
  KXPDataLoader& operator=(const KXPDataLoader&) = delete;

  void step();
  Stage stage() const { return m_stage; }
  // Back to reading the document at the next step (the controller then starts over); the file read
  // ahead is dropped once its parse is over, and the worker ends.
  void restart();

 private:
  struct AtlasLoad {
    unsigned int id = 0;
    std::string plist;
    bool readable = true;                // false: the plist does not read (its line is written)
    std::future<cc::CCImage*> texture;  // decoding; a new image or null; not valid when not decoded ahead
  };

  // The model file read ahead: read and parsed on the worker.
  struct ReadAhead {
    std::string path;
    std::string fullPath;  // as resolved when it was read ahead
    std::unique_ptr<cc::CCPlistStream> stream;
    std::future<void> parsed;  // not valid when the parse is left to the stream's first use
  };
  // The thread the model files are read and parsed on while the document is read; it ends with the
  // document's last file and when the loader starts over.
  class Worker;

  // Where the controller stands in the document: the file ahead changes only when this does.
  struct LoaderPosition {
    std::string className;
    int fileNumber = -1;  // none yet
    int phase = -1;
    bool insideFile = false;
    bool operator==(const LoaderPosition& other) const {
      return fileNumber == other.fileNumber && phase == other.phase && insideFile == other.insideFile &&
             className == other.className;
    }
  };

  void readAhead();
  // The file read ahead for the path, once it is parsed; null when another (or none) was read ahead.
  std::unique_ptr<cc::CCPlistStream> takeReadAhead(const std::string& path);
  void dropReadAhead();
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

  size_t m_documentStepBytes;
  Stage m_stage = Stage::kDocument;
  std::unique_ptr<Worker> m_worker;
  std::unique_ptr<ReadAhead> m_readAhead;
  LoaderPosition m_aheadPosition;    // where the controller stood when the file ahead was last looked for
  std::vector<AtlasLoad> m_atlases;  // in registration order
  size_t m_nextDecode = 0;           // the next atlas whose texture is to be decoded
  size_t m_nextAtlas = 0;            // the next atlas whose frames are to be added
  size_t m_atlasSteps = 0;           // steps taken in the atlas stage
};

// The loading screen's per-frame step: the shared loader's step.
void loadGameData();
