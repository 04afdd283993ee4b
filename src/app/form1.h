// The main window Form1: its controls, start-up, pointer, yield and the commands.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/form1_controls.h"
#include "app/result_knowledge.h"
#include "common/dialogs.h"

class QDropEvent;
class QKeySequence;
class QMimeData;

namespace corvina {

class Clipboard;
class FailureReporter;
class FileSystem;
class ListControl;
class ListRows;
class PointerFeedback;
class ReadAhead;
class ProgressDisplay;
class RowDragging;
class ExtractionRun;
class StepTrap;
struct WriterSetup;

// Thrown by Form1::Yield once the window has been closed: a yielding handler
// unwinds at once. It is not a std::exception, so no step trap catches it.
struct WindowClosing {};
static_assert(!std::is_base_of_v<std::exception, WindowClosing>,
              "a step trap must let the closing signal through");

class Form1 : public QWidget {
    Q_OBJECT
  public:
    // Window pointer settings.
    static constexpr int kDefaultPointer = 0;
    static constexpr int kBusyPointer = 11;
    static constexpr int kCustomPointer = 99;

    struct Setup {
        std::shared_ptr<Dialogs> dialogs;              // null: Qt's message boxes
        QString applicationFolder;                     // empty: the executable's folder
        std::function<void()> yield;                   // null: processEvents, at most every 25 ms
        std::shared_ptr<Clipboard> clipboard;          // null: the system clipboard
        std::shared_ptr<const FileSystem> fileSystem;  // null: the platform's own
        // Where an installed program finds its samples when its own folder
        // holds none; empty: the shared data folder of the installation.
        QString installedSampleFolder;
        // Threads reading and scanning the files of "Start Extracting": none
        // for one per processor core, 1 to read one file after the other.
        std::optional<unsigned> extractionThreads;
    };

    // Builds the controls and runs the start-up sequence (Form_Load).
    explicit Form1(Setup setup = {}, QWidget* parent = nullptr);
    ~Form1() override;

    ListControl* fileList() const { return fileList_; }
    ListControl* resultList() const { return resultList_; }
    ProgressDisplay* progressDisplay() const { return progress_; }
    QPushButton* pushButton(Control id) const;  // null for the lists and the progress bar
    Dialogs& dialogs() const { return *dialogs_; }
    const QString& applicationFolder() const { return applicationFolder_; }
    const QString& applicationTitle() const { return applicationTitle_; }
    bool hasCustomPointerImage() const { return hasHandPointer_; }
    bool isSkinned() const { return skinned_; }
    bool runInProgress() const { return runInProgress_; }
    bool closing() const { return closing_; }

    // The window pointer setting: 0 default, 11 busy (hourglass), 99 custom (hand).
    void SetMousePointer(int setting);
    int MousePointer() const { return mousePointer_; }
    bool IsBusy() const { return mousePointer_ == kBusyPointer; }

    // A message box captioned with the application title.
    MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons = MessageButtons::kOk,
                              MessageIcon icon = MessageIcon::kNone);

    // Lets pending window messages be handled; throws WindowClosing when the
    // window was closed meanwhile.
    void Yield();

    // Commands (the buttons' click handlers) and the start-up sequence.
    void Form_Load();
    void PushButton2_Click();   // "Start Extracting"
    void PushButton3_Click();   // "Save Results As Text File"
    void PushButton5_Click();   // "Save Results With Comma"
    void PushButton8_Click();   // "Copy Results To Clipboard"
    void PushButton9_Click();   // "Clear Results"
    void PushButton10_Click();  // "Help"

    // The sample files: "Load Sample/Example Files" and what it runs.
    void PushButton7_Click();
    void LoadSampleFiles(ListControl& list);

    // The file list's own commands.
    void PushButton1_Click();         // "Add EML File(s)"
    void PushButton4_Click();         // "Add All EML File(s) In Folder"
    void PushButton6_Click();         // "Clear List"
    void ListView1_KeyDown(int key);  // Delete removes the selected row
    void ListView1_DblClick();        // removes the selected row
    // Drag over the file list (and the drop itself): refused for data without
    // local files, otherwise answered as a copy.
    void ListView1_OLEDragOver(QDropEvent* event);
    // A drop on the file list: its files are listed, its folders scanned;
    // the listing runs from the event loop, once the drop has been answered.
    void ListView1_OLEDragDrop(const QMimeData& data);
    void AddDroppedPaths(const QList<QByteArray>& paths);  // path bytes, as dropped

