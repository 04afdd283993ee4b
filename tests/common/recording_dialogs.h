// A scripted Dialogs for tests: records every request and answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <string>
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

    std::string ShowSaveFile(const SaveFileRequest& request) override {
        saveRequests.push_back(request);
        if (saveAnswers.empty()) return std::string();
        std::string chosen = saveAnswers.front();
        saveAnswers.pop_front();
        return chosen;
    }

    // Answers like the platform's dialog: the scripted answer, or a failure
    // when it does not fit the request's name buffer.
    std::string ShowOpenFiles(const OpenFilesRequest& request) override {
        openRequests.push_back(request);
        if (openAnswers.empty()) return std::string();
        std::string chosen = openAnswers.front();
        openAnswers.pop_front();
        if (request.nameBufferSize != 0 && NameBufferCharacters(chosen) > request.nameBufferSize)
            throw FileSelectionTooLarge();
        return chosen;
    }

    std::string BrowseForFolder(const FolderBrowseRequest& request) override {
        browseRequests.push_back(request);
        if (browseAnswers.empty()) return std::string();
        std::string chosen = browseAnswers.front();
        browseAnswers.pop_front();
        return chosen;
    }

    void OpenFolderInFileManager(const std::string& folder) override {
        openedFolders.push_back(folder);
    }

    std::vector<MessageBoxRequest> shown;
    std::deque<MessageAnswer> answers;                     // scripted answers, in order
    std::function<void(const MessageBoxRequest&)> onShow;  // runs while the box is "open"
    std::vector<SaveFileRequest> saveRequests;
    std::deque<std::string> saveAnswers;  // chosen paths, in order; none left: cancel
    std::vector<OpenFilesRequest> openRequests;
    std::deque<std::string> openAnswers;  // answers as the dialog gives them; none left: cancel
    std::vector<FolderBrowseRequest> browseRequests;
    std::deque<std::string> browseAnswers;   // chosen folders, in order; none left: cancel
    std::vector<std::string> openedFolders;  // folders shown in the file manager
};

}  // namespace corvina::testing
