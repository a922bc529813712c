/*
 * A handler notes the first signal's number in a flag the queries read; blocking the same signals
 * postpones it.
 */
#include "process/QuitSignal.h"

#include <csignal>

namespace {
volatile std::sig_atomic_t signalled = 0;

extern "C" void onQuitSignal(int signal) {
    // After SIGINT, a later SIGTERM changes nothing.
    if (!signalled) signalled = signal;
}

constexpr int quitSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t quitSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : quitSignalNumbers) sigaddset(&set, signal);
    return set;
}
}  // namespace

void holdQuitSignals() {
    const sigset_t set = quitSignals();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

void installQuitSignalHandler(bool interruptBlockedCalls) {
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = interruptBlockedCalls ? 0 : SA_RESTART;
    for (int signal : quitSignalNumbers) sigaction(signal, &action, nullptr);
    // Unblocking comes last: a pending signal is delivered at once, and without the handler its
    // default action would end the process.
    const sigset_t set = quitSignals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool quitSignalled() { return signalled != 0; }

int quitSignal() { return signalled; }
