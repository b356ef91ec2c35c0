#pragma once

#include <vector>

#include "model/core/KXPAttribute.h"

// One end of a link between two models: an input (link kind 0) lists every output linked to it, an
// output (link kind 1) links to at most one input. connect, disconnect and unlink keep both ends in
// step. Links are stored on the outputs only.
class KXPAttributeAction : public KXPAttribute {
 public:
  static constexpr int kTypeCode = KXPAttributeType::kAction;
  static constexpr int kInput = 0;
  static constexpr int kOutput = 1;

  KXPAttributeAction(KXModel* owner, int flags) : KXPAttribute(owner, kTypeCode, flags) {}

  bool isInput() const { return linkKind() == kInput; }
  bool isOutput() const { return linkKind() == kOutput; }
  // A disabled end accepts no new link.
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled) { m_enabled = enabled; }

  void connect(KXPAttributeAction* other);
  // On an input: drops that output.
  void disconnect(KXPAttributeAction* other);
  bool isLinkedTo(const KXPAttributeAction* other) const;
  // An input's outputs, or an output's one input.
  const std::vector<KXPAttributeAction*>& links() const { return m_links; }
  // An output's input, or null.
  KXPAttributeAction* linkedInput() const;

  void loadConnections(const cc::CCDictionary* links) override;
  cc::CCDictionary* saveConnections() const override;
  void unlink() override;
  void copyFrom(const KXPAttribute* other) override;

 private:
  std::vector<KXPAttributeAction*> m_links;  // not retained: their models hold them
  bool m_enabled = true;
};
