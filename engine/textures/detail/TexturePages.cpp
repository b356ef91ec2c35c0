#include "engine/textures/detail/TexturePages.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/gl/CCGL.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/textures/CCTexture2D.h"

namespace cc {
namespace detail {

// The texture's insides that pages deal with.
struct TexturePageAccess {
  static unsigned int wide(const CCTexture2D& texture) { return texture.m_uPixelsWide; }
  static unsigned int high(const CCTexture2D& texture) { return texture.m_uPixelsHigh; }
  static const std::vector<unsigned char>& pixels(const CCTexture2D& texture) { return texture.m_pixels; }
  static CCTexture2D*& page(CCTexture2D& texture) { return texture.m_pPage; }
  static QuadTextureRegion& region(CCTexture2D& texture) { return texture.m_tRegion; }
};

namespace {

using Access = TexturePageAccess;

constexpr unsigned int kBorder = 1;  // texels repeated around each picture
// Pictures up to this side go into pages (with their border, a page is 2 texels wider); a page grows
// up to twice that in height.
constexpr unsigned int kLargestPicture = 2048;

// A row of pictures of at most its height, filled from the left.
struct Shelf {
  unsigned int y;
  unsigned int height;
  unsigned int used;
};

// A block of a page: a picture's, with its border, or one a picture left.
struct Slot {
  unsigned int x, y, width, height;
};

struct Member {
  CCTexture2D* texture;  // not retained: it leaves as it goes
  Slot slot;
};

struct Page {
  CCTexture2D* texture = nullptr;  // not retained: the pictures in it hold it
  unsigned int generation = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int heightLimit = 0;
  std::vector<Shelf> shelves;
  std::vector<Member> members;
  std::vector<Slot> freed;  // blocks pictures left, taken again whole by pictures that fit them
};

std::vector<Page>& pages() {
  static auto* list = new std::vector<Page>();  // never destroyed: textures may go in static teardown
  return *list;
}

// The lowest shelf with room for a w x h block, or null.
Shelf* shelfFor(Page& page, unsigned int w, unsigned int h) {
  Shelf* best = nullptr;
  for (Shelf& shelf : page.shelves) {
    if (shelf.height < h || page.width - shelf.used < w) continue;
    if (best == nullptr || shelf.height < best->height) best = &shelf;
  }
  return best;
}

// The picture with its border: edge texels repeated once on every side, corners included.
std::vector<unsigned char> withBorder(const unsigned char* pixels, unsigned int w, unsigned int h) {
  const unsigned int paddedWide = w + 2 * kBorder;
  const unsigned int paddedHigh = h + 2 * kBorder;
  std::vector<unsigned char> padded(static_cast<size_t>(paddedWide) * paddedHigh * 4);
  for (unsigned int row = 0; row < paddedHigh; ++row) {
    const unsigned int sourceRow = std::min(std::max(row, kBorder) - kBorder, h - 1);
    const unsigned char* source = pixels + static_cast<size_t>(sourceRow) * w * 4;
    unsigned char* out = &padded[static_cast<size_t>(row) * paddedWide * 4];
    std::memcpy(out, source, 4);
    std::memcpy(out + 4 * kBorder, source, static_cast<size_t>(w) * 4);
    std::memcpy(out + 4 * (kBorder + w), source + static_cast<size_t>(w - 1) * 4, 4);
  }
  return padded;
}

// Copies the first rows of one GL texture into another through a framebuffer reading the first.
bool copyRows(CCTexture2D& from, CCTexture2D& to, unsigned int width, unsigned int rows) {
  if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, from.getName(), 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    ccGLBindTexture2D(to.getName());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(rows));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  return complete;
}

// The page's GL texture made anew, height texels high, holding what the old one held; its pictures
// move into it. Called with the batch sent, so no queued quad is mapped into the old height.
bool growPage(Page& page, unsigned int height) {
  auto* grown = new CCTexture2D();
  if (!grown->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, page.width, height,
                           CCSize(static_cast<float>(page.width), static_cast<float>(height))) ||
      grown->getName() == 0 || (page.texture != nullptr && !copyRows(*page.texture, *grown, page.width, page.height))) {
    grown->release();
    return false;
  }
  const float previousHeight = static_cast<float>(page.height);
  page.texture = grown;
  page.height = height;
  const float stretch = previousHeight / static_cast<float>(height);
  for (const Member& member : page.members) {
    grown->retain();
    CCTexture2D*& holder = Access::page(*member.texture);
    CC_SAFE_RELEASE(holder);
    holder = grown;
    QuadTextureRegion& region = Access::region(*member.texture);
    region.v0 *= stretch;
    region.sv *= stretch;
  }
  // Held by its pictures from now on; a page with none yet is held by the one about to go in.
  if (!page.members.empty()) grown->release();
  return true;
}

}  // namespace

