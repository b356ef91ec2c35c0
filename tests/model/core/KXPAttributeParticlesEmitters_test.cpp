/*
 * Checks the list of emitters a particles model holds: loading it by ids, and passing
 * registration, removal and cloning on to the emitters. The particles model and its list move
 * through the controller's registry together. Emitters taken out of the registry are freed by the
 * controller's clean(), which the tests follow through a count of destroyed models.
 */
#include "model/core/KXPAttributeParticlesEmitters.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

using ParticlesEmittersAttributeTest = ModelTest;

TEST_F(ParticlesEmittersAttributeTest, ListsRegisteredEmittersAndSkipsEverythingElse) {
  FakeParticles* particles = registered<FakeParticles>();
  FakeEmitter* first = registered<FakeEmitter>();
  FakeEmitter* second = registered<FakeEmitter>();
  KXModel* other = registered<FakeSound>();
  testing_support::LogCapture log;
  // The order of the ids and the repeated one are kept, giving second, first, second. The sound,
  // the unknown 9999 and the empty dictionary are skipped, with two log lines between them.
  particles->m_emitters->loadConnections(parse(
      dict({{"emitters", array({str(std::to_string(second->id())), str(std::to_string(other->id())), str("9999"),
                                dict({}), str(std::to_string(first->id())), str(std::to_string(second->id()))})}})));
  EXPECT_EQ(particles->m_emitters->emitters(), (std::vector<KXModel*>{second, first, second}));
  EXPECT_EQ(log.count("[KXPAttributeParticlesEmitters]"), 2u);

  const CCArray* ids = dynamic_cast<const CCArray*>(particles->m_emitters->saveConnections()->objectForKey("emitters"));
  ASSERT_NE(ids, nullptr);
  EXPECT_EQ(ids->count(), 3u);

  particles->m_emitters->loadConnections(parse(dict({{"emitters", str("not an array")}})));
  // A value that is not an array leaves the loaded list as it was, instead of emptying it.
  EXPECT_EQ(particles->m_emitters->emitters().size(), 3u);
}

TEST_F(ParticlesEmittersAttributeTest, RemovingTheParticlesRemovesTheEmittersWhichTheCleanThenFreesOnce) {
  FakeParticles* particles = registered<FakeParticles>();
  FakeEmitter* emitter = registered<FakeEmitter>();
  particles->m_emitters->addEmitter(emitter);
  particles->m_emitters->addEmitter(emitter);  // listed twice: still freed once
  particles->remove();
  EXPECT_FALSE(controller().isRegistered(particles));
  EXPECT_FALSE(controller().isRegistered(emitter));
  EXPECT_TRUE(particles->m_emitters->emitters().empty());

  // The count is compared with its state before the clean, so destructions from earlier on do not
  // matter.
  const int before = destroyed("KXModelObjectAssetParticlesEmitter");
  controller().clean();
  EXPECT_EQ(destroyed("KXModelObjectAssetParticlesEmitter"), before + 1);
}

TEST_F(ParticlesEmittersAttributeTest, RegisteringParticlesRegistersTheirEmittersAndCopiesCloneThem) {
  FakeParticles* particles = new FakeParticles();
  FakeEmitter* emitter = new FakeEmitter();
  particles->m_emitters->addEmitter(emitter);
  // Neither model was registered up to here; adding the particles brings the emitter in with them.
  controller().addModel(particles, -1);
  EXPECT_TRUE(controller().isRegistered(emitter));

  FakeParticles* copy = dynamic_cast<FakeParticles*>(particles->clone());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->m_emitters->emitters().size(), 1u);
  KXModel* emitterCopy = copy->m_emitters->emitters()[0];
  EXPECT_NE(emitterCopy, emitter);
  // The clone holds a registered emitter of its own, so removing one particles model does not take
  // the other's emitter along.
  EXPECT_TRUE(controller().isRegistered(emitterCopy));

  // Copying onto a list drops the emitters it had.
  copy->m_emitters->copyFrom(particles->m_emitters);
  EXPECT_FALSE(controller().isRegistered(emitterCopy));
  // The list was emptied before the source's emitter was cloned into it; appending would give 2.
  EXPECT_EQ(copy->m_emitters->emitters().size(), 1u);
}
