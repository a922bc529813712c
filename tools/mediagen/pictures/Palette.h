#pragma once
// The house palette: every picture takes its colours from here so the demo
// reads as one piece. Night blues and violets for skies and shadows, a pale
// moonlight, ember and flame for anything lit, blood red, bone, and a
// poisonous green for the witches.
#include "pictures/Canvas.h"

namespace mediagen::palette {

inline constexpr Colour ink = hex(0x07060c);          // darkest silhouettes
inline constexpr Colour shadow = hex(0x120f1f);       // near-black violet
inline constexpr Colour nightTop = hex(0x04050d);     // sky at the zenith
inline constexpr Colour nightMid = hex(0x141a3c);     // sky halfway down
inline constexpr Colour dusk = hex(0x35254f);         // violet near the horizon
inline constexpr Colour duskRed = hex(0x5a2340);      // the horizon's last red
inline constexpr Colour rimLight = hex(0x4a5488);     // moonlit edges of dark shapes
inline constexpr Colour moon = hex(0xf7f1d6);         // the moon's face
inline constexpr Colour moonShade = hex(0xd8cfae);    // its craters
inline constexpr Colour moonHalo = hex(0xb9c4f0);     // the haze around it
inline constexpr Colour flameCore = hex(0xfff3b0);    // hottest part of a flame
inline constexpr Colour flame = hex(0xffb12e);        // candle and window light
inline constexpr Colour ember = hex(0xe8561a);        // glow edges, fire
inline constexpr Colour blood = hex(0x9c1023);        // blood, logo shading
inline constexpr Colour crimson = hex(0xc81e32);      // brighter red accents
inline constexpr Colour bone = hex(0xebdfc0);         // text, bones, feathers
inline constexpr Colour boneShade = hex(0xb8a98a);    // shaded bone
inline constexpr Colour witchGreen = hex(0x84c441);   // witch skin
inline constexpr Colour witchGreenDark = hex(0x4a7a22);
inline constexpr Colour robe = hex(0x2a1540);         // witch robes, bat wings
inline constexpr Colour robeLight = hex(0x55307a);
inline constexpr Colour gold = hex(0xd9a441);         // buckles, ornaments
inline constexpr Colour eyeGlow = hex(0xffd23a);      // glowing eyes
inline constexpr Colour web = hex(0xd8d8e8);          // cobwebs

}  // namespace mediagen::palette
