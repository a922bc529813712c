/*
 * The handler stores the first quit signal's number in one flag, and later signals leave it
 * unchanged.
 */
#include "shell/QuitSignal.h"

#include <csignal>
#include <initializer_list>

namespace {
volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int signal) {
    if (!signalled) signalled = signal;
}
}  // namespace

void installQuitSignalHandler(bool interruptBlockedCalls) {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocked open or read fails with EINTR instead of resuming.
    action.sa_flags = interruptBlockedCalls ? 0 : SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool quitSignalled() { return signalled != 0; }

int quitSignal() { return signalled; }
