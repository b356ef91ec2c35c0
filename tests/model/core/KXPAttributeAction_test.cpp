/*
 * Checks the links between action outputs and inputs. An output has at most one input, while an
 * input may have many outputs, and both ends record the link, so each change has to update the two
 * sides together. Just the output stores the link, as the id of the input's owner plus the input's
 * name; loading finds the owner by id and the input by name or index. Changes to links also run
 * the node refresher while automatic refresh is on, which the fixture counts.
 */
#include "model/core/KXPAttributeAction.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelRefreshers.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

class ActionAttributeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The refresher does nothing but count. Each test gets a new fixture, so the count starts at
    // zero.
    KXModelRefreshers::add(KXModelRefresher::kNodeUI, [this] { ++m_refreshes; });
    m_nodeA = registered<KXModel>("KXNodeUI");
    m_nodeB = registered<KXModel>("KXNodeUI");
  }
  // Takes the class name as an argument so that a plain KXModel can stand as a "KXNodeUI". It
  // hides the base fixture's function of the same name inside this class and its tests.
  template <class Model>
  KXModel* registered(const char* className) {
    KXModel* model = new Model(className, "");
    controller().addModel(model, -1);
    return model;
  }
  // Some tests below pass the kind as a number: 0 makes an input and 1 an output.
  static KXPAttributeAction* action(KXModel* model, const char* name, int kind) {
    return model->addAttributeOfKind<KXPAttributeAction>(name, 0, nullptr, kind);
  }
  KXModel* m_nodeA = nullptr;
  KXModel* m_nodeB = nullptr;
  int m_refreshes = 0;
};

}  // namespace

TEST_F(ActionAttributeTest, AnOutputLinksToOneInputAndMovingItLeavesTheFirst) {
  KXPAttributeAction* out = action(m_nodeA, "Load", KXPAttributeAction::kOutput);
  KXPAttributeAction* inA = action(m_nodeB, "In", KXPAttributeAction::kInput);
  KXPAttributeAction* inB = action(m_nodeB, "Other In", KXPAttributeAction::kInput);

  out->connect(inA);
  EXPECT_EQ(out->linkedInput(), inA);
  EXPECT_TRUE(inA->isLinkedTo(out));
  inB->connect(out);  // from the input side, the output moves
  EXPECT_EQ(out->linkedInput(), inB);
  // The old input must forget the output as well; otherwise it would list a link that the output
  // no longer has.
  EXPECT_FALSE(inA->isLinkedTo(out));
  EXPECT_TRUE(inB->isLinkedTo(out));
  EXPECT_EQ(inA->links().size(), 0u);
  EXPECT_EQ(inB->links().size(), 1u);
  EXPECT_GT(m_refreshes, 0);

  // Two inputs, two outputs, a disabled end, an output's disconnect: nothing changes.
  KXPAttributeAction* out2 = action(m_nodeB, "Out", KXPAttributeAction::kOutput);
  // Every call up to the last connect must be refused. The final one joins an output to an input,
  // which would normally work, so it fails just because the input was disabled first. An output
  // also ignores disconnect, even when given its real input; unlink is the call that frees it.
  inA->connect(inB);
  out->connect(out2);
  out->disconnect(inB);
  inA->setEnabled(false);
  out2->connect(inA);
  EXPECT_EQ(out2->linkedInput(), nullptr);
  EXPECT_EQ(out->linkedInput(), inB);
  EXPECT_TRUE(inA->links().empty());
}

TEST_F(ActionAttributeTest, UnlinkingAnInputWithThreeOutputsUnlinksAllFour) {
  KXPAttributeAction* input = action(m_nodeA, "In", KXPAttributeAction::kInput);
  KXPAttributeAction* outputs[3] = {action(m_nodeB, "A", 1), action(m_nodeB, "B", 1), action(m_nodeB, "C", 1)};
  for (KXPAttributeAction* output : outputs) output->connect(input);
  ASSERT_EQ(input->links().size(), 3u);
  // Three outputs are enough to show an entry being skipped if the list shrinks while it's being
  // walked.
  input->unlink();
  EXPECT_TRUE(input->links().empty());
  for (KXPAttributeAction* output : outputs) EXPECT_EQ(output->linkedInput(), nullptr);

  // disconnect on the input side drops just that output.
  outputs[0]->connect(input);
  outputs[1]->connect(input);
  input->disconnect(outputs[0]);
  EXPECT_EQ(outputs[0]->linkedInput(), nullptr);
  EXPECT_EQ(outputs[1]->linkedInput(), input);
  EXPECT_EQ(input->links().size(), 1u);
}

