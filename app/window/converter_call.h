// Running the outside DWG/DXF converter: seven arguments, a copy of the
// drawing as text DXF in the output folder, and a wait that keeps the window
// responsive.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "app/common/converter_contract.h"
#include "app/window/prompts.h"

namespace selvane {

struct ConverterOutcome {
    bool started = false;
    bool finished = false;  // ended by itself (not left running at termination)
    bool crashed = false;
    int exitCode = 0;
    QString readerNote;  // the converter's note when the fallback DWG reader made the copy
};

// Starts exePath with the seven arguments as a list (no shell, no console
// input) and waits for it, processing window messages every millisecond. No
// time limit. When it cannot start: "起動に失敗しました．" under "エラー" and
// started = false. When terminating() turns true during the wait, the wait
// ends and the converter is left running on its own.
ConverterOutcome DwgToDxf(const QString& exePath, const QString& dwgPath,
                          const QString& outputFolder, UserPrompts& prompts,
                          const std::function<bool()>& terminating);

}  // namespace selvane
