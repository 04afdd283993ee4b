// The window's own texts go through Qt's translation: with a translator
// installed, captions, tooltips, column headers, accessible names, the result
// list's menu and the progress captions all come from it.
#include <QKeySequence>
#include <QMenu>
#include <QTranslator>

#include "form1_fixture.h"

namespace corvina::testing {
namespace {

// Marks every text it is asked for, so an untranslated one stands out.
class MarkingTranslator : public QTranslator {
  public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        asked.insert(QString::fromLatin1(context));
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
    mutable QSet<QString> asked;
};

class TranslationTest : public Form1Test {
  protected:
    void SetUp() override {
        Form1Test::SetUp();
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator_));
    }
    void TearDown() override {
        form_.reset();
        QCoreApplication::removeTranslator(&translator_);
    }
    MarkingTranslator translator_;
};

TEST_F(TranslationTest, TheWindowsTextsComeFromTheTranslator) {
    const QString mail = WriteDataFile("a.eml", "ann@x.org");
    Form1& form = MakeForm();
    EXPECT_EQ(form.pushButton(Control::kAddFiles)->text(), "<Add EML File(s)>");
    // The tooltip's pattern is translated as a whole; the keys are named by Qt.
    EXPECT_EQ(form.pushButton(Control::kAddFiles)->toolTip(),
              "<<Add EML File(s)> (" +
                  QKeySequence(Qt::CTRL | Qt::Key_O).toString(QKeySequence::NativeText) + ")>");
    EXPECT_EQ(form.pushButton(Control::kHelp)->text(), "<Help>");
    EXPECT_EQ(form.fileList()->accessibleName(), "<EML Files>");
    EXPECT_EQ(form.resultList()->accessibleName(), "<Results>");
    EXPECT_EQ(form.fileList()->model()->headerData(0, Qt::Horizontal).toString(), "<EML Files>");
    EXPECT_TRUE(form.fileList()->toolTip().startsWith("<Drag and drop files here."));
    EXPECT_EQ(form.progressDisplay()->Caption(), "<Progress Bar>");

    form.fileList()->AppendRow(mail);
    QStringList captions;
    QObject::connect(form.progressDisplay(), &ProgressDisplay::captionAssigned,
                     [&](const QString& caption) { captions << caption; });
    Click(Control::kStartExtracting);
    EXPECT_EQ(captions, (QStringList{"<Processing: a.eml>", "<Progress Bar>"}));

    form.ListView2_ContextMenu(form.mapToGlobal(QPoint(10, 10)));
    ASSERT_NE(form.resultListMenu(), nullptr);
    EXPECT_EQ(form.resultListMenu()->actions().front()->text(), "<&Tick All>");
    form.resultListMenu()->close();

    EXPECT_TRUE(translator_.asked.contains("corvina::Form1"));
    EXPECT_TRUE(translator_.asked.contains("corvina::ProgressDisplay"));
}

}  // namespace
}  // namespace corvina::testing
