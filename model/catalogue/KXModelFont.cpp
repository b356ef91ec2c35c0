/*
 * Declares the settings a bitmap font was generated with and creates labels from the exported font
 * file. The settings are added by name with their defaults, and no pointers to them are kept.
 * Labels do not use them: createLabel depends only on the path that fontFile derives from the
 * model's id.
 */
#include "model/catalogue/KXModelFont.h"

#include "engine/text/CCLabelBMFont.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeColor.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"

using namespace cc;
using namespace kx_attributes;

namespace {

void addColor(KXModel* font, const char* name, float r, float g, float b, float a) {
  font->addAttributeOfKind<KXPAttributeColor>(name)->setDefaultValue(r, g, b, a);
}

}  // namespace

KXModelFont::KXModelFont() : KXModel(kClassName, "Default Font") {
  addAttributeOfKind<KXPAttributeString>("Font name")->setDefaultValue("Arial");
  KXPAttributeFloat* size = addAttributeOfKind<KXPAttributeFloat>("Font size");
  // The default of 60 lies inside the limits of 1 and 300 set next.
  size->setDefaultValue(60.0f);
  size->setMin(1.0f);
  size->setMax(300.0f);
  addAttributeOfKind<KXPAttributePoint>("Shadow Offset")->setDefaultValue(CCPoint(3.0f, -3.0f));
  addAttributeOfKind<KXPAttributePoint>("Canvas size")->setDefaultValue(CCPoint(512.0f, 512.0f));
  addAttributeOfKind<KXPAttributeFloat>("Padding")->setDefaultValue(4.0f);
  addAttributeOfKind<KXPAttributeFloat>("Stroke Width")->setDefaultValue(1.0f);
  // Channels 0 to 255, as the generator stores them.
  addColor(this, "Main Color", 200.0f, 200.0f, 200.0f, 255.0f);
  addColor(this, "Gradient Color", 100.0f, 100.0f, 100.0f, 255.0f);
  addColor(this, "Stroke Color", 255.0f, 255.0f, 255.0f, 255.0f);
  // An alpha of 125 out of 255 is about 49 percent, so the default shadow is half transparent.
  addColor(this, "Shadow Color", 0.0f, 0.0f, 0.0f, 125.0f);
  addBoolean(this, "Draw Shadow", false);
  addBoolean(this, "Draw Stroke", false);
  addBoolean(this, "Draw Gradient", true);
}

std::string KXModelFont::fontFile() const {
  // The id alone picks the file: a font with id 12 reads "data/fonts/KXModelFont_ID12.fnt".
  // Renaming the model has no effect on it.
  return "data/fonts/KXModelFont_ID" + std::to_string(static_cast<int>(id())) + ".fnt";
}

CCLabelBMFont* KXModelFont::createLabel() const {
  // Kept in a local because fontFile returns a temporary, and the pointers from c_str() below must
  // stay valid for both the create call and the log line.
  const std::string file = fontFile();
  CCLabelBMFont* label =
      CCLabelBMFont::create("0", file.c_str(), kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero);
  // Callers get null here and have to handle it; the log names both the model and the path that
  // failed.
  if (label == nullptr) {
    debugLog("[KXModelFont] - %s: no label from %s", kx_document::describe(*this).c_str(), file.c_str());
    return nullptr;
  }
  label->setAlignment(kCCTextAlignmentLeft);
  // With x at 0 and y at 0.5, the label's position marks its left edge at mid height, so longer
  // text grows to the right.
  label->setAnchorPoint(CCPoint(0.0f, 0.5f));
  return label;
}
