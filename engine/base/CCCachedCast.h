#pragma once
// cachedDynamicCast: dynamic_cast for the walks that run over every node in every frame. With the
// multiple inheritance of the sprite classes, each dynamic_cast searches the class graph and
// compares type names as strings (the type data of shared libraries need not be merged), some
// hundreds of instructions per call; the answer depends only on the object's dynamic type and on
// which of its subobjects the pointer names, so it is kept per pair and found again by a few
// pointer comparisons.
//
// Same answers as dynamic_cast<Target*>(object) for every object, null included. Each thread keeps
// its own answers (nodes live on the main thread; nothing is shared); a thread that meets more
// dynamic types than it keeps answers for replaces the oldest one, so any number of types stays right.

#include <cstddef>
#include <type_traits>
#include <typeinfo>

namespace cc {

namespace detail {

struct CastAnswer {
  const std::type_info* type;  // the object's dynamic type
  std::ptrdiff_t source;       // where the pointer cast from lies in the whole object
  std::ptrdiff_t target;       // where the answer lies in it; only when found
  bool found;
};

constexpr int kCastAnswers = 32;  // per target and source type, per thread

}  // namespace detail

template <class Target, class Source>
Target* cachedDynamicCast(Source* object) {
  static_assert(std::is_polymorphic<Source>::value, "the source type has to be polymorphic");
  using Byte = std::conditional_t<std::is_const<Source>::value || std::is_const<Target>::value, const char, char>;
  if (object == nullptr) return nullptr;
  thread_local detail::CastAnswer answers[detail::kCastAnswers];
  thread_local int kept = 0;
  thread_local int oldest = 0;

  const std::type_info* type = &typeid(*object);
  // The whole object: its address is read from the object's virtual table, without a search.
  Byte* whole = static_cast<Byte*>(const_cast<void*>(dynamic_cast<const void*>(object)));
  const std::ptrdiff_t source = reinterpret_cast<Byte*>(object) - whole;
  for (int i = 0; i < kept; ++i) {
    const detail::CastAnswer& answer = answers[i];
    if (answer.type != type || answer.source != source) continue;
    return answer.found ? reinterpret_cast<Target*>(whole + answer.target) : nullptr;
  }
  Target* cast = dynamic_cast<Target*>(object);
  detail::CastAnswer answer{type, source, cast != nullptr ? reinterpret_cast<Byte*>(cast) - whole : 0, cast != nullptr};
  if (kept < detail::kCastAnswers) {
    answers[kept++] = answer;
  } else {
    answers[oldest] = answer;
    oldest = (oldest + 1) % detail::kCastAnswers;
  }
  return cast;
}

}  // namespace cc
