#pragma once
// The instruments of the song, as plain settings for the synthesizer.
#include "music/Song.h"

namespace mediagen::instruments {

Instrument drone();    // low detuned saws under a slowly opening filter
Instrument pad();      // string-organ chords
Instrument bell();     // music-box bell with a long ring
Instrument bass();     // plucky filtered bass
Instrument lead();     // singing detuned lead with vibrato
Instrument pluck();    // harpsichord-like arpeggio
Instrument kick();     // sine with a fast pitch drop
Instrument snare();    // noise and a tuned body
Instrument hat();      // short high noise
Instrument openHat();  // long high noise, also the crash
Instrument tom();      // low tuned drum for the slow parts
Instrument riser();    // swelling band of noise
Instrument crackle();  // the fire: short ticks of noise
Instrument hit();      // a struck chord for the show's big cuts
Instrument air();      // a held breath of high noise
Instrument halo();     // the ending's chords, ringing long into the room

}  // namespace mediagen::instruments
