// What a screen reader is told of the window: the lists' names, and the
// progress display's caption and value, idle and during a run.
#include "app/extraction_progress.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

// A control as a screen reader finds it: the window's accessible child with
// the control's object name.
QAccessibleInterface* AccessibleChild(Form1& form, const char* objectName) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
    if (!window) return nullptr;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (child && child->object() && child->object()->objectName() == objectName) return child;
    }
    return nullptr;
}

// What a screen reader reads of the progress display: its name and value.
struct HeardProgress {
    QString name;
    QVariant value;
    bool operator==(const HeardProgress&) const = default;
};

void PrintTo(const HeardProgress& heard, std::ostream* out) {
    *out << '"' << heard.name.toStdString() << "\" at " << heard.value.toString().toStdString();
}

HeardProgress Hear(Form1& form) {
    QAccessibleInterface* progress = AccessibleChild(form, "ProgressBar1");
    if (!progress || !progress->valueInterface()) {
        ADD_FAILURE() << "the progress display offers no accessible value";
        return {};
    }
    EXPECT_EQ(progress->role(), QAccessible::ProgressBar);
    return {progress->text(QAccessible::Name), progress->valueInterface()->currentValue()};
}

using WindowAccessibilityTest = Form1Test;

TEST_F(WindowAccessibilityTest, ListsAreNamedAfterTheirColumns) {
    Form1& form = MakeForm();
    for (const auto& [objectName, name] :
         {std::pair{"ListView1", "EML Files"}, std::pair{"ListView2", "Results"}}) {
        SCOPED_TRACE(objectName);
        QAccessibleInterface* list = AccessibleChild(form, objectName);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->text(QAccessible::Name), name);
        ASSERT_NE(list->tableInterface(), nullptr);
        EXPECT_EQ(list->tableInterface()->columnDescription(0), name);
    }
}

// The caption on the bar is the bar's own text, and the name a screen reader
// reads beside the value, at every step of a run.
TEST_F(WindowAccessibilityTest, ProgressDisplayTellsCaptionAndValueDuringARun) {
    const QString a = WriteDataFile("a.eml", "ann@x.org");
    const QString b = WriteDataFile("100% b.eml", "bob@y.org");
    Form1& form = MakeForm();
    ProgressDisplay& bar = *form.progressDisplay();
    EXPECT_EQ(Hear(form), (HeardProgress{"Progress Bar", 0}));
    EXPECT_EQ(bar.text(), "Progress Bar");
    EXPECT_TRUE(bar.isTextVisible());

    form.fileList()->AppendRow(a);
    form.fileList()->AppendRow(b);
    std::vector<HeardProgress> heard;
    QStringList shownOnBar;
    onYield_ = [&] {
        const HeardProgress now = Hear(form);
        if (heard.empty() || !(heard.back() == now)) {
            heard.push_back(now);
            shownOnBar << bar.text();
            EXPECT_EQ(bar.format(), bar.text());
        }
    };
    dialogs_->onShow = [&](const MessageBoxRequest&) { onYield_(); };
    Click(Control::kStartExtracting);

    const std::vector<HeardProgress> expected = {
        {"Processing: a.eml", ExtractionProgress(1, 2)},
        {"Processing: 100% b.eml", ExtractionProgress(2, 2)},
        {"Progress Bar", 0},
    };
    EXPECT_EQ(heard, expected);
    // A "%" in a file name is shown as it is, not taken for a placeholder.
    EXPECT_EQ(shownOnBar,
              (QStringList{"Processing: a.eml", "Processing: 100% b.eml", "Progress Bar"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
}

}  // namespace
}  // namespace corvina::testing
