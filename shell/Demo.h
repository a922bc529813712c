#pragma once
// Start-up, frame loop and shutdown of the demo. Never returns: every way out
// ends the process with exit status 1.
[[noreturn]] void runDemo();
