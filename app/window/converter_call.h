// Running the outside DWG/DXF converter from the window: seven arguments, a
// copy of the drawing as text DXF in the conversion's private folder, a time
// limit, and a wait that keeps the window responsive.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/common/converter_contract.h"
#include "app/common/converter_run.h"
#include "app/window/prompts.h"

namespace selvane {

struct ConverterOutcome {
    bool started = false;
    bool finished = false;  // ended by itself (not stopped)
    bool crashed = false;
    bool timedOut = false;  // stopped at the time limit
    int exitCode = 0;
    QString copy;          // the text DXF it wrote; empty when none (or when it was stopped)
    QString readerNote;    // the converter's note when the fallback DWG reader made the copy
    QString reason;        // its own reason for failing (its last line that is no warning)
    QStringList warnings;  // its warnings, the fallback reader's note among them
};

// Starts exePath with the seven arguments as a list (no shell, no console
// input) into the conversion's private folder and waits for it at most
// timeoutSeconds, processing window messages every millisecond. When it
// cannot start: "起動に失敗しました．" under "エラー" and started = false. When
// terminating() turns true during the wait, the converter is ended. What it
// said goes on to our standard error as well.
ConverterOutcome DwgToDxf(const QString& exePath, const QString& dwgPath, bool dwgSource,
                          Conversion& conversion, int timeoutSeconds, UserPrompts& prompts,
                          const std::function<bool()>& terminating);

}  // namespace selvane
