// The comma-delimited writer: every row, cells joined by commas.
#pragma once

#include <string>

#include "common/list_rows.h"
#include "output/writer_setup.h"

namespace corvina {

inline constexpr const char* kSaveCommaProcedure =
    "in Quillon2021/08/31.SaveComma.SaveListviewAsCommaDelimToFile ";

// Writes the list to fileName, every row whatever its checked state. With more
// than one column a header line (each header followed by ",") comes first and
// a row's cells are joined by ","; with one column there is no header and
// every row but the last ends with ",". Cells are written as they are;
// Windows-1252, CR LF after every line. Traps, failures and the progress
// display behave as in SaveListviewProperlySpaced.
bool SaveListviewAsCommaDelimToFile(const ListRows& list, const std::string& fileName,
                                    const WriterSetup& setup);

}  // namespace corvina
