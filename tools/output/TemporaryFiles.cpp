#include "tools/output/TemporaryFiles.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// A slot is taken and filled by the owner, then published through `used`;
// the handler reads only published slots. Nothing here allocates.
struct Slot {
    std::atomic<bool> used{false};
    char path[4096];
};
Slot slots[16];

extern "C" void removeAndDie(int signal) {
    const int savedErrno = errno;
    for (Slot& slot : slots)
        if (slot.used.load()) unlink(slot.path);
    // The signal is blocked while its handler runs: raised again under the
    // default action, it ends the process as soon as the handler returns.
    struct sigaction fallBack = {};
    fallBack.sa_handler = SIG_DFL;
    sigemptyset(&fallBack.sa_mask);
    sigaction(signal, &fallBack, nullptr);
    raise(signal);
    errno = savedErrno;
}

}  // namespace

int createTemporary(std::string& pattern, int& slot) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const int fd = mkstemp(pattern.data());
    const int createErrno = errno;
    slot = -1;
    if (fd >= 0 && pattern.size() < sizeof slots[0].path) {
        for (int i = 0; i < int(std::size(slots)) && slot < 0; ++i) {
            if (slots[i].used.load()) continue;
            std::memcpy(slots[i].path, pattern.c_str(), pattern.size() + 1);
            slots[i].used.store(true);
            slot = i;
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = createErrno;
    return fd;
}

void forgetTemporary(int slot) {
    if (slot >= 0 && slot < int(std::size(slots))) slots[slot].used.store(false);
}

void removeTemporariesOn(std::initializer_list<int> signals) {
    struct sigaction action = {};
    action.sa_handler = removeAndDie;
    sigemptyset(&action.sa_mask);
    // Another of the signals arriving while the files are removed waits.
    for (int signal : signals) sigaddset(&action.sa_mask, signal);
    for (int signal : signals) sigaction(signal, &action, nullptr);
}
