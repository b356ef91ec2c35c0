#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCObject.h"

namespace cc {
class CCDictionary;
}

class KXAnimationCurve;
class KXModel;

// Type codes of attributes. They are fixed by each kind's constructor and never stored in files;
// 3 and 4 have no kind.
namespace KXPAttributeType {
enum Code : int {
  kFloat = 0,
  kPoint = 1,
  kSprite = 2,
  kAction = 5,
  kString = 6,
  kEnum = 7,
  kShape = 8,
  kAnimation = 9,
  kPath = 10,
  kAsset = 11,
  kGroup = 12,
  kColor = 13,
  kBoolean = 14,
  kSound = 15,
  kKey = 16,
  kGradient = 17,
  kParticlesEmitters = 18,
};
}  // namespace KXPAttributeType

// One named, typed value of a model. The owner's attribute array holds it; the owner pointer is
// plain. An attribute reads its own sub-dictionary of the model's attributes entry (its value
// dictionary) and of its connections entry (its links dictionary).
class KXPAttribute : public cc::CCObject {
 public:
  // Documents make and drop attributes by the hundred thousand: their memory is kept, by the size of
  // each kind, for the next document.
  static void* operator new(std::size_t size);
  static void operator delete(void* pointer, std::size_t size);

  // A new attribute of the kind for the code, with one reference the caller owns; null for codes
  // without a kind.
  static KXPAttribute* createAttribute(KXModel* owner, int type, int flags);

  KXModel* owner() const { return m_owner; }
  int type() const { return m_type; }
  const std::string& name() const { return m_name; }
  bool isNamed(const std::string& name) const { return m_name == name; }
  void setName(std::string name) { m_name = std::move(name); }
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible) { m_visible = visible; }
  // Input (0) or output (1) for Action attributes, 0 for every other kind.
  int linkKind() const { return m_linkKind; }
  void setLinkKind(int linkKind) { m_linkKind = linkKind; }
  // Kept and copied; nothing reads them.
  int flags() const { return m_flags; }
  void setFlags(int flags) { m_flags = flags; }
  // A cleared flag keeps the attribute out of saved entries ("visible" and links).
  bool isSaved() const { return m_saved; }
  void setSaved(bool saved) { m_saved = saved; }
  // Display captions belong to the editor.
  void setCaption(const std::string& caption) { (void)caption; }

  void update(float dt) override { (void)dt; }
  virtual void loadValue(const cc::CCDictionary* value);
  virtual void loadConnections(const cc::CCDictionary* links);
  // Autoreleased; empty when there is nothing to store.
  virtual cc::CCDictionary* saveValue() const;
  // Autoreleased; null when the attribute is not saved.
  virtual cc::CCDictionary* saveConnections() const;
  virtual void unlink() {}
  virtual void valueChanged() {}
  // Flags, visibility and the saved flag. The type code stays: it names this attribute's own kind.
  virtual void copyFrom(const KXPAttribute* other);
  virtual void show() { m_visible = true; }
  virtual void hide() { m_visible = false; }
  virtual void debugPrint() const {}
  virtual std::vector<int> keyFrameNumbers(int state) const;
  // Not owned by the caller.
  virtual std::vector<KXAnimationCurve*> curves(int state) const;
  // Takes the curves it stores out of the vector; what is left stays the caller's.
  virtual void setCurves(std::vector<std::unique_ptr<KXAnimationCurve>>& curves, int state);

  // The place for log lines: the owner's class and id and this attribute's name.
  std::string describe() const;

 protected:
  KXPAttribute(KXModel* owner, int type, int flags) : m_owner(owner), m_type(type), m_flags(flags) {}

 private:
  KXModel* m_owner;
  std::string m_name;
  bool m_visible = true;
  int m_linkKind = 0;
  int m_type;
  int m_flags;
  bool m_saved = true;
};