    // What a run learned about its addresses: the result rows' tooltips tell
    // it, and the result list's menu unticks by it. An empty function detaches
    // it; without it the tooltips show the rows' texts and those menu entries
    // are disabled.
    void AttachResultKnowledge(ResultKnowledge knowledge);
    bool hasResultKnowledge() const { return static_cast<bool>(knowledge_); }
    // The result list's context menu, at a point of the screen. Its entries
    // only tick and untick rows; no row is removed or moved.
    void ListView2_ContextMenu(const QPoint& globalPos);
    QMenu* resultListMenu() const { return resultMenu_; }  // null while none is open
    void mnuTickAll_Click();
    void mnuUntickAll_Click();
    void mnuUntickIdentifiers_Click();     // addresses seen only in identifier fields
    void mnuUntickUnknownEndings_Click();  // addresses whose domain ends in no known suffix

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    void GiveShortcut(QPushButton& button, const QKeySequence& keys);
    void CenterOnScreen();
    void ApplySkin();
    void LoadHandPointer();
    void RecordSampleList();
    std::string SampleFolder() const;  // see SampleFolderOf
    void SetUpPointerHandling();       // pointer feedback and row dragging
    void SetApplicationTitle();

    // Whether a command does nothing while the window is busy.
    enum class BusyGuard { kNone, kIgnoredWhileBusy };
    // Runs one command: with kIgnoredWhileBusy nothing happens while the
    // window is busy; a window closed while the command yields ends it at
    // once, with no report (the program is ending).
    void RunCommand(const std::function<void()>& command, BusyGuard guard = BusyGuard::kNone);
    // The same for a command with a trap of its own: each step that fails is
    // shown as the error report naming the procedure path, and the command
    // goes on with its next step.
    void RunCommand(const char* procedurePath, const std::function<void(StepTrap&)>& command,
                    BusyGuard guard = BusyGuard::kNone);

    void RunExtraction(StepTrap& trap);
    // inputPaths[row - 1] is set to the row's path bytes once read.
    void ExtractFile(StepTrap& trap, int row, ExtractionRun& run,
                     std::vector<std::string>& inputPaths, ReadAhead* readAhead);
    // While the run waits for a file read on another thread.
    void WhileWaiting();
    void AppendResults(StepTrap& trap, const std::vector<std::string_view>& addresses);
    using ResultsWriter = bool (*)(const ListRows&, const std::string&, const WriterSetup&);
    std::string RunResultsSaveDialog(StepTrap& trap);
    void SaveResults(StepTrap& trap, ResultsWriter writer);
    void WireFileListCommands();
    void WireResultListCommands();
    QString ResultRowToolTip(int row) const;
    // Unticks the rows whose address the attached knowledge marks so.
    void UntickKnown(bool AddressFacts::*mark);
    void AddFiles(StepTrap& trap);
    void AddAllInFolder(StepTrap& trap);
    const FileSystem& Files() const;

    std::shared_ptr<Dialogs> dialogs_;
    std::unique_ptr<FailureReporter> errorReport_;  // failed steps shown as the error report
    QString applicationFolder_;
    QString installedSampleFolder_;
    std::function<void()> yield_;
    std::function<void()> waitYield_;
    unsigned extractionThreads_ = 0;
    std::shared_ptr<Clipboard> clipboard_;
    std::shared_ptr<const FileSystem> fileSystem_;

    ListControl* fileList_ = nullptr;
    ListControl* resultList_ = nullptr;
    ProgressDisplay* progress_ = nullptr;
    std::array<QWidget*, kControlCount> controls_{};  // indexed by Control
    std::vector<QPushButton*> buttons_;
    PointerFeedback* pointerFeedback_ = nullptr;
    RowDragging* rowDragging_ = nullptr;
    ResultKnowledge knowledge_;
    QPointer<QMenu> resultMenu_;

    QString applicationTitle_;
    int mousePointer_ = kDefaultPointer;
    QCursor handPointer_;
    bool hasHandPointer_ = false;
    bool skinned_ = false;
    bool runInProgress_ = false;
    bool closing_ = false;
};

}  // namespace corvina
