// The Windows form of the quit signals. Windows has no signals to send a
// process: Ctrl+C, Ctrl+Break and closing the console window reach a console
// program as control events, on a thread the system starts for them, and
// count as quit requests here. Nothing can be held back while libraries load
// (holdQuitSignals does nothing), nor is there a blocked call to cut short.
// A GUI program (the demo) has no console and gets none of these: it ends on
// Escape and on closing its window, which reach it as SDL events.
#include "process/QuitSignal.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace {
std::atomic<int> signalled{0};
HANDLE arrived = nullptr;  // set once, by the first quit request

BOOL WINAPI onControlEvent(DWORD event) {
    int number = 0;
    switch (event) {
    case CTRL_C_EVENT: number = SIGINT; break;
    case CTRL_BREAK_EVENT: number = SIGBREAK; break;
    case CTRL_CLOSE_EVENT: number = SIGTERM; break;
    default: return FALSE;
    }
    int none = 0;
    if (signalled.compare_exchange_strong(none, number) && arrived) SetEvent(arrived);
    // For a closed console Windows ends the process once this returns; the
    // main thread's frame loop has until then.
    if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
    return TRUE;
}
}  // namespace

void holdQuitSignals() {}

void installQuitSignalHandler(bool) {
    if (!arrived) arrived = CreateEventW(nullptr, /*manualReset=*/TRUE, /*initialState=*/FALSE, nullptr);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
}

bool quitSignalled() { return signalled.load() != 0; }

int quitSignal() { return signalled.load(); }

void waitForQuitSignal() {
    if (arrived) WaitForSingleObject(arrived, INFINITE);
}
