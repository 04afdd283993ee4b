#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include "platform/cleanup_on_signal.h"

namespace corvina {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: filled in while the signals are held, so the handler
// never sees half a path.
char pathToRemove[PATH_MAX];
volatile sig_atomic_t hasPathToRemove = 0;
bool handlersInstalled = false;

// The signal mask from before the outermost hold, put back when it ends. The
// mask belongs to the thread, and so do these.
thread_local int holdDepth = 0;
thread_local sigset_t maskBeforeHold;

sigset_t EndingSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndingSignals) sigaddset(&set, signal);
    return set;
}

// Only async-signal-safe calls. SA_RESETHAND has already put the default
// action back; SA_NODEFER lets the raised signal through at once.
extern "C" void RemoveAndDie(int signal) {
    if (hasPathToRemove) ::unlink(pathToRemove);
    ::raise(signal);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = RemoveAndDie;
    action.sa_mask = EndingSignalSet();
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int signal : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) continue;
        if (current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

bool RemoveOnSignal(const std::string& path) {
    if (path.size() >= sizeof pathToRemove) return false;
    SignalsHeld held;
    if (!handlersInstalled) {
        InstallHandlers();
        handlersInstalled = true;
    }
    std::memcpy(pathToRemove, path.c_str(), path.size() + 1);
    hasPathToRemove = 1;
    return true;
}

void ForgetOnSignal() {
    SignalsHeld held;
    hasPathToRemove = 0;
}

SignalsHeld::SignalsHeld() {
    if (holdDepth++ > 0) return;
    const sigset_t set = EndingSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, &maskBeforeHold);
}

SignalsHeld::~SignalsHeld() {
    if (--holdDepth > 0) return;
    ::sigprocmask(SIG_SETMASK, &maskBeforeHold, nullptr);
}

}  // namespace corvina