TEST_F(ActionAttributeTest, TheRefreshRunsOnlyWhileAutomaticRefreshIsOn) {
  KXPAttributeAction* input = action(m_nodeA, "In", 0);
  KXPAttributeAction* output = action(m_nodeB, "Out", 1);
  // Neither the connect nor the unlink is counted, and they aren't made up for later: after
  // switching back on, one connect gives exactly one refresh.
  controller().setAutoRefresh(false, false);
  output->connect(input);
  input->unlink();
  EXPECT_EQ(m_refreshes, 0);
  controller().setAutoRefresh(true, false);
  output->connect(input);
  EXPECT_EQ(m_refreshes, 1);
}

TEST_F(ActionAttributeTest, OutputsStoreTheirInputByOwnerIdAndNameAndReadItBack) {
  KXPAttributeAction* output = action(m_nodeA, "Load", 1);
  m_nodeB->addAttributeOfKind<KXPAttributeString>("In");  // same name, not an action: passed over
  KXPAttributeAction* input = action(m_nodeB, "In", 0);
  output->connect(input);
  CCDictionary* links = output->saveConnections();
  EXPECT_EQ(links->valueForKey("connectedModelId")->uintValue(), m_nodeB->id());
  EXPECT_STREQ(links->valueForKey("attributeName")->getCString(), "In");
  EXPECT_STREQ(links->valueForKey("isAction")->getCString(), "true");
  // The input writes nothing, so a link is stored once and not from both ends.
  EXPECT_EQ(input->saveConnections()->count(), 0u);

  // Drops the live link first, so the check after loading can't pass on the old one.
  output->unlink();
  output->loadConnections(links);
  EXPECT_EQ(output->linkedInput(), input);
  // Inputs ignore links dictionaries.
  KXPAttributeAction* other = action(m_nodeA, "Other In", 0);
  other->loadConnections(links);
  EXPECT_TRUE(other->links().empty());
}

TEST_F(ActionAttributeTest, ReadingByIndexOrNameChecksTheTargetAndLogsWhatItCannotLink) {
  KXPAttributeAction* output = action(m_nodeA, "Load", 1);
  m_nodeB->addAttributeOfKind<KXPAttributeString>("Not an action");
  KXPAttributeAction* input = action(m_nodeB, "In", 0);
  const std::string nodeB = std::to_string(m_nodeB->id());
  testing_support::LogCapture log;
  // The owner's "Name" is at index 0, the string attribute at 1 and the input at 2, so index 2
  // links and index 1 is refused as the wrong kind. Model id 0, index 0 and a negative index stand
  // for no link and stay silent. An unknown model, a missing name, index 77 and the wrong kind are
  // logged, as each names a target that can't be used.
  const struct {
    std::string links;
    bool linked;
    bool logged;
  } rows[] = {
      {dict({{"connectedModelId", str("0")}, {"attributeName", str("In")}}), false, false},
      {dict({{"connectedModelId", str("9999")}, {"attributeName", str("In")}}), false, true},
      {dict({{"connectedModelId", str(nodeB)}, {"attributeName", str("Missing")}}), false, true},
      {dict({{"connectedModelId", str(nodeB)}, {"connectedAttrIndex", str("0")}}), false, false},
      {dict({{"connectedModelId", str(nodeB)}, {"connectedAttrIndex", str("-4")}}), false, false},
      {dict({{"connectedModelId", str(nodeB)}, {"connectedAttrIndex", str("77")}}), false, true},
      {dict({{"connectedModelId", str(nodeB)}, {"connectedAttrIndex", str("1")}}), false, true},
      {dict({{"connectedModelId", str(nodeB)}, {"connectedAttrIndex", str("2")}}), true, false},
      {dict({{"connectedModelId", str(nodeB)}, {"attributeName", str("In")}}), true, false},
  };
  for (const auto& row : rows) {
    // Clears both the link and the log, so a row can't pass on the result of the one before.
    output->unlink();
    log.clear();
    output->loadConnections(parse(row.links));
    EXPECT_EQ(output->linkedInput() == input, row.linked) << row.links;
    EXPECT_EQ(log.count("[KXPAttributeAction]") == 1, row.logged) << row.links;
  }
}

TEST_F(ActionAttributeTest, CopyingAnOutputEndsAtTheSameInput) {
  KXPAttributeAction* input = action(m_nodeA, "In", 0);
  KXPAttributeAction* output = action(m_nodeB, "Out", 1);
  KXPAttributeAction* copy = action(m_nodeB, "Copy", 1);
  output->connect(input);
  // The copy gets a link of its own and doesn't take over the source's, so the input ends with two
  // outputs.
  copy->copyFrom(output);
  EXPECT_EQ(copy->linkedInput(), input);
  EXPECT_EQ(output->linkedInput(), input);
  EXPECT_EQ(input->links().size(), 2u);
}
