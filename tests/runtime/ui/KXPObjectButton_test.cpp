/*
 * Makes buttons from catalogue models and follows them from creation through keys, presses, sounds
 * and fading. createFromModel picks the runtime class by the model's class and takes the pictures,
 * the placement and the keyboard key from the model; update then follows the model's keyed values
 * as time goes on. Bound keys are kept in the shared input controller, which finds the button by
 * key and screen. Buttons come autoreleased, so one that no node holds lives only until the next
 * step().
 */
#include "runtime/ui/KXPObjectButton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectButtonFacebook.h"
#include "model/catalogue/KXModelObjectButtonUrl.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeSprite.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/ui/KXPObjectButtonFacebook.h"
#include "runtime/ui/KXPObjectButtonUrl.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/runtime/support/RuntimeFakes.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/runtime/support/SoundTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

using namespace cc;
using namespace catalogue_testing;
using namespace runtime_testing;

namespace {

using Events = std::vector<std::string>;

// A plain button that records what it goes through.
class RecordingButton : public KXPObjectButton {
 public:
  static RecordingButton* create() {
    // Only a normal picture is given, and an empty one, since this button is used to watch calls
    // and not drawing.
    return createWithPictures<RecordingButton>(CCSprite::create(), nullptr, nullptr);
  }
  RecordingButton() = default;
  void selected() override {
    // Noted before the base call, so that anything the base sets off in turn is listed after it.
    events.push_back("pressed");
    KXPObjectButton::selected();
  }
  void unselected() override {
    events.push_back("released");
    KXPObjectButton::unselected();
  }
  void activate() override {
    events.push_back("activated");
    KXPObjectButton::activate();
  }
  // Grows in the order of the calls until a test clears it.
  Events events;
};

// Pressing a button can play sounds, so the fixture is wrapped in WithSounds: the audio engine's
// records show what was played, and the sound files lie in the fixture's own folder.
class ButtonTest : public runtime_testing::WithSounds<RuntimeTest> {
 protected:

  static KXModelObjectButton* buttonModel(const std::string& className = KXModelObjectButton::kClassName) {
    // className has to name a registered class derived from KXModelObjectButton, because the model
    // is used right away.
    KXModelObjectButton* model = made<KXModelObjectButton>(className);
    // Switched off so that a button keeps the position its model gives, which the placement test
    // compares.
    model->setStickToEdge(false);
    return model;
  }
  // The sound files played since the last call.
  static std::vector<std::string> played() {
    std::vector<std::string> paths;
    for (const AudioRecord& record : AudioEngine::getRecords()) {
      // Records of other kinds are passed over; only plays count.
      if (record.kind == AudioRecord::kPlay) paths.push_back(record.path);
    }
    // Drops the records of all kinds, so the next call sees only what came later.
    AudioEngine::clearRecords();
    return paths;
  }
};

}  // namespace

TEST_F(ButtonTest, TheFactoryMakesTheRuntimeKindOfEachButtonClass) {
  testing_support::LogCapture log;
  const struct {
    const char* modelClass;
    const std::type_info* kind;  // null: no button
  } rows[] = {
      {"KXModelObjectButton", &typeid(KXPObjectButton)},
      {"KXModelObjectButtonControl", &typeid(KXPObjectButton)},
      {"KXModelObjectButtonSoundControl", &typeid(KXPObjectButton)},
      {"KXModelObjectButtonUrl", &typeid(KXPObjectButtonUrl)},
      {"KXModelObjectButtonFacebook", &typeid(KXPObjectButtonFacebook)},
      {"KXModelObjectButtonSwitch", nullptr},
      {"KXModelObjectButtonPowerup", nullptr},
      {"KXModelObjectButtonPurchase", nullptr},
      {"KXModelObjectButtonCharacterUnlock", nullptr},
      {"KXModelObjectLockButton", nullptr},
  };
  for (const auto& row : rows) {
    KXModelObjectButton* model = buttonModel(row.modelClass);
    ASSERT_NE(model, nullptr) << row.modelClass;
    // Cleared after the model is made, so the count below covers only createFromModel for this
    // row.
    log.clear();
    KXPObjectButton* button = KXPObjectButton::createFromModel(model, nullptr);
    if (row.kind == nullptr) {
      // These classes have a model but no runtime button: the caller gets null, and one line names
      // the class.
      EXPECT_EQ(button, nullptr) << row.modelClass;
      EXPECT_EQ(log.count(std::string("no runtime button of class ") + row.modelClass), 1u) << log.text();
    } else {
      ASSERT_NE(button, nullptr) << row.modelClass;
      // Compares the exact type, because a cast to KXPObjectButton would also accept the derived
      // kinds in the rows that expect a plain button.
      EXPECT_EQ(typeid(*button), *row.kind) << row.modelClass;
      EXPECT_EQ(button->model(), model);
    }
  }
  // A null model gives null as well, so a caller has to check the result in either case.
  EXPECT_EQ(KXPObjectButton::createFromModel(nullptr, nullptr), nullptr);
}

