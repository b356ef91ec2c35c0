#pragma once

#include <string>

#include "model/core/KXModel.h"

class KXModelScreen;
class KXPAttributeAction;
class KXPAttributePoint;

// A node of the screen-flow graph: it stands for one screen model and carries an input Action and
// named output Actions. An output is linked to the input of another node; following the output of a
// name ("Load", "UI", "End", "Pause", a button's name) leads to the next screen. The document holds
// only the three kinds below.
class KXNode : public KXModel {
 public:
  static constexpr const char* kClassName = "KXNode";

  KXNode(const std::string& className, const std::string& name);

  // The screen the node stands for, or null.
  KXModelScreen* linkedModel() const { return m_linkedModel; }
  // Links the screen and rebuilds the labels' world lists, which list one item per scene node.
  void setLinkedModel(KXModelScreen* screen);
  KXPAttributeAction* input() const { return m_input; }
  // The output Action of that name, or null.
  KXPAttributeAction* output(const std::string& name) const;
  // Appends an output Action of that name.
  KXPAttributeAction* addOutput(const std::string& name);

  // Adds the outputs the linked screen's objects need and the node lacks: one per button with a
  // screen link, per lock button, per screen jump and per event observer, named after the object.
  void syncActions();
  // When the dictionary says "isAction", appends an output of that name that reads its link from it.
  void addActionFromDictionary(const std::string& name, const cc::CCDictionary* links);

  // The base entry, then "modelId" (when a screen is linked) and "attributesCount".
  cc::CCDictionary* saveConnections() const override;
  // The attributes' links, the linked screen ("modelId"), the outputs the document has and the
  // constructors do not make (only when "attributesCount" differs from the node's count), then
  // syncActions.
  void loadConnections(const cc::CCDictionary* entry) override;
  // The linked screen first, then the node.
  void remove() override;
  // A registered node of the same class, named after the class, copied from this one.
  KXModel* clone() const override;
  // From a node with a linked screen: a copy of that screen, the outputs for it, the attributes in the
  // source's order; then the attribute values by index.
  void copyFrom(const KXModel* other) override;
  // A new "Name" rebuilds the labels' world lists.
  void attributeChanged(KXPAttribute* attribute) override;

 protected:
  // Registers a copy made by a clone, then copies this node into it.
  KXModel* registerCopy(KXNode* copy) const;

 private:
  KXPAttributePoint* m_position;
  KXPAttributeAction* m_input;
  KXModelScreen* m_linkedModel = nullptr;  // not retained: the registry keeps it
};

// A game field's node: input "Load", output "UI".
class KXNodeScene : public KXNode {
 public:
  static constexpr const char* kClassName = "KXNodeScene";
  explicit KXNodeScene(const std::string& name);
  KXModel* clone() const override;
};

// A UI screen's node: input "Load".
class KXNodeUI : public KXNode {
 public:
  static constexpr const char* kClassName = "KXNodeUI";
  KXNodeUI(const std::string& className, const std::string& name);
  KXModel* clone() const override;

  // Only while the controller's automatic refresh is on: every node of class exactly "KXNodeUI" with
  // a linked screen makes that screen rebuild its buttons' back-to lists from the node.
  static void refreshAll();
};

// The start of the flow: its input "---" accepts no link; its one output is "Load".
class KXNodeUIStart : public KXNodeUI {
 public:
  static constexpr const char* kClassName = "KXNodeUIStart";
  explicit KXNodeUIStart(const std::string& name);
  KXModel* clone() const override;
};
