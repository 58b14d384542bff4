// The check that the fuzzer and the corpus replay run on every input.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The grammar's value of `text`, or nullopt where it must be rejected.
std::optional<std::int32_t> referenceTextToInteger(std::string_view text);

// Aborts with the input and the disagreement printed unless textToInteger
// and the reference agree: both reject (with the untrimmed text in the
// message) or both accept with the same value.
void checkTextToInteger(std::string_view text);
