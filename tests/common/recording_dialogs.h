// A scripted Dialogs for tests: records every request and answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "common/dialogs.h"

namespace corvina::testing {

class RecordingDialogs : public Dialogs {
  public:
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override {
        shown.push_back(request);
        if (onShow) onShow(request);
        if (answers.empty()) {
            return request.buttons == MessageButtons::kYesNo ? MessageAnswer::kNo
                                                             : MessageAnswer::kOk;
        }
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<MessageBoxRequest> shown;
    std::deque<MessageAnswer> answers;                     // scripted answers, in order
    std::function<void(const MessageBoxRequest&)> onShow;  // runs while the box is "open"
};

}  // namespace corvina::testing
