// Looking at a file before it is read: its first bytes and its $ACADVER.
#pragma once

#include <string>

namespace selvane {

bool ProbeFileHead(const std::string& fileName, std::string& head);
bool ProbeDxfVersion(const std::string& fileName, std::string& version);
// Also reports $DWGCODEPAGE (empty when absent) for the encoding choice.
bool ProbeDxfVersion(const std::string& fileName, std::string& version, std::string& codePage);

}  // namespace selvane
