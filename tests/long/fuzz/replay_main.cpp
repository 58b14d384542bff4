// Runs the fuzz check without libFuzzer, so every build (gcc included) holds
// textToInteger to the reference: first each file of the seed corpus, then a
// seeded stream of texts built from the grammar's pieces with random damage.
//
//   int_text_replay <corpus dir> <generated count> [seed]
#include "tests/long/fuzz/int_text_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

std::string generate(std::mt19937_64& rng)
{
    auto below = [&rng](unsigned n) { return static_cast<unsigned>(rng() % n); };
    static const std::string prefixes[] = {"", "", "$", "x", "X", "0x", "0X", "0", "00"};
    static const std::string digits = "0123456789abcdefABCDEFgxX";
    static const std::string junk = {' ', '\t', '\0', '+', '-', '$', '.', 'e', char(0xe3), char(0xff), '\n'};

    std::string text(below(4) == 0 ? below(4) : 0, ' ');
    if (below(3) == 0) text += below(2) ? '-' : '+';
    text += prefixes[below(std::size(prefixes))];
    // Lengths around ten reach both ends of the 32-bit range in either base.
    const unsigned length = below(14);
    const bool decimalOnly = below(2);
    for (unsigned i = 0; i < length; ++i)
        text += decimalOnly ? char('0' + below(10)) : digits[below(digits.size())];
    if (below(8) == 0) {
        const unsigned where = below(text.size() + 1);
        text.insert(text.begin() + where, junk[below(junk.size())]);
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <corpus dir> <generated count> [seed]\n", argv[0]);
        return 2;
    }
    long corpusFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        checkTextToInteger(text);
        ++corpusFiles;
    }
    if (corpusFiles == 0) {
        std::fprintf(stderr, "empty corpus: %s\n", argv[1]);
        return 1;
    }
    const long count = std::atol(argv[2]);
    const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : std::random_device{}();
    std::mt19937_64 rng(seed);
    long accepted = 0;
    for (long i = 0; i < count; ++i) {
        const std::string text = generate(rng);
        checkTextToInteger(text);
        accepted += referenceTextToInteger(text).has_value();
    }
    std::printf("int_text_replay: %ld corpus files and %ld generated texts (seed %llu, %ld accepted) agree\n",
                corpusFiles, count, seed, accepted);
    return 0;
}
