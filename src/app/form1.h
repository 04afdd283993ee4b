// The main window Form1: its controls, start-up, pointer, yield and the commands.
#pragma once

#include <QCursor>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogs.h"

namespace corvina {

class ListControl;
class ProgressDisplay;
class SeenAddressSet;
class StepTrap;

// Thrown by Form1::Yield once the window has been closed: a yielding handler
// unwinds at once. It is not a std::exception, so no step trap catches it.
struct WindowClosing {};

class Form1 : public QWidget {
    Q_OBJECT
  public:
    // Window pointer settings.
    static constexpr int kDefaultPointer = 0;
    static constexpr int kBusyPointer = 11;
    static constexpr int kCustomPointer = 99;

    struct Setup {
        std::shared_ptr<Dialogs> dialogs;  // null: Qt's message boxes
        QString applicationFolder;         // empty: the executable's folder
        std::function<void()> yield;       // null: processEvents, at most every 10 ms
    };

    // Builds the controls and runs the start-up sequence (Form_Load).
    explicit Form1(Setup setup = {}, QWidget* parent = nullptr);
    ~Form1() override;

    ListControl* fileList() const { return fileList_; }
    ListControl* resultList() const { return resultList_; }
    ProgressDisplay* progressDisplay() const { return progress_; }
    QPushButton* pushButton(int number) const;  // 1 to 10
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
    void PushButton10_Click();  // "Help"

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildControls();
    QPushButton* AddButton(int number, const QString& caption, int left, int top, int width);
    void CenterOnScreen();
    void ApplySkin();
    void LoadHandPointer();
    void RecordSampleList();  // records the sample list; a no-op for now
    void SetApplicationTitle();
    void RunExtraction();
    void ExtractFile(StepTrap& trap, int row, SeenAddressSet& seen);
    void AppendResults(StepTrap& trap, const std::vector<std::string>& addresses);

    std::shared_ptr<Dialogs> dialogs_;
    QString applicationFolder_;
    std::function<void()> yield_;

    ListControl* fileList_ = nullptr;
    ListControl* resultList_ = nullptr;
    ProgressDisplay* progress_ = nullptr;
    std::vector<QPushButton*> buttons_;

    QString applicationTitle_;
    int mousePointer_ = kDefaultPointer;
    QCursor handPointer_;
    bool hasHandPointer_ = false;
    bool skinned_ = false;
    bool runInProgress_ = false;
    bool closing_ = false;
};

}  // namespace corvina
