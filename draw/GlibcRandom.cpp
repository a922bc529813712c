#include "draw/GlibcRandom.h"

void GlibcRandom::seed(unsigned value) {
    if (value == 0) value = 1;
    // The seed is taken as a signed 32-bit word; Schrage's method keeps
    // 16807 * word inside 32 bits.
    std::int32_t word = std::int32_t(value);
    words[0] = std::uint32_t(word);
    for (int i = 1; i < stateSize; ++i) {
        const std::int32_t high = word / 127773, low = word % 127773;
        word = 16807 * low - 2836 * high;
        if (word < 0) word += 2147483647;
        words[i] = std::uint32_t(word);
    }
    // The ring holds r[0..30]. r[31..33] repeat r[0..2], so they need no
    // slot of their own: the first sum, r[34] = r[3] + r[31], is the word
    // at 3 plus the word at 0, and the taps walk on from there.
    front = lag;
    rear = 0;
    for (int i = 0; i < 10 * stateSize; ++i) next();  // the warm-up, r[34..343]
}