bool placeInPage(CCTexture2D& texture) {
  if (!ccGLContextAvailable()) return false;
  const unsigned int limit = CCTexture2D::maxSide();
  const unsigned int largest = std::min(kLargestPicture, limit / 2 - kBorder * 2);
  const unsigned int w = Access::wide(texture);
  const unsigned int h = Access::high(texture);
  const std::vector<unsigned char>& pixels = Access::pixels(texture);
  if (w > largest || h > largest || pixels.size() != static_cast<size_t>(w) * h * 4) return false;
  const unsigned int paddedWide = w + 2 * kBorder;
  const unsigned int paddedHigh = h + 2 * kBorder;
  // What is queued draws before any framebuffer or texture changes here.
  QuadBatch::shared().flush();

  std::vector<Page>& list = pages();
  const unsigned int generation = ccGLContextGeneration();
  Page* page = nullptr;
  Shelf* shelf = nullptr;
  Slot slot{0, 0, paddedWide, paddedHigh};
  for (Page& candidate : list) {
    // Pages of a context that is gone take nothing more.
    if (candidate.generation != generation) continue;
    // A picture loaded again after one of its size went finds its block free.
    auto reused = candidate.freed.end();
    for (auto block = candidate.freed.begin(); block != candidate.freed.end(); ++block) {
      if (block->width < paddedWide || block->height < paddedHigh) continue;
      if (reused == candidate.freed.end() || block->width * block->height < reused->width * reused->height) {
        reused = block;
      }
    }
    if (reused != candidate.freed.end()) {
      slot = *reused;
      candidate.freed.erase(reused);
      page = &candidate;
      break;
    }
    shelf = shelfFor(candidate, paddedWide, paddedHigh);
    const unsigned int top =
        candidate.shelves.empty() ? 0 : candidate.shelves.back().y + candidate.shelves.back().height;
    if (shelf == nullptr && top + paddedHigh <= candidate.heightLimit && growPage(candidate, top + paddedHigh)) {
      candidate.shelves.push_back(Shelf{top, paddedHigh, 0});
      shelf = &candidate.shelves.back();
    }
    if (shelf != nullptr) {
      page = &candidate;
      break;
    }
  }
  if (page == nullptr) {
    Page fresh;
    fresh.generation = generation;
    fresh.width = largest + 2 * kBorder;
    fresh.heightLimit = 2 * fresh.width;
    if (!growPage(fresh, paddedHigh)) return false;
    fresh.shelves.push_back(Shelf{0, paddedHigh, 0});
    list.push_back(std::move(fresh));
    page = &list.back();
    shelf = &page->shelves.back();
  }
  if (shelf != nullptr) {
    slot.x = shelf->used;
    slot.y = shelf->y;
    shelf->used += paddedWide;
  }
  const unsigned int x = slot.x;
  const unsigned int y = slot.y;

  const std::vector<unsigned char> padded = withBorder(pixels.data(), w, h);
  ccGLBindTexture2D(page->texture->getName());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(paddedWide),
                  static_cast<GLsizei>(paddedHigh), GL_RGBA, GL_UNSIGNED_BYTE, padded.data());

  const bool first = page->members.empty();
  if (!first) page->texture->retain();  // the first picture takes the reference the page was made with
  Access::page(texture) = page->texture;
  page->members.push_back(Member{&texture, slot});
  const float wide = static_cast<float>(page->width);
  const float high = static_cast<float>(page->height);
  Access::region(texture) =
      QuadTextureRegion{static_cast<float>(x + kBorder) / wide, static_cast<float>(y + kBorder) / high,
                        static_cast<float>(w) / wide, static_cast<float>(h) / high};
  return true;
}

void leavePage(CCTexture2D& texture) {
  CCTexture2D*& holder = Access::page(texture);
  if (holder == nullptr) return;
  // Quads queued for it are mapped while its region is still what they were written for.
  QuadBatch::shared().flush();
  std::vector<Page>& list = pages();
  for (auto page = list.begin(); page != list.end(); ++page) {
    if (page->texture != holder) continue;
    for (auto member = page->members.begin(); member != page->members.end(); ++member) {
      if (member->texture != &texture) continue;
      page->freed.push_back(member->slot);
      page->members.erase(member);
      break;
    }
    // The page goes when its last picture does.
    if (page->members.empty()) list.erase(page);
    break;
  }
  CC_SAFE_RELEASE_NULL(holder);
}

}  // namespace detail
}  // namespace cc
