// The rules of the three file pickers and of the compare button.
#pragma once

#include <QFileInfo>
#include <QString>

#include "app/window/prompts.h"

namespace selvane {

// "DWG/DXF|*.DWG;*.DXF" when a converter is configured and exists, else
// "DXF|*.DXF".
PickerFilter DrawingFilter(const QString& converterPath);
// "EXE": on this platform, executable files of any name.
PickerFilter ConverterFilter();

// Whether the dialog lists the file under the filter (folders always).
bool PickerAccepts(const PickerFilter& filter, const QFileInfo& file);

// A converter path that names an existing file.
bool ConverterAvailable(const QString& converterPath);

// The compare button is enabled exactly when both fields name existing files.
bool CompareEnabled(const QString& drawing1, const QString& drawing2);

}  // namespace selvane
