// The spaced text writer: header line and checked rows, cells padded to their column.
#pragma once

#include <string>

#include "common/list_rows.h"
#include "output/writer_setup.h"

namespace corvina {

inline constexpr const char* kSaveListProcedure =
    "in Quillon2021/08/31.SaveList.SaveListviewProperlySpaced ";

// Writes the list to fileName: a header line, then one line per checked row;
// each cell padded with spaces to the widest text of its column (header and
// all rows), followed by a tab; Windows-1252, CR LF after every line. Every
// step runs under the writer's own trap; a file that cannot be created,
// written or completed is reported once (through the setup's reporter) and
// leaves any existing file as it was. The progress display, when given, ends
// idle (0, "Progress Bar"). True when the file was completed and holds the list.
bool SaveListviewProperlySpaced(const ListRows& list, const std::string& fileName,
                                const WriterSetup& setup);

}  // namespace corvina
