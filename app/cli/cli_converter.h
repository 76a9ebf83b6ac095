// DWG and binary DXF for selvane-diff: the converter the window would use (or
// the one --converter names) turns each into a text DXF copy in a private
// temporary folder, which goes away with the run. The user's files are only
// read.
#pragma once

#include <QString>
#include <memory>
#include <ostream>

#include "app/common/converter_run.h"
#include "load/load_drawing.h"

namespace selvane {

// The converter to run: `commandLine` when the user named one, else the
// settings file's "Teigha"/"ExePath" when that names an existing file, else
// the bundled one. Empty when there is none.
QString ChooseConverter(const QString& commandLine, const QString& settingsFile,
                        const QString& programFolder);

// Runs the converter with the seven arguments (a list, no shell) into a
// private temporary folder of each conversion's own, waits for it at most
// timeoutSeconds, and hands the copy to the loader whatever the exit status.
// A conversion's folder goes when the next conversion starts or the run ends
// (signals included: see CleanUpConversionsOnSignals). Messages (the
// converter cannot start, ended without a copy, or was stopped at the time
// limit; a warning when it ended with a non-zero status or crashed but left a
// copy) go to `err`, after what the converter itself said (kept within
// kKeptConverterMessageBytes).
class CliConverter {
  public:
    CliConverter(QString exePath, std::ostream& err,
                 int timeoutSeconds = kDefaultConverterTimeoutSeconds);
    ConvertStep Step();

  private:
    ConvertAnswer Convert(const std::string& source, bool dwgByName, std::string& convertedPath);

    QString exePath_;
    std::ostream& err_;
    int timeoutSeconds_;
    std::unique_ptr<Conversion> last_;  // the last conversion, whose copy is being read
};

}  // namespace selvane
