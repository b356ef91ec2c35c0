#pragma once

#include <string>

#include "model/catalogue/KXModelObjectButtonUrl.h"

// A button that opens a social page: its address is stored as "Facebook URL", with the page's id.
class KXModelObjectButtonFacebook : public KXModelObjectButtonUrl {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonFacebook";

  KXModelObjectButtonFacebook();

  // A copy of "Facebook ID".
  std::string facebookId() const;

  KXModel* clone() const override;

 private:
  KXPAttributeString* m_facebookId;
};
