#include "process/QuitSignal.h"

#include <semaphore.h>

#include <cerrno>
#include <csignal>

namespace {
volatile std::sig_atomic_t signalled = 0;
// Posted once, by the handler, for waitForQuitSignal: a semaphore is what a
// handler may wake a thread with.
sem_t arrived;

extern "C" void onQuitSignal(int signal) {
    if (signalled) return;
    signalled = signal;
    sem_post(&arrived);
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
    static bool arrivedReady = false;
    if (!arrivedReady) arrivedReady = sem_init(&arrived, /*pshared=*/0, 0) == 0;
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = interruptBlockedCalls ? 0 : SA_RESTART;
    for (int signal : quitSignalNumbers) sigaction(signal, &action, nullptr);
    const sigset_t set = quitSignals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

bool quitSignalled() { return signalled != 0; }

int quitSignal() { return signalled; }

void waitForQuitSignal() {
    while (sem_wait(&arrived) != 0 && errno == EINTR) {
    }
}
