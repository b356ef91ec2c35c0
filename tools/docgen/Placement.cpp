/*
 * Builds the pictures, labels, buttons, strips, groups and linkers that fill screens and level
 * sections. Placed objects start in placed(), which has the builder make the model, converts place
 * and size from art to design units and hands the object to its holder; the calling method then
 * fills in what its class needs. The label kinds share label(), and button() goes through text()
 * for its caption. Linkers bypass placed() and are handed to the section directly. Pictures, fonts
 * and sounds are looked up by name in the assets.
 */
#include "tools/docgen/Placement.h"

#include "model/catalogue/KXModelFont.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/catalogue/KXModelObjectButtonPurchase.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectGroup.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/catalogue/KXModelScreen.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "tools/docgen/DocumentBuilder.h"
#include "tools/docgen/GameAssets.h"

namespace docgen {

// Constants at namespace scope are private to their file by default; the extern declarations in
// the header, included above, are what lets other files link to these.
const char* const kAlignLeft = "kCCTextAlignmentLeft";
const char* const kAlignCenter = "kCCTextAlignmentCenter";
const char* const kAlignRight = "kCCTextAlignmentRight";

// The factor is 0.8875 on both axes, so the art point (640, 360) becomes (568, 319.5).
cc::CCPoint toDesign(Art at) { return cc::CCPoint(at.x * kArtScale, at.y * kArtScale); }

// Each constructor sets one pointer and leaves the other null, so an object gets at most one
// parent here. A holder made from a null pointer adds nothing.
void Holder::add(KXModelObject* object) const {
  if (m_screen != nullptr) m_screen->addChild(object);
  if (m_section != nullptr) m_section->addChild(object);
}

// The setters alone do not run these rules, so a caller that moves, scales or turns an object
// after placed() has to call this again, as loadingBar() does.
void Placement::transformChanged(KXModelObject& object) {
  DocumentBuilder::changed(object, *object.positionAttribute());
  DocumentBuilder::changed(object, *object.scaleAttribute());
  DocumentBuilder::changed(object, *object.rotationAttribute());
}

KXModelObjectImage* Placement::image(const Holder& holder, const std::string& name, const std::string& picture, Art at,
                                     float scale, int zDepth) {
  // The object is already among the holder's children when its picture is set.
  auto* image = placed<KXModelObjectImage>(holder, KXModelObjectImage::kClassName, name, at, scale, zDepth);
  image->imageAttribute()->setSpriteContainer(m_assets.container(picture));
  return image;
}

// Common part of text(), score() and loadingCounter(). The action key decides what the label
// shows, and the callers add the attributes that go with their action. Labels are placed at scale
// 1, which placed() stores as 0.8875.
KXModelObjectLabel* Placement::label(const Holder& holder, const std::string& name, const std::string& action,
                                     const std::string& font, const std::string& alignment, Art at, int zDepth) {
  auto* label = placed<KXModelObjectLabel>(holder, KXModelObjectLabel::kClassName, name, at, 1.0f, zDepth);
  DocumentBuilder::setEnum(*label, "Action", action);
  // The font is stored as the decimal id of its model, not by the name used to look it up here.
  DocumentBuilder::setEnum(*label, "Font", std::to_string(m_assets.font(font)->id()));
  DocumentBuilder::setEnum(*label, "Alignment", alignment);
  return label;
}

KXModelObjectLabel* Placement::text(const Holder& holder, const std::string& name, const std::string& text,
                                    const std::string& font, Art at, int zDepth) {
  // The local variable hides the method of the same name even within its own initializer, so the
  // call needs this->.
  KXModelObjectLabel* label =
      this->label(holder, name, KXModelObjectLabel::kCustomVector, font, kAlignCenter, at, zDepth);
  DocumentBuilder::setString(*label, "Text", text);
  // The size is measured with the metrics of the same font the label was given. It is not updated
  // by itself: code that later changes the text or the font has to measure again.
  label->setCalculatedSize(m_assets.metrics(m_assets.font(font)).measure(text));
  return label;
}

KXModelObjectLabel* Placement::score(const Holder& holder, const std::string& name, const std::string& world,
                                     const std::string& scoreType, const std::string& amount, const std::string& font,
                                     const std::string& alignment, Art at, int zDepth) {
  // World, score type and amount together select the number shown; the keys are passed on
  // unchecked by this method.
  KXModelObjectLabel* label = this->label(holder, name, KXModelObjectLabel::kScoreVector, font, alignment, at, zDepth);
  DocumentBuilder::setEnum(*label, "World", world);
  DocumentBuilder::setEnum(*label, "Score Type", scoreType);
  DocumentBuilder::setEnum(*label, "Amount", amount);
  return label;
}

KXModelObjectLabel* Placement::loadingCounter(const Holder& holder, const std::string& font,
                                              const std::string& alignment, Art at, int zDepth) {
  return label(holder, "Loading Counter", KXModelObjectLabel::kLoadingCounter, font, alignment, at, zDepth);
}

KXModelObjectLoadingBar* Placement::loadingBar(const Holder& holder, Art at, int zDepth) {
  auto* bar =
      placed<KXModelObjectLoadingBar>(holder, KXModelObjectLoadingBar::kClassName, "Loading Bar", at, 1.0f, zDepth);
  // The bar is drawn at its own size whatever the object's scale.
  bar->setScale(cc::CCPoint(1.0f, 1.0f));
  // placed() ran the rules for a scale of 0.8875, which has just been replaced by 1, so they must
  // run again for the new value.
  transformChanged(*bar);
  return bar;
}

KXModelObjectButton* Placement::button(const Holder& holder, const ButtonSpec& spec, int zDepth) {
  // The model is made under the class name in spec.kind but handled through the button base class,
  // so what differs between kinds is reached by attribute name below.
  auto* button = placed<KXModelObjectButton>(holder, spec.kind.c_str(), spec.name, spec.at, spec.scale, zDepth);
  const bool soundSwitch = spec.kind == KXModelObjectButtonSoundControl::kClassName;
  // A sound switch names its two picture attributes differently from the other buttons; the
  // pictures go in the same order, first picture then second.
  DocumentBuilder::attribute<KXPAttributeSprite>(*button, soundSwitch ? "Sound is ON" : "Image")
      .setSpriteContainer(m_assets.container(spec.picture));
  // With no second picture given, the name is derived: "play" leads to "play_pressed". This holds
  // for a sound switch too, so one whose muted picture has another name must set spec.second.
  DocumentBuilder::attribute<KXPAttributeSprite>(*button, soundSwitch ? "Sound is OFF" : "Image Selected")
      .setSpriteContainer(m_assets.container(spec.second.empty() ? spec.picture + "_pressed" : spec.second));
  const bool powerup =
      spec.kind == KXModelObjectButtonPowerup::kClassName || spec.kind == KXModelObjectButtonPurchase::kClassName;
  // Power-up and purchase buttons have the same string read as a power-up id, so it goes to
  // another attribute.
  DocumentBuilder::setEnum(*button, powerup ? "Powerup Selection" : "Action", spec.action);
  if (!spec.backTo.empty()) DocumentBuilder::setEnum(*button, "Back To", spec.backTo);
  // The default of -1 means no key; 0 counts as a key code and is stored.
  if (spec.keyboardKey >= 0) DocumentBuilder::setKey(*button, "Keyboard Key", spec.keyboardKey);
  DocumentBuilder::setSound(*button, "Click Sound", m_assets.sound("click"));
  if (!spec.caption.empty()) {
    // The caption is a separate object in the same holder, added after the button and one depth
    // above it, so at the default depth of 10 it lies at 11. It sits 4 art pixels higher than the
    // button's point, which is 3.55 design units.
    KXModelObjectLabel* caption =
        text(holder, spec.name + " Caption", spec.caption, "medium", Art{spec.at.x, spec.at.y + 4}, zDepth + 1);
    stickWith(*caption, *button);
  }
  return button;
}

void Placement::stickWith(KXModelObjectLabel& label, const KXModelObjectImage& picture) {
  // The flag is taken as it is now. If the picture's own setting changes later, this has to be
  // called again for the two to stay together.
  DocumentBuilder::setBool(label, "Stick To Edge", picture.stickToEdge());
}

KXModelObjectBackground* Placement::background(KXModelScreenScene& field, const std::string& name,
                                               const std::string& picture, Art at, float speed, int zDepth) {
  // The strip is an object of the field itself rather than of a level section.
  auto* strip = placed<KXModelObjectBackground>(&field, KXModelObjectBackground::kClassName, name, at, 1.0f, zDepth);
  DocumentBuilder::attribute<KXPAttributeSprite>(*strip, "Image").setSpriteContainer(m_assets.container(picture));
  DocumentBuilder::setFloat(*strip, "Speed", speed);
  return strip;
}

KXModelObjectGroup* Placement::group(KXModelLevelSection& section, const std::string& name,
                                     const std::vector<KXModelObject*>& members, const std::string& axis) {
  // The group is a placed object of the section in its own right, at the section's start, with an
  // id from the objects range. Members are handed over in the order of the list and must be made
  // beforehand.
  auto* group = placed<KXModelObjectGroup>(&section, KXModelObjectGroup::kClassName, name, Art{0, 0}, 1.0f, 0);
  for (KXModelObject* member : members) group->addObject(member);
  DocumentBuilder::setBool(*group, "Auto Depth Sorting", true);
  DocumentBuilder::setEnum(*group, "Sort Direction", axis);
  return group;
}

KXModelLinker* Placement::link(KXModelLevelSection& section, KXModelObject* a, KXModelObject* b) {
  // Both objects must exist, since the linker's name joins theirs: "Lamp" and "Door" give "Lamp -
  // Door". Its id comes from the linkers range, apart from the placed objects.
  auto* linker =
      m_builder.make<KXModelLinker>(KXModelLinker::kClassName, IdRange::kLinkers, a->name() + " - " + b->name());
  linker->setObjectA(a);
  linker->setObjectB(b);
  section.addChildLinker(linker);
  return linker;
}

// The keys are offsets from the object's own position, so the last one is zero and the object ends
// where it was placed. An offset of (0, -200) over half a second starts it 177.5 design units
// below that place.
void Placement::slideIn(KXModelObject& object, Art offset, float seconds) {
  object.addPositionKey(toDesign(offset), 0.0f, 0);
  object.addPositionKey(cc::CCPoint(0, 0), seconds, 0);
}

void Placement::fadeIn(KXModelObject& object, float seconds) {
  // Keys hold the animated part, which is added to the value: from fully transparent to the value.
  object.opacityAttribute()->addKeyframe(-1.0f, 0.0f, 0);
  // With an opacity of 1 the sum is 0 at the start and 1 after the given seconds; the stored
  // opacity itself stays as it was.
  object.opacityAttribute()->addKeyframe(0.0f, seconds, 0);
}

}  // namespace docgen
