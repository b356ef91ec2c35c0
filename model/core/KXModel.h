#pragma once

#include <string>
#include <utility>

#include "engine/base/CCObject.h"

namespace cc {
class CCArray;
class CCDictionary;
}  // namespace cc

class KXPAttribute;
class KXPAttributeGroup;
class KXPAttributeString;

// Base of every object of the game document. A model has a class name (which picks its factory, its
// registry list and its files), an id, an ordered array of attributes whose first is always the
// String attribute "Name", an animation clock and a disabled flag.
//
// Constructors take the next id of the model controller and never register the model: the loader,
// KXModelController::createModel and the clone operations do. Once registered, the controller holds
// the model's one reference until it is cleaned.
class KXModel : public cc::CCObject {
 public:
  KXModel(const std::string& className, const std::string& name);
  ~KXModel() override;

  // Creates, names and appends an attribute of the type (and adds it to the group when given); null,
  // with a log line, for a type without a kind. The flags are only stored.
  KXPAttribute* addAttribute(std::string name, int type, int flags = 0, KXPAttributeGroup* group = nullptr,
                             int linkKind = 0);
  // The same, typed: Kind is one of the attribute classes.
  template <class Kind>
  Kind* addAttributeOfKind(std::string name, int flags = 0, KXPAttributeGroup* group = nullptr, int linkKind = 0) {
    return static_cast<Kind*>(addAttribute(std::move(name), Kind::kTypeCode, flags, group, linkKind));
  }

  // Null outside 0 .. count - 1.
  KXPAttribute* attributeAt(int index) const;
  // The first attribute of that name, or null.
  KXPAttribute* attributeNamed(const std::string& name) const;
  int attributeCount() const;
  // -1 when the attribute is not this model's.
  int indexOfAttribute(const KXPAttribute* attribute) const;
  // Takes the attribute out and inserts it again at index (past the end appends). Nothing when the
  // attribute is not this model's.
  void moveAttribute(KXPAttribute* attribute, int index);

  const std::string& className() const { return m_className; }
  bool isClass(const std::string& className) const { return m_className == className; }
  std::string name() const;
  KXPAttributeString* nameAttribute() const { return m_nameAttribute; }
  unsigned int id() const { return m_id; }
  bool isDisabled() const { return m_disabled; }
  // Seconds; the runtime moves it, models that pick sprite frames read it (30 frames per second).
  void setAnimationTime(float seconds) { m_animationTime = seconds; }
  float animationTime() const { return m_animationTime; }

  // Passes the time to every attribute (only groups use it).
  void update(float dt) override;
  // Reads "id" (the controller re-keys a registered model and moves its id counter past it), then
  // every attribute from the last to the first from the sub-dictionary under its name.
  virtual void loadAttributes(const cc::CCDictionary* entry);
  // Autoreleased: "id", "className" and every non-empty value dictionary by attribute name.
  virtual cc::CCDictionary* saveAttributes() const;
  // Autoreleased: "id" and every non-empty links dictionary by attribute name.
  virtual cc::CCDictionary* saveConnections() const;
  // Every attribute from the last to the first reads its links from the sub-dictionary under its name.
  virtual void loadConnections(const cc::CCDictionary* entry);
  virtual void setDisabled(bool disabled) { m_disabled = disabled; }
  // Unregisters the model, then unlinks its attributes in order. The controller keeps the model
  // alive until it is cleaned: holders of plain pointers never see it die early.
  virtual void remove();
  // A plain model of the same class name holding only a copy of "Name", registered at the end of its
  // class list. Classes whose copies keep their attributes override it.
  virtual KXModel* clone() const;
  // Each attribute takes the value of the other's attribute at the same index.
  virtual void copyFrom(const KXModel* other);
  // Inspector rules of the subclasses; the link setters of Sprite and Animation attributes call it.
  virtual void attributeChanged(KXPAttribute* attribute) { (void)attribute; }

 private:
  static constexpr unsigned int kTypicalAttributeCount = 32;

  KXPAttributeString* m_nameAttribute = nullptr;
  std::string m_className;
  cc::CCArray* m_attributes;
  unsigned int m_id;
  float m_animationTime = 0.0f;  // seconds
  bool m_disabled = false;
};
