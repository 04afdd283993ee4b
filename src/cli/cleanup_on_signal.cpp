#include "cleanup_on_signal.h"

#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace corvina::cli {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler: filled in while the signals are held, so the handler
// never sees half a path.
char pathToRemove[PATH_MAX];
volatile sig_atomic_t hasPathToRemove = 0;
bool handlersInstalled = false;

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

void RemoveOnSignal(const std::string& path) {
    if (path.size() >= sizeof pathToRemove)
        throw std::runtime_error(path + ": cannot create: " + std::strerror(ENAMETOOLONG));
    SignalsHeld held;
    if (!handlersInstalled) {
        InstallHandlers();
        handlersInstalled = true;
    }
    std::memcpy(pathToRemove, path.c_str(), path.size() + 1);
    hasPathToRemove = 1;
}

void ForgetOnSignal() {
    SignalsHeld held;
    hasPathToRemove = 0;
}

SignalsHeld::SignalsHeld() {
    const sigset_t set = EndingSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace corvina::cli
