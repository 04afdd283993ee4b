#include "app/form1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>

#include "app/list_control.h"
#include "app/progress_display.h"
#include "app/qt_dialogs.h"
#include "app/system_clipboard.h"
#include "app/time_sliced_yield.h"
#include "app/twips.h"
#include "common/error_report.h"
#include "extract/parallel_extraction.h"

namespace corvina {
namespace {

constexpr int kClientWidthTwips = 8040;
constexpr int kClientHeightTwips = 8265;

QRect TwipsRect(const TwipsBox& box) {
    return QRect(TwipsToPixels(box.left), TwipsToPixels(box.top), TwipsToPixels(box.width),
                 TwipsToPixels(box.height));
}

// A control's place in the window's table and in controls_.
constexpr std::size_t Index(Control id) { return static_cast<std::size_t>(id); }

// The installation keeps the samples in its shared data folder, reached from
// the program's folder by the relative path the build was configured with, so
// a staged or moved installation finds its own.
QString InstalledSampleFolder(const QString& applicationFolder) {
    return QDir::cleanPath(applicationFolder + QLatin1Char('/') +
                           QStringLiteral(CORVINA_DATA_FROM_PROGRAM) + QStringLiteral("/Samples"));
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
      installedSampleFolder_(std::move(setup.installedSampleFolder)),
      yield_(std::move(setup.yield)),
      waitYield_(TimeSlicedYield()),
      extractionThreads_(setup.extractionThreads.value_or(DefaultThreads())),
      clipboard_(std::move(setup.clipboard)),
      fileSystem_(std::move(setup.fileSystem)) {
    if (!dialogs_) dialogs_ = std::make_shared<QtDialogs>(this);
    errorReport_ = std::make_unique<ErrorReportBox>(*dialogs_);
    if (applicationFolder_.isEmpty()) applicationFolder_ = QCoreApplication::applicationDirPath();
    if (installedSampleFolder_.isEmpty())
        installedSampleFolder_ = InstalledSampleFolder(applicationFolder_);
    // The default yields share one slice, so that waiting and reading together
    // run the message loop no more often than either alone.
    if (!yield_) yield_ = waitYield_;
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

void Form1::BuildControls() {
    // Created in tab order, so the focus chain follows it.
    QWidget* previous = nullptr;
    for (const ControlRow& row : Form1Controls()) {
        QWidget* widget = nullptr;
        switch (row.kind) {
            case ControlKind::kList: {
                auto* list = new ListControl(this);
                list->setFont(ArialBold(9));
                widget = list;
                break;
            }
            case ControlKind::kProgressBar:
                widget = new ProgressDisplay(this);
                break;
            case ControlKind::kPushButton: {
                auto* button = new QPushButton(tr(row.caption), this);
                button->setFont(ArialBold(11.25));
                button->setAutoDefault(false);
                if (row.shortcut) GiveShortcut(*button, QKeySequence(QLatin1String(row.shortcut)));
                connect(button, &QPushButton::clicked, this,
                        [this, click = row.click] { (this->*click)(); });
                buttons_.push_back(button);
                widget = button;
                break;
            }
        }
        widget->setObjectName(QString::fromLatin1(row.objectName));
        widget->setGeometry(TwipsRect(row.position));
        if (previous) setTabOrder(previous, widget);
        previous = widget;
        controls_[Index(row.id)] = widget;
    }
    fileList_ = static_cast<ListControl*>(controls_[Index(Control::kFileList)]);
    resultList_ = static_cast<ListControl*>(controls_[Index(Control::kResultList)]);
    progress_ = static_cast<ProgressDisplay*>(controls_[Index(Control::kProgressBar)]);

    fileList_->setToolTip(
        tr("Drag and drop files here. Double-click item to remove it. Move | line to right and "
           "out of window to reveal full names."));
    fileList_->SetAcceptsDrops(true);
    resultList_->setToolTip(
        tr("Double-click item to remove it. Move | line to right and out of window to reveal "
           "full names."));
    // A screen reader names each list by its column's header.
    fileList_->setAccessibleName(tr("EML Files"));
    resultList_->setAccessibleName(tr("Results"));
    // Every result row has a check box: the spaced text save and the clipboard
    // copy take the ticked rows, so unticking an address leaves it out.
    resultList_->SetCheckBoxes(true);
    WireFileListCommands();
    WireResultListCommands();
}

// A shortcut presses the button as a click does (the caption keeps its text);
// the tooltip tells the keys as the platform writes them.
void Form1::GiveShortcut(QPushButton& button, const QKeySequence& keys) {
    button.setShortcut(keys);
    button.setToolTip(tr("%1 (%2)").arg(button.text(), keys.toString(QKeySequence::NativeText)));
}

QPushButton* Form1::pushButton(Control id) const {
    return qobject_cast<QPushButton*>(controls_.at(Index(id)));
}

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
        // A run sets it for every file: a pointer shown already is not set
        // again, which would ask the window system to change it each time.
        if (testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::WaitCursor) return;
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

// Not one of the handlers' yields: how often it comes depends on the other
// threads only, so it runs the message loop on a time slice of its own (the
// default yield's, which it shares, when none was given).
void Form1::WhileWaiting() {
    waitYield_();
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
