#include "effects/Credits.h"

#include "draw/Gfx.h"
#include "draw/Screen.h"
#include "effects/SineWave.h"

namespace {

constexpr int jitterMax = 10;  // pixels; every trembling item moves 0..10 right and down

// Vertical offset first, then horizontal: the order of the draws matters.
Credits::Jitter drawJitter(RandomSource& random) {
    Credits::Jitter j;
    j.y = random.between(0, jitterMax);
    j.x = random.between(0, jitterMax);
    return j;
}

}  // namespace

const Credits::Name Credits::names[nameCount] = {
    {" fonk grimHolde ", 300, 300},
    {" Tromble vuv", 350, 320},
    {" grimHolde ", 300, 350},
    {" Tromble Vaspen", 300, 370},
    {" Tromble", 300, 400},
};

Credits::Credits(const Stage& s) : stage(s), font(s.screen, s.media.loadGlyphSheet()) {}

Credits::TitleChoices Credits::chooseTitle() {
    TitleChoices c{false, {0, 0}};
    // One frame in eleven the logo drops out, and then no jitter is drawn for it.
    c.logoShown = stage.random.between(0, 10) != 0;
    if (c.logoShown) c.logo = drawJitter(stage.random);
    return c;
}

Credits::CreditChoices Credits::chooseCredits() {
    CreditChoices c;
    for (Jitter& j : c.pictures) j = drawJitter(stage.random);
    for (Jitter& j : c.names) j = drawJitter(stage.random);
    return c;
}

void Credits::drawTitle(const TitleChoices& choices) {
    gfx::clearSurface(stage.screen, 0, 0, 0);

    // The art swings between rows -50 and 350, one period in about 5 s.
    const int artY = sineWave(stage.clock.ticks(), 0.00125f, 200, 150);

    blitAt(stage.screen, stage.media.chickenCorpse, 0, 0);
    blitAt(stage.screen, stage.media.asciiArt, 0, artY);

    if (choices.logoShown) blitAt(stage.screen, stage.media.logo, 95 + choices.logo.x, 155 + choices.logo.y);
}

void Credits::drawCredits(const TitleChoices& title, const CreditChoices& credits) {
    drawTitle(title);

    const struct {
        SDL_Surface* picture;
        int x, y;  // base position, pixels
    } pictures[] = {
        {stage.media.creditProgramming, 20, roleRows[0]},
        {stage.media.creditGraphics, 20, roleRows[1]},
        {stage.media.creditMusic, 20, roleRows[2]},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& item = pictures[i];
        const Jitter j = credits.pictures[i];
        blitAt(stage.screen, item.picture, item.x + j.x, item.y + j.y);
    }

    for (int i = 0; i < nameCount; ++i) {
        const auto& item = names[i];
        const Jitter j = credits.names[i];
        font.drawText(item.text, item.x + j.x, item.y + j.y);
    }
}
