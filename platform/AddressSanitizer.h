#pragma once
// Whether this build runs under AddressSanitizer. Memory pools step aside then, so that the sanitizer
// sees every allocation and every use after free.
//
// GCC announces the sanitizer with __SANITIZE_ADDRESS__, clang only through
// __has_feature(address_sanitizer) (nested: a preprocessor without __has_feature cannot parse it).

#if defined(__SANITIZE_ADDRESS__)
#define GP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GP_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(GP_ADDRESS_SANITIZER)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
