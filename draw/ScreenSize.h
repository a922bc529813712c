#pragma once
// The size of the demo's screen: the video mode the native demo opens, the
// off-screen surface of the capture tool, the tests and the web player, and
// what every effect draws into. Plain data, without SDL.
constexpr int screenWidth = 640;        // pixels
constexpr int screenHeight = 480;       // pixels
constexpr int screenBitsPerPixel = 32;  // X8R8G8B8
