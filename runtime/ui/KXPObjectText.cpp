/*
 * Keeps a label child in step with its model: each update advances the clock, starts the fade when
 * due, then places the label, sets its opacity and, for score and loading labels, rewrites its
 * string. The model builds the label once, in initLabel, and later calls find it by its tag. Score
 * strings come from scoreText, which picks a world's record, then a type, then an amount.
 */
#include "runtime/ui/KXPObjectText.h"

#include <algorithm>
#include <string>

#include "engine/actions/CCFadeTo.h"
#include "engine/actions/CCRepeat.h"
#include "engine/base/CCArray.h"
#include "engine/text/CCLabelBMFont.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"
#include "runtime/objects/KXPModelPlacement.h"
#include "services/progress/KXScoreTables.h"

using namespace cc;

namespace {

constexpr float kAutohideFadeSeconds = 2.0f;

template <typename T>
T amountOf(const KXScoreValue<T>& value, const std::string& amount) {
  // Any amount other than these two names gives the current value.
  if (amount == "kScoreBest") return value.best;
  if (amount == "kScoreTotal") return value.total;
  return value.current;
}

// As a stream in the classic locale with fixed notation and no decimals writes it. Without decimals
// nothing in the text depends on the locale.
std::string wholeNumber(float value) { return wholeNumberText(static_cast<double>(value)); }

// Whole amounts stay integers here, since a float holds them exactly only up to 16,777,216.
std::string wholeNumber(int value) { return std::to_string(value); }

}  // namespace

KXPObjectText* KXPObjectText::create(KXModelObjectLabel* model) {
  if (model == nullptr) return nullptr;
  KXPObjectText* text = new KXPObjectText(model);
  text->init();
  text->initLabel();
  text->autorelease();
  return text;
}

KXPObjectText::KXPObjectText(KXModelObjectLabel* model) : m_model(model) { setKind(KXPObjectKindText); }

KXPObjectText::~KXPObjectText() = default;

void KXPObjectText::initLabel() {
  CCLabelBMFont* label = m_model->createLabel();
  if (label == nullptr) {
    debugLog("[KXPObjectText] - label \"%s\" (id %u): no usable font; it shows no text", m_model->name().c_str(),
             m_model->id());
    // The object stays usable without its child: update still advances the clock and returns once
    // label() gives null.
    return;
  }
  addChild(label, m_model->zDepth(), kLabelTag);
}

KXModel* KXPObjectText::model() const { return m_model; }

CCLabelBMFont* KXPObjectText::label() const { return dynamic_cast<CCLabelBMFont*>(getChildByTag(kLabelTag)); }

std::string KXPObjectText::scoreText(const KXModelObjectLabel& model) {
  const std::string& world = model.world();
  const KXScoreRecord& record = world == "kCurrentWorld" ? currentWorldScoreRecord()
                                                         : scoreRecordForKey(world == "kGlobal" ? "" : world);
  const std::string& type = model.scoreType();
  const std::string& amount = model.amount();
  if (type == "kScoreDistance") return wholeNumber(amountOf(record.distance, amount));
  if (type == "kScorePoints") return wholeNumber(amountOf(record.points, amount));
  // Any type other than distance or points falls through to the coins.
  return wholeNumber(amountOf(record.coins, amount));
}

void KXPObjectText::update(float dt) {
  m_time += dt;
  const float autohide = m_model->autohide();
  // The time must be positive for a fade to happen, and m_faded keeps later updates from adding a
  // second one.
  if (autohide > 0.0f && isVisible() && !m_faded && m_time >= autohide) {
    for (CCObject* child : *getChildren()) {
      static_cast<CCNode*>(child)->runAction(CCRepeat::create(CCFadeTo::create(kAutohideFadeSeconds, 0), 1));
    }
    m_faded = true;
  }
  CCLabelBMFont* text = label();
  if (text == nullptr) return;
  // The keyframes move the label child; this node's own position is left as it is.
  placeAtModel(*text, *m_model, m_time, m_track, m_model->stickToEdge());
  // From the start of the fade only its action may write the opacity; before that, 0.5 is written
  // as 127.
  if (!m_faded) {
    const float opacity = std::clamp(m_model->opacity(m_time, m_track), 0.0f, 1.0f);
    text->setOpacity(static_cast<unsigned char>(static_cast<int>(opacity * 255.0f)));
  }
  const std::string& action = m_model->action();
  // With any other action the label keeps the string it already has.
  if (action == KXModelObjectLabel::kScoreVector) {
    text->setString(scoreText(*m_model));
  } else if (action == KXModelObjectLabel::kLoadingCounter) {
    const KXModelController* controller = KXModelController::existingInstance();
    text->setString(std::to_string(controller != nullptr ? controller->loadingProgress() : 0));
  }
}
