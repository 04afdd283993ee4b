// "Help" (PushButton10_Click): names the contact page.
#include "app/form1.h"
#include "common/contact.h"
#include "common/step_trap.h"

namespace corvina {

// Runs inside RunCommand's boundary with its own trap, so a failure while showing the message is
// reported as step 100 of this procedure.
void Form1::PushButton10_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton10_Click ", [this](StepTrap& trap) {
        trap.Step(100, [&] {
            ShowMessage("Questions? Please contact Team Tallowmere at " +
                        std::string(kHelpContactPage));
        });
    });
}

}  // namespace corvina