TEST_F(ButtonTest, PicturesComeFromTheImageWithTintsOrThePressedImage) {
  KXModelObjectButton* tintedModel = buttonModel();
  tintedModel->imageAttribute()->setSpriteContainer(containerWithSprites(1));
  KXPObjectButton* tinted = KXPObjectButton::createFromModel(tintedModel, nullptr);
  ASSERT_NE(tinted->getSelectedImage(), nullptr);
  ASSERT_NE(tinted->getDisabledImage(), nullptr);
  // One image serves all three states: white leaves the normal one as it is, grey 128 darkens the
  // pressed one to about half and grey 60 the disabled one further.
  EXPECT_TRUE(ccc3BEqual(dynamic_cast<CCSprite*>(tinted->getNormalImage())->getColor(), ccWHITE));
  EXPECT_TRUE(ccc3BEqual(dynamic_cast<CCSprite*>(tinted->getSelectedImage())->getColor(), ccc3(128, 128, 128)));
  EXPECT_TRUE(ccc3BEqual(dynamic_cast<CCSprite*>(tinted->getDisabledImage())->getColor(), ccc3(60, 60, 60)));

  KXModelObjectButton* pressedModel = buttonModel();
  pressedModel->imageAttribute()->setSpriteContainer(containerWithSprites(1));
  KXModelSpriteContainer* pressedImage = containerWithSprites(1);
  attributeOf<KXPAttributeSprite>(pressedModel, "Image Selected")->setSpriteContainer(pressedImage);
  KXPObjectButton* pressed = KXPObjectButton::createFromModel(pressedModel, nullptr);
  CCSprite* selected = dynamic_cast<CCSprite*>(pressed->getSelectedImage());
  ASSERT_NE(selected, nullptr);
  // With an image of its own the pressed state shows that image's first frame and stays white, so
  // no tint is laid over it.
  EXPECT_TRUE(selected->isFrameDisplayed(pressedImage->spriteFrameAt(0)));
  EXPECT_TRUE(ccc3BEqual(selected->getColor(), ccWHITE));

  // No picture, or an image without frames: an invisible 100 x 100 touch area, with one line each.
  testing_support::LogCapture log;
  KXModelObjectButton* emptyModel = buttonModel();
  emptyModel->imageAttribute()->setSpriteContainer(containerWithSprites(0));
  // The first model has no container and the second an empty one; both must end in the same kind
  // of area, which makes the two lines counted below.
  for (KXModelObjectButton* model : {buttonModel(), emptyModel}) {
    KXPObjectButton* area = KXPObjectButton::createFromModel(model, nullptr);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->getContentSize().equals(CCSize(100.0f, 100.0f)));
    // The area is invisible because its sprite has no picture; the opacity stays at 255.
    EXPECT_EQ(dynamic_cast<CCSprite*>(area->getNormalImage())->getOpacity(), 255);
    EXPECT_EQ(area->getSelectedImage(), nullptr);
  }
  EXPECT_EQ(log.count("no picture; it is an invisible 100 x 100 touch area"), 2u) << log.text();
}

TEST_F(ButtonTest, TheButtonStartsFromTheModelAtTimeZeroAndAnswersItsKeyboardKey) {
  KXModelObjectButton* model = buttonModel();
  model->setPosition(CCPoint(300.0f, 200.0f));
  model->setRotation(15.0f);
  model->setScale(CCPoint(2.0f, 0.5f));
  setFloat(model, "Autohide", 4.0f);
  attributeOf<KXPAttributeKey>(model, "Keyboard Key")->setValue(42);
  KXPObjectButton* button = KXPObjectButton::createFromModel(model, nullptr);
  EXPECT_TRUE(button->getPosition().equals(CCPoint(300.0f, 200.0f)));
  EXPECT_FLOAT_EQ(button->getRotation(), 15.0f);
  EXPECT_FLOAT_EQ(button->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 0.5f);
  EXPECT_EQ(button->getUserObject(), model);
  EXPECT_FLOAT_EQ(button->hideAfter(), 4.0f);
  // The registration is made as soon as the button has its model, without the button being in a
  // scene.
  EXPECT_EQ(KXPInputController::keyButtonCount(42), 1u);

  // Another model moves the registration to its key; "no key" registers nothing.
  KXModelObjectButton* unbound = buttonModel();
  button->setUserObject(unbound);
  EXPECT_EQ(KXPInputController::keyButtonCount(42), 0u);
  button->setUserObject(model);
  EXPECT_EQ(KXPInputController::keyButtonCount(42), 1u);
  // If a button without a key were registered all the same, it would be counted under -1.
  KXPObjectButton::createFromModel(unbound, nullptr);
  EXPECT_EQ(KXPInputController::keyButtonCount(-1), 0u);

  step(0.0f);  // nobody holds the buttons: they die and leave the key table
  // A button has to take itself out as it dies, since an entry left behind would point to a freed
  // object.
  EXPECT_EQ(KXPInputController::keyButtonCount(42), 0u);
}

