// The block pools behind the engine's values, seen through the values (the pools' header is private
// to engine/base).

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"

#if defined(GP_SANITIZED_BUILD)
#include <sanitizer/asan_interface.h>
#endif

using namespace cc;

// Under AddressSanitizer the pools must step aside, whichever compiler built them: a value that kept
// its memory in a pool after release would hide every use after free of an engine value.
TEST(BlockPool, UnderAddressSanitizerAReleasedValueGivesItsMemoryBack) {
#if !defined(GP_SANITIZED_BUILD)
  GTEST_SKIP() << "only the sanitizer build can tell";
#else
  struct Case {
    const char* name;
    std::function<const void*()> makeAndRelease;  // answers the released memory
  };
  const Case cases[] = {
      {"a string",
       [] {
         CCString* value = new CCString("released");
         const void* memory = value;
         value->release();
         return memory;
       }},
      {"a dictionary",
       [] {
         CCDictionary* value = new CCDictionary();
         const void* memory = value;
         value->release();
         return memory;
       }},
      {"an array's element storage",
       [] {
         CCArray* value = new CCArray();
         value->initWithCapacity(4);
         value->addObject(CCString::create("element"));
         const void* memory = value->begin();
         value->release();
         return memory;
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_TRUE(__asan_address_is_poisoned(test.makeAndRelease()));
  }
#endif
}
