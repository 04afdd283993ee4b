// The comma-delimited writer: the checked rows, cells joined by commas.
#pragma once

#include <string>

#include "common/list_rows.h"
#include "output/writer_setup.h"

namespace corvina {

inline constexpr const char* kSaveCommaProcedure =
    "in Quillon2021/08/31.SaveComma.SaveListviewAsCommaDelimToFile ";

// Writes the checked rows of the list to fileName, as the spaced text writer
// and the clipboard copy take them (with every row checked, that is every
// row). With more than one column a header line (each header followed by ",")
// comes first and a row's cells are joined by ","; with one column there is no
// header and every written row but the last ends with ",". Cells are written
// as they are; Windows-1252, CR LF after every line. The progress display
// moves on with every row, written or not. Traps, failures and the progress
// display behave as in SaveListviewProperlySpaced.
bool SaveListviewAsCommaDelimToFile(const ListRows& list, const std::string& fileName,
                                    const WriterSetup& setup);

}  // namespace corvina
