#pragma once

#include <cstdio>

#include "engine/director/CCDirector.h"
#include "engine/gl/CCGL.h"
#include "engine/view/CCEGLView.h"

// The window of the benchmarks that draw: the engine's view at the given frame size, made the
// director's, with the renderer named on the output (llvmpipe and a GPU give different figures).
// Null, with a line naming the program, where there is no display with OpenGL 2.1.
inline cc::CCEGLView* openBenchmarkWindow(const char* program, float width, float height) {
  cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
  if (!view->isOpenGLReady()) {
    std::fprintf(stderr, "%s: needs a display with OpenGL 2.1 (try xvfb-run)\n", program);
    return nullptr;
  }
  cc::CCDirector::sharedDirector()->setOpenGLView(view);
  view->setFrameSize(width, height);
  std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return view;
}
