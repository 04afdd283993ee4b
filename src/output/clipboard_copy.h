// Copying a list to the clipboard as text, and the clipboard's two operations.
#pragma once

#include <functional>
#include <string>

#include "common/list_rows.h"

namespace corvina {

// The system clipboard as the copy uses it. Each call is one attempt; false
// (or an exception) means the clipboard refused, for example while another
// program holds it.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual bool Clear() = 0;
    // format 0 is the system's default text format; other values name a format.
    virtual bool SetText(const std::string& text, int format) = 0;  // UTF-8
};

inline constexpr int kClipboardAttempts = 1000;

// Empties the clipboard, trying up to 1000 times; failures are absorbed.
void ClearClipboard(Clipboard& clipboard);

// Puts text on the clipboard, trying up to 1000 times; true when the last
// attempt succeeded.
bool SetClipboardText(Clipboard& clipboard, const std::string& text, int format = 0);

// The text of the list's checked rows, one line each ending CR LF: cells padded
// with spaces to their column's widest cell (over all rows) and separated by
// tabs, trailing spaces trimmed. Puts it on the clipboard; a list without rows
// leaves the clipboard alone. Yields once per cell and per row; rows removed
// meanwhile end the copy's reading early instead of failing it.
void CopyListviewToClipboard(const ListRows& list, Clipboard& clipboard,
                             const std::function<void()>& yield = {});

// The text CopyListviewToClipboard puts on the clipboard (empty for a list
// without checked rows).
std::string ListClipboardText(const ListRows& list, const std::function<void()>& yield = {});

}  // namespace corvina
