// "Start Extracting" (PushButton2_Click): the extraction run.
#include <QFile>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/extraction_progress.h"
#include "app/form1.h"
#include "app/list_control.h"
#include "app/progress_display.h"
#include "app/read_ahead.h"
#include "app/run_knowledge.h"
#include "common/file_name.h"
#include "common/step_trap.h"
#include "extract/chunked_file_reader.h"
#include "extract/extraction_run.h"
#include "extract/read_loop.h"

namespace corvina {

void Form1::PushButton2_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton2_Click ",
               [this](StepTrap& trap) { RunExtraction(trap); });
}

void Form1::RunExtraction(StepTrap& trap) {
    // step 100: the per-chunk result starts empty (each file has its own)
    // step 102: a click while a run is under way is ignored, without a message
    if (runInProgress_) return;
    runInProgress_ = true;  // step 104
    bool empty = false;
    trap.Step(106, [&] { empty = fileList_->RowCount() == 0; });
    if (!empty) {
        trap.Step(108, [&] { SetMousePointer(kBusyPointer); });
        // The run gathers what it learns about each address for the result
        // rows' tooltips and menu; what an earlier run learned goes now.
        ExtractionRun run(ExtractionRun::Knowledge::kGather);
        std::vector<std::string> inputPaths;  // path bytes by input index (row - 1)
        trap.Step(110, [&] {
            AttachResultKnowledge(nullptr);
            run.Reset();
        });
        int count = 0;
        trap.Step(112, [&] { count = fileList_->RowCount(); });
        inputPaths.resize(static_cast<std::size_t>(std::max(count, 0)));
        // Workers read and scan the listed files ahead of the run, which takes
        // their results in row order; it stops them when it ends or unwinds.
        std::unique_ptr<ReadAhead> readAhead;
        if (extractionThreads_ > 1 && count > 0) {
            std::vector<std::string> paths;
            for (int row = 1; row <= count; ++row)
                paths.push_back(fileList_->PathBytes(row).toStdString());
            readAhead = std::make_unique<ReadAhead>(std::move(paths), extractionThreads_,
                                                    run.GathersKnowledge());
        }
        for (int row = 1; row <= count; ++row)
            ExtractFile(trap, row, run, inputPaths, readAhead.get());
        readAhead.reset();
        trap.Step(162, [&] {
            AttachResultKnowledge(KnowledgeOfRun(run.TakeKnowledge(), std::move(inputPaths)));
            run.Reset();
        });
        trap.Step(164, [&] { SetMousePointer(kDefaultPointer); });
        trap.Step(166, [&] { progress_->SetValue(0); });
        trap.Step(168, [&] { progress_->SetCaption(ProgressDisplay::IdleCaption()); });
        trap.Step(170, [&] { ShowMessage("Done"); });
    } else {
        trap.Step(172, [&] { ShowMessage("No files added."); });
    }
    runInProgress_ = false;  // step 174
}

// Steps 114 to 158 for one row. A file that fails to open or read is reported
// once for its failing step and left; the run goes on with the next row.
void Form1::ExtractFile(StepTrap& trap, int row, ExtractionRun& run,
                        std::vector<std::string>& inputPaths, ReadAhead* readAhead) {
    // A row removed while the run yielded is skipped: reading it must not end the run.
    if (row > fileList_->RowCount()) return;
    trap.Step(114, [&] { progress_->SetValue(ExtractionProgress(row, fileList_->RowCount())); });
    QString path;
    std::string pathBytes;  // what the file system knows the file by; the text may only show it
    if (!trap.Step(116, [&] {
            path = fileList_->Text(row);
            pathBytes = fileList_->PathBytes(row).toStdString();
            inputPaths[static_cast<std::size_t>(row - 1)] = pathBytes;
        })) {
        return;
    }
    trap.Step(118, [&] {
        const std::string name(FileNameOfPath(path.toStdString()));
        progress_->SetCaption(tr("Processing: %1").arg(QString::fromStdString(name)));
    });
    trap.Step(120, [&] { Yield(); });
    trap.Step(122, [&] { SetMousePointer(kBusyPointer); });
    trap.Step(124, [&] { Yield(); });
    std::optional<std::size_t> ahead;
    if (readAhead) ahead = readAhead->Take(pathBytes);
    std::unique_ptr<ChunkedFileReader> reader;
    if (!trap.Step(126, [&] {
            // Read ahead: the file was opened on a worker, which kept what failed.
            if (ahead) {
                readAhead->files().Open(*ahead, [this] { WhileWaiting(); });
                return;
            }
            reader = std::make_unique<ChunkedFileReader>(pathBytes);
        })) {
        return;
    }
    // Step 128 (read position 0) is the reader's starting state.
    // The read loop as steps 130 to 156: a yield before each chunk (132), the
    // read (134 to 144: at most 32767 bytes), the scan (146 and 148: the bytes
    // are scanned as they are, Windows-1252 keeps ASCII addresses byte for
    // byte, and a piece cut by the chunk boundary is carried; the piece still
    // open at the end is examined with step 148 too) and each new address
    // appended (150 to 156). A failing read or scan leaves the file.
    class Steps : public ReadSink {
      public:
        Steps(Form1& form, StepTrap& trap) : form_(form), trap_(trap) {}
        bool Attempt(ReadStage stage, const std::function<void()>& action) override {
            return trap_.Step(stage == ReadStage::kRead ? 144 : 148, action);
        }
        void BeforeRead() override {
            trap_.Step(132, [&] { form_.Yield(); });
        }
        void Waiting() override { form_.WhileWaiting(); }
        void Found(const std::vector<std::string_view>& addresses) override {
            form_.AppendResults(trap_, addresses);
        }

      private:
        Form1& form_;
        StepTrap& trap_;
    } steps(*this, trap);
    if (ahead)
        readAhead->files().Read(*ahead, run, static_cast<std::size_t>(row - 1), steps);
    else
        run.ReadFile(*reader, static_cast<std::size_t>(row - 1), steps);
    trap.Step(158, [&] { reader.reset(); });
}

void Form1::AppendResults(StepTrap& trap, const std::vector<std::string_view>& addresses) {
    for (const std::string_view address : addresses) {  // steps 150 and 156
        trap.Step(152, [&] { Yield(); });
        trap.Step(154, [&] {
            resultList_->AppendRow(
                QString::fromLatin1(address.data(), static_cast<qsizetype>(address.size())), true);
        });
    }
}

}  // namespace corvina
