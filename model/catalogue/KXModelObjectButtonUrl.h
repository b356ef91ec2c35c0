#pragma once

#include <string>

#include "model/catalogue/KXModelObjectButton.h"

// A button that opens a web address; it has no action of its own.
class KXModelObjectButtonUrl : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButtonUrl";

  // The social-page button passes its own class name.
  explicit KXModelObjectButtonUrl(const std::string& className = kClassName);

  // A copy of "URL" ("Facebook URL" on a social-page button).
  std::string url() const;

  KXModel* clone() const override;

 protected:
  KXPAttributeString* urlAttribute() const { return m_url; }

 private:
  KXPAttributeString* m_url;
};
