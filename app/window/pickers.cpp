/*
 * Decides what the file dialogs offer and when two drawings can be compared. DrawingFilter asks
 * ConverterAvailable which patterns to put into a PickerFilter, and PickerAccepts later judges
 * single files by that filter. The path checks look at the disk on each call and keep no state.
 */
#include "app/window/pickers.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace selvane {

PickerFilter DrawingFilter(const QString& converterPath) {
    if (ConverterAvailable(converterPath))
        return {QCoreApplication::translate("Pickers", "DWG/DXF"),
                {QStringLiteral("*.DWG"), QStringLiteral("*.DXF")},
                false};
    return {QCoreApplication::translate("Pickers", "DXF"), {QStringLiteral("*.DXF")}, false};
}

PickerFilter ConverterFilter() {
    // PickerAccepts tests the flag before the patterns, so the empty list does not shut files out.
    return {QCoreApplication::translate("Pickers", "EXE"), {}, true};
}

bool PickerAccepts(const PickerFilter& filter, const QFileInfo& file) {
    if (file.isDir()) return true;
    if (filter.executablesOnly) return file.isFile() && file.isExecutable();
    for (const QString& pattern : filter.patterns) {
        // The converted expression is anchored to the whole name: "*.DXF" takes "a.dxf" but not
        // "a.dxf.bak".
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(file.fileName()).hasMatch()) return true;
    }
    return false;
}

bool ConverterAvailable(const QString& converterPath) {
    return !converterPath.isEmpty() && QFileInfo(converterPath).isFile();
}

bool CompareEnabled(const QString& drawing1, const QString& drawing2) {
    return !drawing1.isEmpty() && !drawing2.isEmpty() && QFileInfo(drawing1).isFile() &&
           QFileInfo(drawing2).isFile();
}

}  // namespace selvane
