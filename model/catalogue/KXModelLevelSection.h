#pragma once

#include <string>

#include "model/core/KXModel.h"

namespace cc {
class CCArray;
}

class KXModelLinker;
class KXModelObject;
class KXPAttributeFloat;

// A stretch of a game field: its object models and the linkers between them, the distance range in
// which the streaming may pick it (points along the gameplay direction), its width, a play cooldown
// counted in picks, and flags that exclude it from or force it into the picking. It names its game
// field by id.
class KXModelLevelSection : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelLevelSection";

  explicit KXModelLevelSection(const std::string& name);
  ~KXModelLevelSection() override;

  float startDistance() const;
  // Negative: no upper end.
  float endDistance() const;
  float width() const;
  // "Play Cooldown" truncated.
  int playCooldown() const;
  bool isInitSection() const { return m_initSection; }
  bool isMuted() const { return m_muted; }
  bool isSolo() const { return m_solo; }
  // Picks left before the section may be picked again; the streaming sets and counts it.
  int cooldownCounter() const { return m_cooldownCounter; }
  void setCooldownCounter(int picks) { m_cooldownCounter = picks; }
  int parentScreenId() const { return m_parentScreenId; }
  void setParentScreenId(int id) { m_parentScreenId = id; }
  // Among the sections of the same field, in registration order; computed when links are read.
  int indexInScreen() const { return m_indexInScreen; }
  // Retained by the section; the models are the registry's.
  const cc::CCArray* children() const { return m_children; }
  const cc::CCArray* childLinkers() const { return m_childLinkers; }
  void addChild(KXModelObject* child);
  void addChildLinker(KXModelLinker* linker);

  // The section's flag, passed to every child.
  void setDisabled(bool disabled) override;
  // An autoreleased array of the enabled sections of that field, in registration order.
  static cc::CCArray* sectionsOfScreen(int screenId);

  // The model's entry, then the three flags and "parentScreenId" (missing reads as 0).
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // "children" (object models) and "childLinkers" (linkers); ids of other models are skipped.
  void loadConnections(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveConnections() const override;
  // A deep copy, registered right after this section: every child copied, groups holding the copies
  // (and characters from outside the section), linkers copied when both their ends were.
  KXModel* clone() const override;

 private:
  KXPAttributeFloat* m_startDistance;
  KXPAttributeFloat* m_endDistance;
  KXPAttributeFloat* m_width;
  KXPAttributeFloat* m_playCooldown;
  bool m_initSection = false;
  bool m_muted = false;
  bool m_solo = false;
  int m_cooldownCounter = 0;
  cc::CCArray* m_children;      // retained
  cc::CCArray* m_childLinkers;  // retained
  int m_parentScreenId = -1;
  int m_indexInScreen = 0;
};
