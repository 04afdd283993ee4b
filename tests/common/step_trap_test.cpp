/*
 * Tests StepTrap, which runs numbered steps of a named procedure. A step that throws a
 * std::exception is caught, its procedure, step number and message go as one value to a
 * FailureReporter, Step returns false and the caller goes on with the next step. ErrorReportBox
 * turns each failure into an OK message box through Dialogs, with text built by ErrorReportText.
 * RecordingDialogs and RecordingReporter capture what reaches them.
 */
#include "common/step_trap.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/contact.h"
#include "common/error_report.h"
#include "recording_dialogs.h"
#include "recording_reporter.h"

namespace corvina {
namespace {

TEST(ErrorReportText, HoldsDescriptionPathLineAndRequest) {
    EXPECT_EQ(ErrorReportText("File not found", "in Quillon2021/08/31.Form1.Form_Load ", 130),
              "File not found\r\nin Quillon2021/08/31.Form1.Form_Load at line 130\r\r"
              "Please email screenshot of this message to " +
                  std::string(kSupportEmailAddress));
}

TEST(StepTrap, PassingStepShowsNothing) {
    testing::RecordingDialogs dialogs;
    ErrorReportBox reporter(dialogs);
    StepTrap trap(reporter, "in Quillon2021/08/31.Form1.PushButton2_Click ");
    int ran = 0;
    EXPECT_TRUE(trap.Step(100, [&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(StepTrap, FailingStepIsReportedAndTheHandlerGoesOn) {
    testing::RecordingDialogs dialogs;
    ErrorReportBox reporter(dialogs);
    StepTrap trap(reporter, "in Quillon2021/08/31.Form1.PushButton2_Click ");
    std::vector<int> done;
    // Only step 102 throws; the trap swallows it, so 104 still runs and exactly one box is shown.
    for (int step : {100, 102, 104}) {
        trap.Step(step, [&] {
            if (step == 102) throw std::runtime_error("Permission denied");
            done.push_back(step);
        });
    }
    EXPECT_EQ(done, (std::vector<int>{100, 104}));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const MessageBoxRequest& report = dialogs.shown[0];
    EXPECT_EQ(report.caption, "Application Error");
    EXPECT_EQ(report.icon, MessageIcon::kExclamation);
    EXPECT_EQ(report.buttons, MessageButtons::kOk);
    EXPECT_EQ(report.text, ErrorReportText("Permission denied",
                                           "in Quillon2021/08/31.Form1.PushButton2_Click ", 102));
    EXPECT_NE(report.text.find("PushButton2_Click at line 102\r\r"), std::string::npos);
}

TEST(StepTrap, FailureInsideACalledRoutineAbandonsItsRest) {
    testing::RecordingDialogs dialogs;
    ErrorReportBox reporter(dialogs);
    StepTrap trap(reporter, "in Quillon2021/08/31.Form1.Form_Load ");
    bool restRan = false;
    // The assignment after the throw is never reached: a failure abandons the rest of the called
    // routine, and the box names the step that called it.
    auto routine = [&] {
        throw std::out_of_range("Index out of bounds");
        restRan = true;
    };
    EXPECT_FALSE(trap.Step(100, routine));
    EXPECT_FALSE(restRan);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("Form_Load at line 100"), std::string::npos);
}

// Not derived from std::exception, so the trap lets it escape and reports nothing.
struct NotAStdException {};

TEST(StepTrap, OtherExceptionsPassThrough) {
    testing::RecordingReporter reporter;
    StepTrap trap(reporter, "in Quillon2021/08/31.Form1.Form_Load ");
    EXPECT_THROW(trap.Step(100, [] { throw NotAStdException{}; }), NotAStdException);
    EXPECT_TRUE(reporter.failures.empty());
}

// Every failure reaches the reporter as one value: procedure, step, description.
TEST(StepTrap, TellsTheReporterOfEachFailure) {
    testing::RecordingReporter reporter;
    StepTrap trap(reporter, "in Quillon2021/08/31.Form1.PushButton4_Click ");
    trap.Step(120, [] { throw std::runtime_error("Input/output error"); });
    // A passing step between the two adds nothing, so the second failure sits at index 1 with step
    // 128.
    trap.Step(122, [] {});
    trap.Step(128, [] { throw std::runtime_error("/mail/a.eml: the file has gone"); });
    ASSERT_EQ(reporter.failures.size(), 2u);
    EXPECT_EQ(reporter.failures[0].procedure, "in Quillon2021/08/31.Form1.PushButton4_Click ");
    EXPECT_EQ(reporter.failures[0].step, 120);
    EXPECT_EQ(reporter.failures[0].description, "Input/output error");
    EXPECT_EQ(reporter.failures[1].step, 128);
    EXPECT_EQ(reporter.failures[1].description, "/mail/a.eml: the file has gone");
}

}  // namespace
}  // namespace corvina
