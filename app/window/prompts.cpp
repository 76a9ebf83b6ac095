#include "app/window/prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <cstdio>

#include "app/window/pickers.h"

namespace selvane {
namespace {

// Lists folders and the files the filter accepts, whatever the letter case of
// their names (the dialog's own name filters depend on the platform's case rule).
class PickerProxy : public QSortFilterProxyModel {
  public:
    explicit PickerProxy(PickerFilter filter, QObject* parent)
        : QSortFilterProxyModel(parent), filter_(std::move(filter)) {}

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parentIndex) const override {
        auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!fs) return true;
        return PickerAccepts(filter_, fs->fileInfo(fs->index(row, 0, parentIndex)));
    }

  private:
    PickerFilter filter_;
};

QString CaseFreeGlob(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

}  // namespace

int MessageBoxLeastWidth(const QString& caption, const QFont& font) {
    // Title bars write larger than the box's own text and hold an icon and
    // three buttons beside it.
    QFont title = font;
    title.setPointSizeF(title.pointSizeF() * kTitleFontScale);
    title.setBold(true);
    return QFontMetrics(title).horizontalAdvance(caption) + kTitleBarReserve;
}

void QtUserPrompts::MessageBox(const QString& caption, const QString& text, BoxIcon icon) {
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));  // the texts break lines with CR
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    caption, shown, QMessageBox::Ok, parent_);
    // A short message makes a narrow box, whose title the window manager
    // then cuts ("比…果"): the box keeps room for its caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(MessageBoxLeastWidth(caption, box.font()), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}

QString QtUserPrompts::OpenFile(const PickerFilter& filter, const QString& startFile) {
    QFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);  // the proxy needs Qt's own
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dialog's own name filters follow the platform's letter-case rule:
    // spell each letter both ways, and show only the label.
    QStringList globs;
    for (const QString& pattern : filter.patterns) globs << CaseFreeGlob(pattern);
    if (globs.isEmpty()) globs << QStringLiteral("*");
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilter(filter.label + QStringLiteral(" (") + globs.join(' ') + ')');
    dialog.setProxyModel(new PickerProxy(filter, &dialog));
    if (!startFile.isEmpty()) {
        const QFileInfo info(startFile);
        dialog.setDirectory(info.absolutePath());
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

void StandardErrorPrompts::MessageBox(const QString& caption, const QString& text, BoxIcon) {
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                 line.toLocal8Bit().constData());
}

QString QtUserPrompts::SaveFile(const PickerFilter& filter, const QString& startFile) {
    return QFileDialog::getSaveFileName(
        parent_, QString(), startFile,
        filter.label + QStringLiteral(" (") + filter.patterns.join(' ') + QLatin1Char(')'));
}

QString StandardErrorPrompts::OpenFile(const PickerFilter&, const QString&) {
    return {};
}

}  // namespace selvane
