#pragma once
// The gentle mode, for viewers whom fast flashing can harm: the late scenes
// hold each random picture for a span of demo time instead of drawing a new
// one every frame, the title and credits pages tremble and lose their logo
// at that pace too, and the closing beams slide a softened picture slowly.
//
// The random numbers are still drawn exactly as the default show draws them,
// frame by frame: a held choice only decides what is shown. So the sequence,
// and everything later drawn from it (the witches' heights, the beams'
// curves), is the default show's; the default show itself is untouched.
#include <SDL.h>

namespace gentle {

// A random choice is shown for this long, whatever the frame rate: at most
// four changes a second, two flashes.
constexpr Sint32 holdMs = 250;

// The span of demo time that `demoTime` (milliseconds) falls in.
constexpr long long spanOf(Sint32 demoTime) { return demoTime / holdMs; }

// One random choice held: the first value offered in a span is kept for the
// rest of that span.
template <typename T>
struct Held {
    long long span = -1;  // the span `value` was taken in; -1: none yet
    T value{};            // the choice shown

    const T& take(Sint32 demoTime, const T& fresh) {
        const long long now = spanOf(demoTime);
        if (now != span) {
            span = now;
            value = fresh;
        }
        return value;
    }
};

}  // namespace gentle
