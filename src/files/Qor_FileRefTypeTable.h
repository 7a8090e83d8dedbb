// The built-in file-type table of the choosers' filter lists.
#pragma once

#include "text/StringFunctions.h"

#include <string>
#include <vector>

struct QorFileTypeRow {
    const wchar_t* entry;
    std::vector<std::string> words;  // request words, upper-case ASCII
};

const std::vector<QorFileTypeRow>& qorFileTypeTable();
