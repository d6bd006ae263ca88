// What a fuzz target does when the code under test breaks a promise: say which one, and abort,
// which libFuzzer and the corpus replay both take as a crash with the input kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzcheck {

// Each promise's text is its own, so it tells where the check stands.
inline void Check(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// Check for two byte strings, telling where they part when they do.
inline void CheckSame(std::string_view actual, std::string_view expected, const char* promise)
{
    if (actual == expected)
        return;
    const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    std::fprintf(stderr, "got %zu bytes, expected %zu; first difference at %zu\n", actual.size(), expected.size(),
                 static_cast<std::size_t>(parted.first - actual.begin()));
    if (actual.size() < 200 && expected.size() < 200)
        std::fprintf(stderr, "got      \"%.*s\"\nexpected \"%.*s\"\n", static_cast<int>(actual.size()), actual.data(),
                     static_cast<int>(expected.size()), expected.data());
    Check(false, promise);
}

} // namespace fuzzcheck
