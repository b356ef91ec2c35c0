/*
 * Copies and turns RGBA pictures in memory and moves them to and from PNG files. Both PNG
 * functions take the same path: open the file, create the libpng structures, set a jump point,
 * then make the libpng calls, whose errors land back at that point. Each failure puts the path and
 * a reason into the caller's string and returns false. An open file closes itself on return, while
 * the libpng structures are destroyed by hand on each way out.
 */
#include "tools/common/Image.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tools {

// Copies row by row because the two pictures may differ in width, which puts their rows at
// different distances in memory.
void Image::blit(const Image& source, int sx, int sy, int w, int h, int dx, int dy) {
  for (int row = 0; row < h; ++row) {
    std::memcpy(pixel(dx, dy + row), source.pixel(sx, sy + row), static_cast<size_t>(w) * 4);
  }
}

// A picture 3 wide and 2 high becomes 2 wide and 3 high: its corner (0, 0) lands at (1, 0) and (2,
// 1) lands at (0, 2).
Image Image::rotatedClockwise() const {
  Image turned(m_height, m_width);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      // (x, y) goes to column (height - 1 - y), row x
      std::memcpy(turned.pixel(m_height - 1 - y, x), pixel(x, y), 4);
    }
  }
  return turned;
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through longjmp; the message is kept here for the caller.
struct PngErrorState {
  std::jmp_buf jump;
  char message[256] = {};
};

void onPngError(png_structp png, png_const_charp message) {
  PngErrorState* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
  // The text is copied before the jump, cut to 255 characters. libpng requires an error handler
  // not to return, hence the longjmp.
  std::snprintf(state->message, sizeof state->message, "%s", message);
  std::longjmp(state->jump, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool readPng(const std::string& path, Image* image, std::string* error) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  unsigned char signature[8] = {};
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    *error = path + ": not a PNG file";
    return false;
  }
  PngErrorState state;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *error = path + ": out of memory";
    return false;
  }
  // Everything the jump can skip lives outside this frame's automatic objects with destructors.
  Image* result = image;
  std::vector<png_bytep>* rows = new std::vector<png_bytep>();
  // The first pass returns 0 and goes on; an error in a later libpng call returns here with 1. The
  // rows pointer is set before this line and not changed after it, so it is still valid to delete.
  if (setjmp(state.jump)) {
    delete rows;
    png_destroy_read_struct(&png, &info, nullptr);
    *error = path + ": " + state.message;
    return false;
  }
  png_init_io(png, file.get());
  // The signature check already consumed these eight bytes, so libpng must not look for them
  // again.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  // These steps bring every PNG kind to four bytes a pixel: palettes and low-depth grays expand,
  // 16-bit channels drop to 8, gray becomes RGB and a missing alpha becomes 255. Image rows are
  // sized for exactly that.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  *result = Image(width, height);
  rows->resize(static_cast<size_t>(height));
  // libpng decodes straight into the picture through these pointers, so its pixel storage must not
  // be resized before the read ends.
  for (int y = 0; y < height; ++y) (*rows)[static_cast<size_t>(y)] = result->pixel(0, y);
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  delete rows;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool writePng(const std::string& path, const Image& image, std::string* error) {
  if (image.empty()) {
    *error = path + ": cannot write an empty picture";
    return false;
  }
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  PngErrorState state;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    *error = path + ": out of memory";
    return false;
  }
  if (setjmp(state.jump)) {
    png_destroy_write_struct(&png, &info);
    *error = path + ": " + state.message;
    return false;
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) png_write_row(png, image.pixel(0, y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered output can fail as late as the flush, and the closing deleter reports nothing, so the
  // result is checked here.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    *error = path + ": write failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool writeFile(const std::string& path, const std::string& contents, std::string* error) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (std::fwrite(contents.data(), 1, contents.size(), file.get()) != contents.size() ||
      std::fflush(file.get()) != 0) {
    *error = path + ": write failed: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace tools
