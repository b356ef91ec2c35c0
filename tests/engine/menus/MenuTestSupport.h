#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/menus/CCMenuItemSprite.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSprite.h"
#include "tests/engine/support/EngineFixture.h"

namespace testing_support {

// A sprite of the given size without a texture: an image for menu items.
inline cc::CCSprite* box(float width, float height) {
  cc::CCSprite* sprite = cc::CCSprite::create();
  sprite->setTextureRect(cc::CCRect(0, 0, width, height));
  return sprite;
}

// A menu item that writes what happens to it to a log, and can run code when activated.
class LoggedItem : public cc::CCMenuItemSprite {
 public:
  static LoggedItem* make(std::vector<std::string>* log, const std::string& name, float width = 40, float height = 20) {
    LoggedItem* item = new LoggedItem(log, name);
    item->initWithNormalSprite(box(width, height), nullptr, nullptr, item, menu_selector(LoggedItem::pressed));
    item->autorelease();
    return item;
  }
  ~LoggedItem() override {
    if (destroyed) *destroyed = true;
  }
  void selected() override {
    m_log->push_back(m_name + ".selected");
    CCMenuItemSprite::selected();
  }
  void unselected() override {
    m_log->push_back(m_name + ".unselected");
    CCMenuItemSprite::unselected();
  }
  void pressed(cc::CCObject* sender) {
    m_log->push_back(m_name + (sender == this ? ".activated" : ".activated by another"));
    if (onActivate) onActivate();
    // Still alive after whatever the activation removed.
    m_name += "";
  }

  std::function<void()> onActivate;
  bool* destroyed = nullptr;

 private:
  LoggedItem(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

  std::vector<std::string>* m_log;
  std::string m_name;
};

// A running scene and touches at GL points (y up).
class MenuTest : public HeadlessEngine {
 protected:
  void SetUp() override {
    HeadlessEngine::SetUp();
    m_scene = cc::CCScene::create();
    director()->replaceScene(m_scene);
    director()->stepFrame(0.0f);
  }
  cc::CCScene* scene() const { return m_scene; }

  static cc::CCPoint view(float x, float y) { return cc::CCPoint(x, director()->getWinSize().height - y); }
  static void press(float x, float y) { director()->getTouchDispatcher()->handleTouchBegan(0, view(x, y)); }
  static void move(float x, float y) { director()->getTouchDispatcher()->handleTouchMoved(0, view(x, y)); }
  static void release(float x, float y) { director()->getTouchDispatcher()->handleTouchEnded(0, view(x, y)); }
  static void tap(float x, float y) {
    press(x, y);
    release(x, y);
  }

  std::vector<std::string> log;

 private:
  cc::CCScene* m_scene = nullptr;
};

}  // namespace testing_support
