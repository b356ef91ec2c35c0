#pragma once

#include <functional>
#include <string>

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXModelObject.h"

namespace cc {
class CCLabelBMFont;
}

class KXModelFont;
class KXPAttributeEnum;
class KXPAttributeString;

// A text on a screen or in a level section: a fixed user text, a score value, the name of the picked
// start section or the loading percentage. It names a bitmap font model and builds the engine label
// for the runtime text object, which fills in scores and percentages.
class KXModelObjectLabel : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectLabel";
  // "Action" keys.
  static constexpr const char* kCustomVector = "kCustomVector";
  static constexpr const char* kScoreVector = "kScoreVector";
  static constexpr const char* kStartSceneName = "kStartSceneName";
  // Recognised although no item of the list: a label showing the loading percentage.
  static constexpr const char* kLoadingCounter = "kLoadingCounter";

  KXModelObjectLabel();

  // Where the id of the level section picked on the screen flow comes from; 0 (none) until set.
  static void setPickedSectionSource(std::function<int()> source);

  const std::string& action() const;
  const std::string& world() const;
  const std::string& scoreType() const;
  const std::string& amount() const;
  const std::string& text() const;
  float autohide() const;  // seconds
  bool stickToEdge() const;
  float tracking() const;  // extra points after each glyph
  // 0 left, 1 centre, 2 right; a user text is always centred.
  int alignmentIndex() const;
  // The font model the "Font" key names, or null (also when the id names a model of another class).
  KXModelFont* font() const;
  // The autoreleased engine label: the font's label, anchored by the alignment, with the tracking, and
  // showing the user text or the name of the picked start section (score and loading labels get their
  // text from the runtime). Null when "Font" names no font or the font file fails.
  cc::CCLabelBMFont* createLabel() const;

  // The measured size of a user text (points).
  const cc::CCSize& calculatedSize() const { return m_calculatedSize; }
  void setCalculatedSize(const cc::CCSize& size) { m_calculatedSize = size; }
  // calculatedSize for a user text with a font; otherwise it is reset to 100 x 100 and answered.
  cc::CCSize contentSize() const override;

  // Which attributes the inspector shows for the "Action" chosen.
  void updateVisibility();
  // One "Font" item per font model (key its id); an empty "Font" takes the first. Runs always.
  void refreshFontList();
  // "World" items: all, current, then the key of each scene node's screen; only while the controller's
  // automatic refresh is on. The chosen key is kept.
  void refreshWorldList();
  // The world lists of every label, only while the automatic refresh is on.
  static void refreshAll();

  // The object's entry, the visibility rule, then "calculatedSize" when present. A fixed choice
  // ("Action", "Score Type", "Amount", "Alignment") that is none of its items is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // The compound's links, then the font list.
  void loadConnections(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // "Action" applies the visibility rule.
  void attributeChanged(KXPAttribute* attribute) override;

 protected:
  static int pickedSectionId();

 private:
  bool showsUserText() const;

  KXPAttributeEnum* m_action;
  KXPAttributeEnum* m_world;
  KXPAttributeEnum* m_scoreType;
  KXPAttributeEnum* m_amount;
  KXPAttributeEnum* m_alignment;
  KXPAttributeString* m_text;
  KXPAttributeEnum* m_font;
  KXPAttributeFloat* m_tracking;
  KXPAttributeBoolean* m_stickToEdge;
  KXPAttributeFloat* m_autohide;
  mutable cc::CCSize m_calculatedSize;  // points; contentSize resets it for other labels
};