TEST_F(ButtonTest, BoundKeysPressAndActivateTheButtonsOfTheScreenGiven) {
  testing_support::LogCapture log;
  FakeScreen* top = FakeScreen::create();
  FakeScreen* below = FakeScreen::create();
  runningScene()->addChild(top);
  runningScene()->addChild(below);
  KXModelObjectButton* model = buttonModel(KXModelObjectButtonUrl::kClassName);
  attributeOf<KXPAttributeKey>(model, "Keyboard Key")->setValue(7);
  KXPObjectButton* onTop = KXPObjectButton::createFromModel(model, top);
  KXPObjectButton* underneath = KXPObjectButton::createFromModel(model, below);
  // The button on top sits inside a menu, so it has to be found although it is not a direct child
  // of its screen.
  CCNode* menu = CCNode::create();
  menu->addChild(onTop);
  top->addChild(menu);
  below->addChild(underneath);
  EXPECT_EQ(onTop->parentScreen(), top);

  // Both buttons share one model and so the key 7; the screen passed in decides which of them
  // answers.
  EXPECT_TRUE(KXPInputController::keyButtonPressed(7, top));
  EXPECT_TRUE(onTop->isSelected());
  EXPECT_FALSE(underneath->isSelected());
  EXPECT_TRUE(KXPInputController::keyButtonReleased(7, top));
  EXPECT_FALSE(onTop->isSelected());
  // The empty URL makes the activation visible: the line belongs to the URL kind, so its own
  // activate ran and not just that of the plain button.
  EXPECT_EQ(log.count("Button URL is empty"), 1u) << "releasing activates the kind's own way";

  // A screen without buttons gives false even though key 7 is bound on other screens.
  EXPECT_FALSE(KXPInputController::keyButtonPressed(7, FakeScreen::create()));
  EXPECT_FALSE(KXPInputController::keyButtonPressed(8, top)) << "no button has that key";
  EXPECT_FALSE(KXPInputController::keyButtonPressed(7, nullptr));
}

TEST_F(ButtonTest, PressAndReleaseCallTheHandlersAndPlayTheSoundsOnlyWhenEnabled) {
  KXModelObjectButton* model = buttonModel();
  KXModelSound* click = sound();
  KXModelSound* release = sound();
  attributeOf<KXPAttributeSound>(model, "Click Sound")->setSound(click);
  attributeOf<KXPAttributeSound>(model, "Release Sound")->setSound(release);
  KXPObjectButton* button = KXPObjectButton::createFromModel(model, nullptr);
  FakeSubscriber pressTarget;
  FakeSubscriber releaseTarget;
  const SEL_MenuHandler heard = menu_selector(FakeSubscriber::heard);

  // A press handler and no release handler, so one press and release makes one call, with the
  // button as the sender.
  button->setInputHandlers(&pressTarget, heard, nullptr);
  button->press();
  button->releaseAndActivate();
  EXPECT_EQ(pressTarget.senders, std::vector<CCObject*>{button});
  EXPECT_EQ(played(), (std::vector<std::string>{click->filePath(), release->filePath()}));

  // The new pair replaces the earlier target too. It has only a release handler, so the disabled
  // button is tested on release, where an enabled one would call it.
  button->setInputHandlers(&releaseTarget, nullptr, heard);
  button->setEnabled(false);
  button->press();
  button->releaseAndActivate();
  EXPECT_TRUE(releaseTarget.senders.empty()) << "a disabled button calls no handler";
  EXPECT_TRUE(played().empty()) << "and plays no sound";

  button->setEnabled(true);
  // Without a target the handlers are not called: pressTarget keeps the one call from the first
  // press.
  button->setInputHandlers(nullptr, heard, heard);
  button->press();
  EXPECT_EQ(pressTarget.senders.size(), 1u) << "no handler without a target";

  // A menu target replaces the handlers; activation calls it.
  button->setInputHandlers(&pressTarget, heard, heard);
  button->setTarget(&releaseTarget, heard);
  // Setting the menu target has cleared the press handler, so the press that follows reaches
  // nobody and the activation alone calls releaseTarget.
  EXPECT_EQ(button->pressHandler(), nullptr);
  button->press();
  button->releaseAndActivate();
  EXPECT_EQ(pressTarget.senders.size(), 1u);
  EXPECT_EQ(releaseTarget.senders, std::vector<CCObject*>{button});
}

