#pragma once

#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "tools/docgen/DocumentBuilder.h"

class KXModelLevelSection;
class KXModelLinker;
class KXModelObject;
class KXModelObjectBackground;
class KXModelObjectButton;
class KXModelObjectGroup;
class KXModelObjectImage;
class KXModelObjectLabel;
class KXModelObjectLoadingBar;
class KXModelScreen;
class KXModelScreenScene;

namespace docgen {

class DocumentBuilder;
class GameAssets;

// The art was drawn for a 1280 x 720 frame; the document's landscape design frame is 1136 x 640, and
// the player scales that to the window. So layouts are written in art pixels and every position and
// scale is multiplied by this factor: at a 1280 x 720 window the pictures then show pixel for pixel.
constexpr float kArtScale = 1136.0f / 1280.0f;

// A point of the 1280 x 720 art frame, y up; on a screen the frame itself, in a level section
// relative to the section's start.
struct Art {
  float x;
  float y;
};
cc::CCPoint toDesign(Art at);

// Where placed objects go: the children of a screen or of a level section.
class Holder {
 public:
  Holder(KXModelScreen* screen) : m_screen(screen) {}
  Holder(KXModelLevelSection* section) : m_section(section) {}
  void add(KXModelObject* object) const;

 private:
  KXModelScreen* m_screen = nullptr;
  KXModelLevelSection* m_section = nullptr;
};

// "Alignment" keys of labels.
extern const char* const kAlignLeft;
extern const char* const kAlignCenter;
extern const char* const kAlignRight;

// A button as a screen lays it out: its name (a screen-flow link of that name leads on, when its
// action follows links), its pictures (<picture> and <picture>_pressed, or <second> when given; a
// sound switch shows <picture> while the sound plays and <second> while it is muted), its place, its
// "Action" key (for power-up and purchase buttons the power-up asset's id), a caption drawn over it,
// its model class, for a back-to button the key of the screen it goes back to, the key that presses
// it (a key code of the document's key table) and its size.
struct ButtonSpec {
  std::string name;
  std::string picture;
  Art at;
  std::string action;
  std::string caption;
  std::string kind;
  std::string backTo;
  int keyboardKey = -1;
  std::string second;
  float scale = 1.0f;
};

// Makes the placed objects of screens and level sections, each a registered model with its id from
// the placed-objects range, added to its holder in the order made (which is the order of the holder's
// children and of the drawing at equal depth).
class Placement {
 public:
  Placement(DocumentBuilder& builder, const GameAssets& assets) : m_builder(builder), m_assets(assets) {}

  // A picture (a still or an animation) at its size times scale.
  KXModelObjectImage* image(const Holder& holder, const std::string& name, const std::string& picture, Art at,
                            float scale = 1.0f, int zDepth = 0);
  // A fixed text, centred on the point; its measured size is stored with it.
  KXModelObjectLabel* text(const Holder& holder, const std::string& name, const std::string& text,
                           const std::string& font, Art at, int zDepth = 0);
  // A score: "World" "kGlobal", "kCurrentWorld" or a game screen's key; "Score Type" "kScoreDistance",
  // "kScorePoints" or "kScoreCoins"; "Amount" "kScoreBest", "kScoreCurrent" or "kScoreTotal".
  KXModelObjectLabel* score(const Holder& holder, const std::string& name, const std::string& world,
                            const std::string& scoreType, const std::string& amount, const std::string& font,
                            const std::string& alignment, Art at, int zDepth = 0);
  // The loader's percentage, without a percent sign.
  KXModelObjectLabel* loadingCounter(const Holder& holder, const std::string& font, const std::string& alignment,
                                     Art at, int zDepth = 0);
  // The 400 x 4 point bar that fills with the loading percentage, centred on the point.
  KXModelObjectLoadingBar* loadingBar(const Holder& holder, Art at, int zDepth = 0);
  // A button of the class its table row names, with its pictures, action and click sound, and its caption over it
  // as a label of its own that keeps to the edges with it.
  KXModelObjectButton* button(const Holder& holder, const ButtonSpec& spec, int zDepth = 10);

  // A tiled strip of the game field scrolling at speed times the camera's movement, its tiles
  // centred on the point's height.
  KXModelObjectBackground* background(KXModelScreenScene& field, const std::string& name, const std::string& picture,
                                      Art at, float speed, int zDepth);
  // Members sorted in depth by their position along the axis ("gAxisX" or "gAxisY").
  KXModelObjectGroup* group(KXModelLevelSection& section, const std::string& name,
                            const std::vector<KXModelObject*>& members, const std::string& axis);
  // A linker of the section between two of its objects.
  KXModelLinker* link(KXModelLevelSection& section, KXModelObject* a, KXModelObject* b);

  // Open-animation keyframes (track 0): the object comes in from offset (art pixels) and fades in
  // over the seconds given.
  static void slideIn(KXModelObject& object, Art offset, float seconds);
  static void fadeIn(KXModelObject& object, float seconds);

  // A placed object of the class at the point (art pixels), scaled, at the depth.
  template <class Model>
  Model* placed(const Holder& holder, const char* className, const std::string& name, Art at, float scale = 1.0f,
                int zDepth = 0) {
    Model* object = m_builder.template make<Model>(className, IdRange::kObjects, name);
    object->setPosition(toDesign(at));
    object->setScale(cc::CCPoint(scale * kArtScale, scale * kArtScale));
    transformChanged(*object);
    object->setZDepth(zDepth);
    holder.add(object);
    return object;
  }
  // After a change of the object's position, scale or rotation, the object's own rules for them.
  static void transformChanged(KXModelObject& object);
  // A label that belongs to a picture (a button's caption, a price beside its coin) keeps to the
  // window's edges exactly when the picture does, so the two stay together in a window of another
  // shape than the design frame.
  static void stickWith(KXModelObjectLabel& label, const KXModelObjectImage& picture);

 private:
  KXModelObjectLabel* label(const Holder& holder, const std::string& name, const std::string& action,
                            const std::string& font, const std::string& alignment, Art at, int zDepth);

  DocumentBuilder& m_builder;
  const GameAssets& m_assets;
};

}  // namespace docgen
