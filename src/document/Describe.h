#pragma once
// The document described as the command lines that rebuild it: what a saved
// project's command text holds.
#include <string>
#include <vector>

#include "document/Document.h"

namespace vesk {

void DescribeElement(const Document& doc, int index, std::vector<std::string>& lines);
void DescribeDocument(const Document& doc, std::vector<std::string>& lines);
// True when DescribeDocument writes lines for this element.
bool IsDescribed(const Document& doc, int index);

}  // namespace vesk
