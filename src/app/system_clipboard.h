// The system clipboard through Qt (needs a QGuiApplication).
#pragma once

#include "output/clipboard_copy.h"

namespace corvina {

class SystemClipboard : public Clipboard {
  public:
    bool Clear() override;
    // Format 0 and the platform's text formats (1, 7, 13) set plain text;
    // another number stores the text under the MIME type
    // "application/x-clipboard-format-<number>".
    bool SetText(const std::string& text, int format) override;
};

}  // namespace corvina
