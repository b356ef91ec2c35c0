/*
 * Checks that purchases and alerts answer their target before the call returns, while exit and
 * window mode requests wait for the next pollEvents of a headless view. The fixture installs that
 * view ahead of the test body and afterwards clears the delegate and the shared view, because both
 * live in shared instances that outlast a test. The last test joins the score tables, the world
 * key source and the loaded settings to see which number would be reported.
 */
#include "services/platform/KXPlatformController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/view/CCEGLView.h"
#include "services/platform/KXPurchaseController.h"
#include "services/progress/KXScoreTables.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace catalogue_testing;
using namespace model_testing;
using testing_support::LogCapture;

namespace {

// Counts its destruction; answers purchases and alerts.
class Listener : public cc::CCObject {
 public:
  explicit Listener(int* destroyed = nullptr) : m_destroyed(destroyed) {}
  ~Listener() override {
    if (m_destroyed != nullptr) ++*m_destroyed;
  }
  void purchased(const std::string& productId) { m_products.push_back(productId); }
  void answered(bool yes) { m_answers.push_back(yes); }
  // Sets another delegate while its completion runs.
  void purchasedAndLeave(const std::string& productId) {
    // Records first: the next call gives up the controller's reference, which may be the last one
    // left.
    m_products.push_back(productId);
    KXPurchaseController::sharedInstance()->setDelegate(nullptr, nullptr);
  }

  std::vector<std::string> m_products;
  std::vector<bool> m_answers;

 private:
  int* m_destroyed;
};

class PlatformTest : public services_testing::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    m_view = cc::CCEGLView::createHeadless();
    cc::CCDirector::sharedDirector()->setOpenGLView(m_view);
  }
  void TearDown() override {
    KXPurchaseController::sharedInstance()->setDelegate(nullptr, nullptr);
    platform()->showAlert("", nullptr, nullptr);
    cc::CCEGLView::purgeSharedOpenGLView();
    StoreTest::TearDown();
  }
  static KXPlatformController* platform() { return KXPlatformController::sharedInstance(); }

  cc::CCEGLView* m_view = nullptr;
};

}  // namespace

TEST_F(PlatformTest, APurchaseCompletesAtOnceWithItsProductId) {
  KXPurchaseController* store = KXPurchaseController::sharedInstance();
  store->purchase("gems.100");  // no delegate: nothing

  int destroyed = 0;
  // A new CCObject has one reference. Once the controller has retained it and the test has
  // released its own, the raw pointer is usable just as long as the delegate stays set.
  Listener* buyer = new Listener(&destroyed);
  store->setDelegate(buyer, purchase_selector(Listener::purchased));
  buyer->release();  // the bridge keeps it until another delegate is set
  store->purchase("gems.100");
  store->purchase("remove.ads");
  EXPECT_EQ(buyer->m_products, (std::vector<std::string>{"gems.100", "remove.ads"}));

  // A delegate that replaces itself during its completion outlives the call.
  store->setDelegate(buyer, purchase_selector(Listener::purchasedAndLeave));
  store->purchase("level.pack");
  // The controller's reference was the last, so the listener is gone when purchase returns and
  // buyer must not be read from here on.
  EXPECT_EQ(destroyed, 1);
  store->purchase("after");  // no delegate any more
}

TEST_F(PlatformTest, AnAlertAnswersYesAtOnceWhenItHasATarget) {
  Listener* listener = new Listener();
  platform()->showAlert("Reset all progress?", listener, alert_selector(Listener::answered));
  EXPECT_EQ(listener->m_answers, (std::vector<bool>{true}));
  platform()->showAlert("Sorry!", nullptr, nullptr);  // nobody to answer
  platform()->showAlert("Sorry!", listener, nullptr);
  EXPECT_EQ(listener->m_answers.size(), 1u);
  listener->release();
}

TEST_F(PlatformTest, ExitWritesItsTextAndEndsTheLoopAtTheNextPump) {
  LogCapture log;
  testing::internal::CaptureStdout();
  platform()->exitGame();
  const std::string written = testing::internal::GetCapturedStdout();
  EXPECT_EQ(written, "Doing exit...");
  EXPECT_EQ(log.count("Exit"), 1u);
  // The exit request is consumed by one poll: this one returns false to end the loop, the one
  // after it true again.
  EXPECT_FALSE(m_view->pollEvents());
  EXPECT_TRUE(m_view->pollEvents());
}

TEST_F(PlatformTest, AModeRequestReachesTheWindowHookAtTheNextPump) {
  std::vector<std::uintptr_t> requests;
  m_view->setWndProc([&requests](unsigned int message, std::uintptr_t wParam, std::intptr_t, bool*) -> long {
    if (message == cc::kCCWindowMessageModeRequest) requests.push_back(wParam);
    return 0;
  });
  platform()->requestFullscreen(true);
  platform()->requestFullscreen(false);
  EXPECT_TRUE(requests.empty());  // the caller returns first
  EXPECT_TRUE(m_view->pollEvents());
  // One pump delivers both requests in the order made, wParam 1 for fullscreen and 0 for leaving
  // it; the later one does not replace the earlier.
  EXPECT_EQ(requests, (std::vector<std::uintptr_t>{1, 0}));
}

TEST_F(PlatformTest, TheReportedScoreIsTheCurrentWorldsBestOfTheDocumentsType) {
  std::string world = "Forest";
  // The source captures world by reference, so assigning "Unplayed" below switches the world
  // without installing the source again.
  setWorldKeySource([&world] { return world; });
  KXScoreRecord& forest = scoreRecordForKey("Forest");
  forest.distance.best = 812.5f;
  forest.coins.best = 31;
  forest.points.best = 400;
  // Differs from best, so a report of the running value would show up as 12 instead of 400.
  forest.points.current = 12;
  const struct {
    const char* type;
    float reported;
  } rows[] = {{"Distance", 812.5f}, {"Coins Collected", 31.0f}, {"Points Collected", 400.0f}, {"", 0.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    load({entry("KXModelGeneralSettings", controller().nextId(), {{"scoreType", str(row.type)}})});
    EXPECT_EQ(platform()->scoreToReport(), row.reported);
  }
  world = "Unplayed";
  // Taken before any query about the unplayed world, so a record entered by a mere lookup would
  // change the text.
  const std::string before = serializeScores();
  platform()->reportScore();
  EXPECT_EQ(platform()->scoreToReport(), 0.0f);
  EXPECT_EQ(serializeScores(), before);  // nothing changes, no record entered
  EXPECT_FALSE(platform()->isGameServicesEnabled());
}
