/*
 * Sets up a button that carries an address in place of an action, so the inherited action settings
 * are hidden.
 */
#include "model/catalogue/KXModelObjectButtonUrl.h"

#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeString.h"

KXModelObjectButtonUrl::KXModelObjectButtonUrl(const std::string& className) : KXModelObjectButton(className) {
  nameAttribute()->setValue("Url Button");
  actionAttribute()->hide();
  actionGroup()->hide();
  m_url = addAttributeOfKind<KXPAttributeString>("URL");
  m_url->setDefaultValue("");
}

std::string KXModelObjectButtonUrl::url() const { return m_url->value(); }

// Uses the default class name, so a derived class needs its own clone.
KXModel* KXModelObjectButtonUrl::clone() const { return registerCopy(new KXModelObjectButtonUrl()); }
