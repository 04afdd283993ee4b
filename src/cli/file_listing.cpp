/*
 * Lists the files a run would scan: the paths are expanded the same way Run expands them, written
 * with the chosen ending, and the exit status is worked out as a run's would be.
 */
#include "file_listing.h"

#include "exit_status.h"
#include "input_paths.h"
#include "output_file.h"
#include "path_lists.h"
#include "platform/terminal.h"

namespace corvina::cli {

int ListFiles(const Options& options, ErrorMessages& errors) {
    const std::vector<std::string> paths = PathsToScan(options, StandardInputIsTerminal());
    const std::vector<std::string> files = ExpandInputs(paths, options.folderExtension, errors);
    const char end = options.nullSeparatedLists ? '\0' : '\n';
    try {
        OutputFile output(options.outputPath);
        for (const std::string& file : files) {
            output.Write(file);
            output.Write(std::string_view(&end, 1));
        }
        output.Close();
    } catch (const OutputClosed&) {
        // The reader has what it wanted: no failure.
    }
    RunOutcome outcome;
    // Here found means there was a file to list, not that an address was found.
    outcome.found = !files.empty();
    outcome.trouble = errors.any();
    return outcome.ExitStatus();
}

}  // namespace corvina::cli
