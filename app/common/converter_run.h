// One run of the outside converter, as both programs make it: a private
// temporary folder of its own for the copy, a time limit, the converter in a
// process group of its own that ends with the run, and a bounded record of
// what it said. Nothing a run did not write is ever handed on as its copy.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace selvane {

// A converter that takes longer than this is stopped (the settings file and
// selvane-diff's --converter-timeout may say otherwise, up to a day).
inline constexpr int kDefaultConverterTimeoutSeconds = 300;
inline constexpr int kMostConverterTimeoutSeconds = 24 * 60 * 60;
// At most this much of the converter's standard error is kept: the first half
// and the last half of it, with a line saying how much was left out between.
inline constexpr qsizetype kKeptConverterMessageBytes = 64 * 1024;

enum class ConverterEnd {
    NotStarted,  // no folder for the copy, or the program could not be started
    Finished,    // ended by itself with an exit status
    Crashed,     // ended by a signal of its own
    TimedOut,    // stopped at the time limit; its copy, if any, is not read
    Stopped,     // stopped because the caller asked (the window closing)
};

struct ConverterRun {
    ConverterEnd end = ConverterEnd::NotStarted;
    int exitCode = 0;       // Finished: the converter's status
    QString startProblem;   // NotStarted: why (Qt's own words)
    bool noFolder = false;  // NotStarted: the private folder could not be made
    QByteArray messages;    // its standard error, as kept
    QString copy;           // Finished or Crashed: the text DXF it wrote; empty when none
};

// Keeps the head and the tail of a stream of messages within a byte budget.
class BoundedMessages {
  public:
    explicit BoundedMessages(qsizetype budget = kKeptConverterMessageBytes) : budget_(budget) {}
    void Append(const QByteArray& bytes);
    QByteArray Text() const;
    qsizetype LeftOut() const { return leftOut_; }

  private:
    qsizetype budget_;
    QByteArray head_, tail_;
    qsizetype leftOut_ = 0;
};

class Conversion {
  public:
    // folderPattern: the private folder's name under the system's temporary
    // folder, ending in "XXXXXX".
    explicit Conversion(QString folderPattern);
    // Ends a converter still running and removes the folder with its copy.
    ~Conversion();
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    // Runs exePath on sourcePath (the seven arguments, no shell, no console
    // input) into the private folder and waits at most timeoutSeconds (0: no
    // limit). `poll` is called every pollMilliseconds while it runs (the
    // window processes its messages there); when it answers true the
    // converter is stopped. dwgSource: the copy takes ".dxf" for the
    // extension.
    ConverterRun Run(const QString& exePath, const QString& sourcePath, bool dwgSource,
                     int timeoutSeconds, const std::function<bool()>& poll = {},
                     int pollMilliseconds = 20);

    QString Folder() const;

  private:
    QString pattern_;
    std::unique_ptr<QTemporaryDir> folder_;
};

// From here on, SIGINT, SIGTERM and SIGHUP first end the running converter's
// process group and remove the private folder of the conversion under way,
// then end the program as the signal would have.
void CleanUpConversionsOnSignals();

// The converter's own reason for failing: its last line that is no warning,
// without the program's name ("selvane-convert: "). Empty when it gave none.
QString ConverterReason(const QByteArray& messages);
// Its warnings, each without "<program>: warning: ".
QStringList ConverterWarnings(const QByteArray& messages);
// The address-space or data-size limit this process (and so the converter)
// runs under, in MiB; 0 when there is none.
long long AddressSpaceLimitMiB();

}  // namespace selvane
