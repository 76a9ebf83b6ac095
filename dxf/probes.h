// Looking at a file before it is read: its first bytes and its $ACADVER.
#pragma once

#include <string>
#include <string_view>

namespace selvane {

// head: the first six bytes, one char per byte (not converted, so not always
// UTF-8), cut before a zero byte; empty for a shorter file. A missing file
// gives true and an empty head; false when the file cannot be opened or read.
bool ProbeFileHead(const std::string& fileName, std::string& head);

// version: $ACADVER from the HEADER section, or empty. Only a file that exists
// but cannot be opened gives false; a malformed file gives true and an empty
// version.
bool ProbeDxfVersion(const std::string& fileName, std::string& version);
// Also reports $DWGCODEPAGE (empty when absent) for the encoding choice.
bool ProbeDxfVersion(const std::string& fileName, std::string& version, std::string& codePage);

// iconv name of the legacy code page a $DWGCODEPAGE value names (ANSI_932 ->
// CP932, dos850 -> CP850 ...). CP932 for an empty, unknown or unsupported one.
std::string IconvNameForCodePage(std::string_view dwgCodePage);

// True when a file of this $ACADVER is UTF-8 (AC1021 and later); an empty
// version sorts first and is read in the legacy code page.
bool NeedsUtf8(const std::string& version);

}  // namespace selvane
