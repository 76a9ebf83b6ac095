// DWG and binary DXF for selvane-diff: the converter the window would use (or
// the one --converter names) turns each into a text DXF copy in a private
// temporary folder, which goes away with the run. The user's files are only
// read.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "load/load_drawing.h"

namespace selvane {

// The converter to run: `commandLine` when the user named one, else the
// settings file's "Teigha"/"ExePath" when that names an existing file, else
// the bundled one. Empty when there is none.
QString ChooseConverter(const QString& commandLine, const QString& settingsFile,
                        const QString& programFolder);

// Runs the converter with the seven arguments (a list, no shell), waits for it
// without a time limit, and hands the copy to the loader whatever the exit
// status. Messages (the converter cannot start, or ended without a copy; a
// warning when it ended with a non-zero status or crashed but left a copy) go
// to `err`; the converter's own messages reach standard error directly.
class CliConverter {
  public:
    CliConverter(QString exePath, std::ostream& err);
    ConvertStep Step();

  private:
    ConvertAnswer Convert(const std::string& source, bool dwgByName, std::string& convertedPath);

    QString exePath_;
    std::ostream& err_;
    std::unique_ptr<QTemporaryDir> copies_;  // made at the first conversion
    int runs_ = 0;
};

}  // namespace selvane
