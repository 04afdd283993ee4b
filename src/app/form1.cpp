#include "app/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include "app/list_control.h"
#include "app/progress_display.h"
#include "app/qt_dialogs.h"
#include "app/time_sliced_yield.h"
#include "app/twips.h"
#include "app/system_clipboard.h"
#include "common/error_report.h"

namespace corvina {
namespace {

constexpr int kClientWidthTwips = 8040;
constexpr int kClientHeightTwips = 8265;
constexpr int kButtonHeightTwips = 405;
constexpr int kFullWidthTwips = 7800;
constexpr int kHalfWidthTwips = 3840;
constexpr int kLeftColumnTwips = 120;
constexpr int kRightColumnTwips = 4080;

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

QFont ArialBold(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

}  // namespace

Form1::Form1(Setup setup, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      dialogs_(std::move(setup.dialogs)),
      applicationFolder_(std::move(setup.applicationFolder)),
      yield_(std::move(setup.yield)),
      clipboard_(std::move(setup.clipboard)),
      fileSystem_(std::move(setup.fileSystem)) {
    if (!dialogs_) dialogs_ = std::make_shared<QtDialogs>(this);
    errorReport_ = std::make_unique<ErrorReportBox>(*dialogs_);
    if (applicationFolder_.isEmpty()) applicationFolder_ = QCoreApplication::applicationDirPath();
    if (!yield_) yield_ = TimeSlicedYield();
    if (!clipboard_) clipboard_ = std::make_shared<SystemClipboard>();

    setObjectName(QStringLiteral("Form1"));
    setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
    setFont(ArialBold(9));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    BuildControls();
    SetUpPointerHandling();
    CenterOnScreen();
    Form_Load();
}

Form1::~Form1() = default;

QPushButton* Form1::AddButton(int number, const QString& caption, int left, int top, int width) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("PushButton%1").arg(number));
    button->setGeometry(TwipsRect(left, top, width, kButtonHeightTwips));
    button->setFont(ArialBold(11.25));
    button->setAutoDefault(false);
    buttons_[number - 1] = button;
    return button;
}

void Form1::BuildControls() {
    buttons_.assign(10, nullptr);
    const QFont listFont = ArialBold(9);

    // Created in tab order, so the focus chain follows it.
    fileList_ = new ListControl(this);
    fileList_->setObjectName(QStringLiteral("ListView1"));
    fileList_->setGeometry(TwipsRect(120, 630, kFullWidthTwips, 2535));
    fileList_->setFont(listFont);
    fileList_->setToolTip(QStringLiteral(
        "Drag and drop files here. Double-click item to remove it. Move | line to right and "
        "out of window to reveal full names."));
    fileList_->SetAcceptsDrops(true);

    AddButton(1, QStringLiteral("Add EML File(s)"), kLeftColumnTwips, 3250, kHalfWidthTwips);
    AddButton(4, QStringLiteral("Add All EML File(s) In Folder"), kRightColumnTwips, 3250,
              kHalfWidthTwips);
    AddButton(6, QStringLiteral("Clear List"), kLeftColumnTwips, 3760, kHalfWidthTwips);
    AddButton(7, QStringLiteral("Load Sample/Example Files"), kRightColumnTwips, 3760,
              kHalfWidthTwips);

    progress_ = new ProgressDisplay(this);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setGeometry(TwipsRect(120, 7750, kFullWidthTwips, kButtonHeightTwips));

    AddButton(2, QStringLiteral("Start Extracting"), kLeftColumnTwips, 4270, kFullWidthTwips);

    resultList_ = new ListControl(this);
    resultList_->setObjectName(QStringLiteral("ListView2"));
    resultList_->setGeometry(TwipsRect(120, 4780, kFullWidthTwips, 1845));
    resultList_->setFont(listFont);
    resultList_->setToolTip(QStringLiteral(
        "Double-click item to remove it. Move | line to right and out of window to reveal "
        "full names."));
    // Every result row has a check box: the spaced text save and the clipboard
    // copy take the ticked rows, so unticking an address leaves it out.
    resultList_->SetCheckBoxes(true);

    AddButton(3, QStringLiteral("Save Results As Text File"), kLeftColumnTwips, 6720,
              kHalfWidthTwips);
    AddButton(5, QStringLiteral("Save Results With Comma"), kRightColumnTwips, 6720,
              kHalfWidthTwips);
    AddButton(9, QStringLiteral("Clear Results"), kRightColumnTwips, 7230, kHalfWidthTwips);
    AddButton(8, QStringLiteral("Copy Results To Clipboard"), kLeftColumnTwips, 7230,
              kHalfWidthTwips);
    AddButton(10, QStringLiteral("Help"), kLeftColumnTwips, 120, kFullWidthTwips);

    const std::vector<QWidget*> tabOrder = {
        fileList_,     pushButton(1), pushButton(4), pushButton(6), pushButton(7),
        progress_,     pushButton(2), resultList_,   pushButton(3), pushButton(5),
        pushButton(9), pushButton(8), pushButton(10)};
    for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The remaining commands (add, clear, samples, save, copy) are wired there.
    connect(pushButton(2), &QPushButton::clicked, this, [this] { PushButton2_Click(); });
    connect(pushButton(3), &QPushButton::clicked, this, [this] { PushButton3_Click(); });
    connect(pushButton(5), &QPushButton::clicked, this, [this] { PushButton5_Click(); });
    connect(pushButton(8), &QPushButton::clicked, this, [this] { PushButton8_Click(); });
    connect(pushButton(9), &QPushButton::clicked, this, [this] { PushButton9_Click(); });
    connect(pushButton(7), &QPushButton::clicked, this, [this] { PushButton7_Click(); });
    connect(pushButton(10), &QPushButton::clicked, this, [this] { PushButton10_Click(); });
    WireFileListCommands();
}

QPushButton* Form1::pushButton(int number) const { return buttons_.at(number - 1); }

void Form1::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = rect();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void Form1::SetMousePointer(int setting) {
    mousePointer_ = setting;
    if (setting == kBusyPointer) {
        setCursor(Qt::WaitCursor);
    } else if (setting == kCustomPointer && hasHandPointer_) {
        setCursor(handPointer_);
    } else {
        unsetCursor();
    }
}

MessageAnswer Form1::ShowMessage(const std::string& text, MessageButtons buttons,
                                 MessageIcon icon) {
    MessageBoxRequest request;
    request.text = text;
    request.caption = applicationTitle_.toStdString();
    request.buttons = buttons;
    request.icon = icon;
    return dialogs_->ShowMessage(request);
}

void Form1::Yield() {
    yield_();
    if (closing_) throw WindowClosing{};
}

void Form1::closeEvent(QCloseEvent* event) {
    // Form_Unload: ends the program at once. A handler that is yielding sees the
    // flag when its yield returns and unwinds; the event loop then ends.
    closing_ = true;
    event->accept();
    QCoreApplication::quit();
}

}  // namespace corvina
