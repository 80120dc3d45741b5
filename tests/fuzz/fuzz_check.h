// A property check for the fuzzers: a broken property ends the process like
// a crash, so libFuzzer saves the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace levelswap::fuzz {

inline void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace levelswap::fuzz
