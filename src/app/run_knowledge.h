// The window's knowledge of its result rows, built from what one extraction
// run recorded about its addresses.
#pragma once

#include <string>
#include <vector>

#include "app/result_knowledge.h"
#include "extract/address_knowledge.h"

namespace corvina {

// Answers for a row's text with the record of that address, letter case of
// ASCII letters ignored (a row shows the first spelling found). inputPaths
// holds the path bytes of each input index the run read; an index it does not
// hold leaves firstFile empty. The records are made at the first question.
ResultKnowledge KnowledgeOfRun(AddressKnowledge knowledge, std::vector<std::string> inputPaths);

}  // namespace corvina
