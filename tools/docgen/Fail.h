#pragma once

// The document is made from files this repository holds: anything unexpected in them is a fault to fix
// there, so the tool stops at the first one with a line naming it.
namespace docgen {

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace docgen
