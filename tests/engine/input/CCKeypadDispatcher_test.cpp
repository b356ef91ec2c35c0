/*
 * Checks how key events are passed to registered delegates, with recorders writing each callback
 * to one ordered log. The dispatcher retains a delegate while it is registered, so the tests
 * follow reference counts as well as calls. Delegates may be added or removed from inside a
 * callback, and the last test covers what the running event and the next one then see.
 */
#include "engine/input/CCKeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/CCKeypadDelegate.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

using namespace cc;

namespace {

class CCKeypadDispatcherTest : public testing_support::HeadlessEngine {
 protected:
  CCKeypadDispatcher* keypad() const { return director()->getKeypadDispatcher(); }
  std::vector<std::string> calls;
};

class KeyRecorder : public CCObject, public CCKeypadDelegate {
 public:
  KeyRecorder(std::vector<std::string>* calls, std::string name) : m_calls(calls), m_name(std::move(name)) {}
  ~KeyRecorder() override {
    if (destroyed) *destroyed = true;
  }
  void keyBackClicked() override {
    m_calls->push_back(m_name + ".back");
    // The hook may drop the dispatcher's registration of this very object. The write to m_name
    // after it would touch freed memory if nothing kept the recorder alive until the return.
    if (onBack) onBack();
    m_name += "";  // still alive here after unregistering itself
  }
  void keyMenuClicked() override { m_calls->push_back(m_name + ".menu"); }
  void onKeyDown(int code) override { m_calls->push_back(m_name + ".down" + std::to_string(code)); }
  void onKeyUp(int code) override { m_calls->push_back(m_name + ".up" + std::to_string(code)); }

  std::function<void()> onBack;
  bool* destroyed = nullptr;

 private:
  std::vector<std::string>* m_calls;
  std::string m_name;
};

}  // namespace

TEST_F(CCKeypadDispatcherTest, EveryDelegateGetsEachEventInRegistrationOrder) {
  // With nobody registered the dispatch reports false; the same call returns true once there are
  // delegates.
  EXPECT_FALSE(keypad()->dispatchKeypadMSG(kTypeBackClicked));
  KeyRecorder* controller = new KeyRecorder(&calls, "controller");
  KeyRecorder* field = new KeyRecorder(&calls, "field");
  keypad()->addDelegate(controller);
  keypad()->addDelegate(field);
  EXPECT_TRUE(keypad()->dispatchKeypadMSG(kTypeBackClicked));
  keypad()->dispatchKeypadMSG(kTypeMenuClicked);
  keypad()->dispatchKeyDown(19);
  keypad()->dispatchKeyUp(100);
  EXPECT_EQ(calls, (std::vector<std::string>{"controller.back", "field.back", "controller.menu", "field.menu",
                                             "controller.down19", "field.down19", "controller.up100", "field.up100"}));
  // Retained while registered; a stranger's removal is harmless.
  EXPECT_EQ(field->retainCount(), 2u);
  // The second removal finds nothing to remove and must not release again, or the count would fall
  // below the test's own reference.
  keypad()->removeDelegate(field);
  keypad()->removeDelegate(field);
  EXPECT_EQ(field->retainCount(), 1u);
  controller->release();
  field->release();
}

TEST_F(CCKeypadDispatcherTest, ChangesDuringADispatchAreSafeAndApplyToTheNextEvent) {
  bool destroyed = false;
  KeyRecorder* screen = new KeyRecorder(&calls, "screen");
  KeyRecorder* later = new KeyRecorder(&calls, "later");
  KeyRecorder* added = new KeyRecorder(&calls, "added");
  // The flag lives outside the recorder, so it can be read after the recorder is gone.
  screen->destroyed = &destroyed;
  keypad()->addDelegate(screen);
  keypad()->addDelegate(later);
  screen->release();  // the dispatcher holds the last reference
  // During the first event, later is removed before its turn and is skipped, while added has to
  // wait. The first event therefore logs only screen.back and the second only added.back.
  screen->onBack = [this, screen, later, added] {
    keypad()->removeDelegate(screen);
    keypad()->removeDelegate(later);
    keypad()->addDelegate(added);
  };
  keypad()->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_TRUE(destroyed);
  keypad()->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(calls, (std::vector<std::string>{"screen.back", "added.back"}));
  // Only the reference from new is left, which shows that removal during the dispatch gave back
  // the dispatcher's one.
  EXPECT_EQ(later->retainCount(), 1u);
  later->release();
  keypad()->removeAllDelegates();
  added->release();

  testing_support::LogCapture log;
  // The delegate list is empty by now, so the log line for the unknown message type does not
  // depend on anyone listening.
  keypad()->dispatchKeypadMSG(static_cast<ccKeypadMSGType>(9));
  EXPECT_EQ(log.count("[CCKeypadDispatcher]"), 1u);
}
