/*
 * Adapts the URL button to a social page by hiding the action choice, renaming the address and
 * adding a page id.
 */
#include "model/catalogue/KXModelObjectButtonFacebook.h"

#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeString.h"

KXModelObjectButtonFacebook::KXModelObjectButtonFacebook() : KXModelObjectButtonUrl(kClassName) {
  nameAttribute()->setValue("Facebook Button");
  // Hidden, not removed: action() and hasScreenLink() still read its value.
  actionAttribute()->hide();
  actionGroup()->hide();
  urlAttribute()->setName("Facebook URL");
  m_facebookId = addAttributeOfKind<KXPAttributeString>("Facebook ID");
  m_facebookId->setDefaultValue("");
}

std::string KXModelObjectButtonFacebook::facebookId() const { return m_facebookId->value(); }

KXModel* KXModelObjectButtonFacebook::clone() const { return registerCopy(new KXModelObjectButtonFacebook()); }
