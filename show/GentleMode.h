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
#include "effects/Backdrops.h"
#include "effects/Credits.h"
#include "effects/Flicker.h"
#include "effects/WitchFlock.h"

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

// What a play shows of each random choice the scenes make: in the default
// show the fresh choice itself, in the gentle mode the one held for the
// span (one held choice per kind of choice). The scheduler asks for every
// choice, in either mode, at the moments the default show makes it.
class ShownChoices {
public:
    explicit ShownChoices(bool gentleMode) : gentle(gentleMode) {}

    // The mode from the next choice on (a player's switch mid-show); the
    // choices held so far stay held for the rest of their spans.
    void setGentle(bool on) { gentle = on; }
    bool isGentle() const { return gentle; }

    Credits::TitleChoices title(Sint32 demoTime, const Credits::TitleChoices& fresh) {
        return shown(heldTitle, demoTime, fresh);
    }
    Credits::CreditChoices credits(Sint32 demoTime, const Credits::CreditChoices& fresh) {
        return shown(heldCredits, demoTime, fresh);
    }
    Backdrop backdrop(Sint32 demoTime, Backdrop fresh) { return shown(heldBackdrop, demoTime, fresh); }
    // The flock shown over a white sky: where it stood when the sky was taken.
    WitchFlock::Places witches(Sint32 demoTime, const WitchFlock::Places& fresh) {
        return shown(heldWitches, demoTime, fresh);
    }
    bool corpse(Sint32 demoTime, bool fresh) { return shown(heldCorpse, demoTime, fresh); }
    Overlay flicker(Sint32 demoTime, Overlay fresh) { return shown(heldFlicker, demoTime, fresh); }
    Overlay endFlicker(Sint32 demoTime, Overlay fresh) { return shown(heldEndFlicker, demoTime, fresh); }

private:
    template <typename T>
    T shown(Held<T>& held, Sint32 demoTime, const T& fresh) {
        return gentle ? held.take(demoTime, fresh) : fresh;
    }

    bool gentle;  // held random pictures, slower beams
    Held<Credits::TitleChoices> heldTitle;
    Held<Credits::CreditChoices> heldCredits;
    Held<Backdrop> heldBackdrop;
    Held<WitchFlock::Places> heldWitches;
    Held<bool> heldCorpse;
    Held<Overlay> heldFlicker, heldEndFlicker;
};

}  // namespace gentle
