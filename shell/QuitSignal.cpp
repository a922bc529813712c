#include "shell/QuitSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int) { signalled = 1; }
}  // namespace

void installQuitSignalHandler() {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled() { return signalled != 0; }
