// The boundary every command of the window runs in.
#include "app/form1.h"
#include "common/step_trap.h"

namespace corvina {

void Form1::RunCommand(const std::function<void()>& command, BusyGuard guard) {
    if (guard == BusyGuard::kIgnoredWhileBusy && IsBusy()) return;
    try {
        command();
    } catch (const WindowClosing&) {
        // The window was closed while the command yielded: the program is
        // ending, so the command stops here. Nothing went wrong to report.
    }
}

void Form1::RunCommand(const char* procedurePath, const std::function<void(StepTrap&)>& command,
                       BusyGuard guard) {
    RunCommand(
        [&] {
            StepTrap trap(*errorReport_, procedurePath);
            command(trap);
        },
        guard);
}

}  // namespace corvina