TEST_F(ButtonTest, AutohideFadesOnceWhileVisibleAndThenTheModelOpacityNoLongerApplies) {
  KXModelObjectButton* model = buttonModel();
  model->imageAttribute()->setSpriteContainer(containerWithSprites(1));
  // The keyed part takes opacity 1 down by 0.5 at second 1, which shows as 127 of 255.
  keyOpacity(model, -0.5f);
  KXPObjectButton* steady = KXPObjectButton::createFromModel(model, nullptr);
  steady->update(1.0f);
  EXPECT_EQ(dynamic_cast<CCSprite*>(steady->getNormalImage())->getOpacity(), 127);
  steady->update(99.0f);
  EXPECT_FALSE(steady->isFaded()) << "Autohide 0 never fades";

  setFloat(model, "Autohide", 3.0f);
  KXPObjectButton* button = KXPObjectButton::createFromModel(model, nullptr);
  // The fade is an action, and it runs only while the button is in the running scene.
  runningScene()->addChild(button);
  button->update(2.5f);
  button->setVisible(false);
  // This brings the button to 3.5 seconds, past its limit of 3, but a hidden button does not start
  // to fade.
  button->update(1.0f);
  EXPECT_FALSE(button->isFaded());
  button->setVisible(true);
  // No time passes here. The hidden second has counted towards the 3.5, so being visible again is
  // enough to start the fade.
  button->update(0.0f);
  EXPECT_TRUE(button->isFaded());
  step(0.0f);  // the first tick of a new action only starts it
  step(2.5f);
  EXPECT_EQ(dynamic_cast<CCSprite*>(button->getNormalImage())->getOpacity(), 0);
  // An opacity still taken from the model would bring the button back into view, so once it has
  // faded update must leave the opacity alone.
  button->update(0.5f);
  EXPECT_EQ(dynamic_cast<CCSprite*>(button->getNormalImage())->getOpacity(), 0);
}

TEST_F(ButtonTest, TouchEmulationPressesOnceWhenItReachesOneHalfAndReleasesOnceBelow) {
  KXModelObjectButton* model = buttonModel();
  KXPAttributeFloat* emulation = attributeOf<KXPAttributeFloat>(model, "Touch Emulation");
  // One value per second: above one half at 1, still above at 2, below at 3, and exactly one half
  // at 4, which already counts as a touch.
  const float track[] = {0.0f, 0.6f, 0.7f, 0.4f, 0.5f};
  for (int second = 0; second < 5; ++second) emulation->addKeyframe(track[second], static_cast<float>(second), 0);
  RecordingButton* button = RecordingButton::create();
  // create() takes no model, so it is set here, before the first update reads the keyed track.
  button->setModel(model);
  // Starts at time 0 with the value 0. Events of this call are not compared, as the loop clears
  // the list before each second.
  button->update(0.0f);
  const Events expected[] = {{"pressed"}, {}, {"released", "activated"}, {"pressed"}};
  for (const Events& events : expected) {
    button->events.clear();
    button->update(1.0f);
    // The empty entry for second 2 shows that holding the value above one half does not press
    // again.
    EXPECT_EQ(button->events, events) << "at " << button->elapsed() << " s";
  }
}

TEST_F(ButtonTest, LinkButtonsWithoutAnAddressSayWhatIsMissing) {
  testing_support::LogCapture log;
  KXModelObjectButton* page = buttonModel(KXModelObjectButtonFacebook::kClassName);
  KXPObjectButton* facebook = KXPObjectButton::createFromModel(page, nullptr);
  facebook->activate();
  setString(page, "Facebook URL", "https://example.org/page");
  facebook->activate();
  // Both the address and the ID are needed: with neither set the first activation reports it, and
  // with the address alone the second does too.
  EXPECT_EQ(log.count("Facebook button URL and ID is empty"), 2u);
  setString(page, "Facebook ID", "1234");
  facebook->activate();
  // Still 2, because with both set the third activation adds no line.
  EXPECT_EQ(log.count("Facebook button URL and ID is empty"), 2u);

  KXModelObjectButton* link = buttonModel(KXModelObjectButtonUrl::kClassName);
  KXPObjectButton* url = KXPObjectButton::createFromModel(link, nullptr);
  url->activate();
  // Set after the button was made and still found, because the model is read when the button is
  // activated.
  setString(link, "URL", "https://example.org");
  url->activate();
  EXPECT_EQ(log.count("Button URL is empty"), 1u);
}
