// The seam for every modal interaction: the window uses Qt's dialogs, tests a scripted fake.
#pragma once

#include <string>

namespace corvina {

enum class MessageButtons { kOk, kYesNo };
enum class MessageIcon { kNone, kExclamation, kInformation, kQuestion, kCritical };
enum class MessageAnswer { kOk, kYes, kNo };

// One modal message box. Texts are UTF-8; the caption is always given in full
// (the caller substitutes the application title when it has no caption of its own).
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::kOk;
    MessageIcon icon = MessageIcon::kNone;
};

// Still to come here: the open-file and save-file dialogs, the folder browser and
// "open this folder in the file manager", each as one more virtual.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Shows the box and waits until it is dismissed; returns the button pressed.
    virtual MessageAnswer ShowMessage(const MessageBoxRequest& request) = 0;
};

}  // namespace corvina
