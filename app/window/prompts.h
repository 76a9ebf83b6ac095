// Modal message boxes and the file dialogs behind one small interface, so
// that tests can answer them.
#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace selvane {

enum class BoxIcon { Information, Error };

// What the file-open dialog offers. patterns are matched without regard to
// letter case; executablesOnly offers executable files of any name.
struct PickerFilter {
    QString label;
    QStringList patterns;  // "*.DWG" ...
    bool executablesOnly = false;
};

class UserPrompts {
  public:
    virtual ~UserPrompts() = default;
    virtual void MessageBox(const QString& caption, const QString& text, BoxIcon icon) = 0;
    // Returns the picked file, or an empty text when cancelled.
    virtual QString OpenFile(const PickerFilter& filter, const QString& startFile) = 0;
    // Asks where to save a file of the filter's kind, starting at
    // `startFile`; an empty text when cancelled (also when there is no user).
    virtual QString SaveFile(const PickerFilter& filter, const QString& startFile) {
        (void)filter;
        (void)startFile;
        return {};
    }
};

// The real dialogs: QMessageBox and QFileDialog, owned by parent.
// The least width of a message box with this caption, so that a window
// manager's title bar need not cut the caption.
inline constexpr double kTitleFontScale = 1.5;
inline constexpr int kTitleBarReserve = 160;
int MessageBoxLeastWidth(const QString& caption, const QFont& font);

class QtUserPrompts : public UserPrompts {
  public:
    explicit QtUserPrompts(QWidget* parent) : parent_(parent) {}
    void MessageBox(const QString& caption, const QString& text, BoxIcon icon) override;
    QString OpenFile(const PickerFilter& filter, const QString& startFile) override;
    QString SaveFile(const PickerFilter& filter, const QString& startFile) override;

  private:
    QWidget* parent_;
};

// No dialogs at all, for a run without a user (--screenshot): each message
// goes to standard error as one line, "caption: text", and a file dialog is
// cancelled.
class StandardErrorPrompts : public UserPrompts {
  public:
    void MessageBox(const QString& caption, const QString& text, BoxIcon icon) override;
    QString OpenFile(const PickerFilter& filter, const QString& startFile) override;
};

}  // namespace selvane
