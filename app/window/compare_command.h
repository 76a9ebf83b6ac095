// The compare command (Button1) around the comparison engine: buttons and
// pickers held back while it runs, the progress bar, the redraw in
// comparison colours, the difference lists and their counters, the result or
// "中止しました．" message, and the views centred on the first differences.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "compare/engine.h"
#include "model/coverage.h"
#include "model/slots.h"
#include "model/tolerance.h"

namespace selvane {

// What the command needs from the window.
class CompareHost {
  public:
    virtual ~CompareHost() = default;
    virtual void SetCommandButtons(bool compareEnabled, bool stopEnabled) = 0;
    // The drawing and converter pickers: no slot may change during a run.
    virtual void SetPickersEnabled(bool enabled) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void ProgressStart(int max) = 0;
    // Advances the bar and processes pending messages (the stop button).
    virtual void ProgressStep() = 0;
    virtual void ProgressReset() = 0;
    virtual void SetPanel(int panel, const QString& text) = 0;
    // Both views in comparison colours, view 1's state, nothing culled.
    virtual void RedrawCompared() = 0;
    // Sets a kind selector's item without running its change handler.
    virtual void SetSelector(int view, int index) = 0;
    virtual void SetCounter(int view, const QString& text) = 0;
    virtual void Inform(const QString& caption, const QString& text) = 0;
    // ComboBox1Change / ComboBox2Change.
    virtual void SelectorChanged(int view) = 0;
    // The window is closing: no more messages.
    virtual bool Terminating() = 0;
    // The difference lists were built (or emptied by a stop): a list shown
    // of them is refreshed before the selectors show their first rows.
    virtual void DifferencesListed() {}
};

class CompareCommand : private CompareObserver {
    Q_DECLARE_TR_FUNCTIONS(CompareCommand)

  public:
    CompareCommand(CompareSlots& drawings, CompareHost& host) : slots_(drawings), host_(host) {}
    // toleranceText: the tolerance box; a text that is not a number gives 1.0,
    // and the result message says so. Returns the tolerance as read.
    ToleranceReading Run(const QString& toleranceText);

    // "図面１：3\r図面２：12".
    static QString ResultText(std::size_t diffs1, std::size_t diffs2);
    // The same, and when a drawing left visible entities out, a line naming
    // them for each such drawing, and a hint naming the kinds among them that
    // the all-kinds comparison takes in for the drawings read without it.
    static QString ResultText(std::size_t diffs1, std::size_t diffs2, const NotCompared& left1,
                              const NotCompared& left2, KindScope kinds1 = KindScope::Compared,
                              KindScope kinds2 = KindScope::Compared);
    // The line the result message ends with when the tolerance box held no
    // number: what it held and the tolerance used instead.
    static QString NotANumberLine(const QString& toleranceText);
    // The lines for what the geometry counts leave out: matched primitives
    // whose properties differ, and changed layers and text styles (a few
    // names each). Empty when nothing of the kind changed.
    static QString PropertyLines(const CompareSlots& slots);

    // The kinds each slot's drawing was read with.
    KindScope kinds1 = KindScope::Compared;
    KindScope kinds2 = KindScope::Compared;
    // What each drawing's converter said of its copy (its warnings): the
    // result message names them, since the copy may differ from the file.
    QStringList converterNotes1;
    QStringList converterNotes2;

  private:
    void ProgressStart(int max) override { host_.ProgressStart(max); }
    void ProgressStep() override { host_.ProgressStep(); }
    void ShowElapsed(const std::string& text) override {
        host_.SetPanel(3, QString::fromStdString(text));
    }

    CompareSlots& slots_;
    CompareHost& host_;
};

}  // namespace selvane
