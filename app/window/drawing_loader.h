// Loading one picked drawing into a slot and a picture: the converter
// decisions, reading and normalising, the view states, the rendering and the
// load time (MakeDxfZoomer), and the converted copies, each in a private folder gone after its
// read.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "app/common/converter_run.h"
#include "app/window/prompts.h"
#include "app/window/settings.h"
#include "app/window/view_controller.h"
#include "load/load_drawing.h"
#include "model/slots.h"
#include "render/view.h"

namespace selvane {

// What the loader needs from the window.
class LoaderHost {
  public:
    virtual ~LoaderHost() = default;
    virtual void SetPanel(int panel, const QString& text) = 0;
    virtual QSize ImageSize(int slot) = 0;
    // The picture of the slot's image becomes a copy of the bitmap.
    virtual void SetPicture(int slot, const QImage& bitmap) = 0;
    // The picture is emptied (a failed load).
    virtual void EmptyPicture(int slot) = 0;
    // The picture is painted black (nothing could be read).
    virtual void PaintBlack(int slot) = 0;
    // The progress bar while the file is read (may be null).
    virtual ProgressSink* Progress() = 0;
    // Whether the window is closing (ends a converter wait).
    virtual bool Terminating() = 0;
    // The converter executable ("Teigha"/"ExePath", or the bundled one); the
    // window holds it, the loader asks at each conversion.
    virtual QString ConverterPath() = 0;
};

class DrawingLoader {
    Q_DECLARE_TR_FUNCTIONS(DrawingLoader)

  public:
    // A load sets the views and extents of `views` and draws at its display scale.
    DrawingLoader(CompareSlots& drawings, ViewController& views, LoaderHost& host,
                  UserPrompts& prompts, const AppPaths& paths);

    // Which kinds the next loads take in.
    KindScope kinds = KindScope::Compared;
    void SetPrompts(UserPrompts& prompts) { prompts_ = &prompts; }

    // Loads dxfname into slot no (1, anything else 2). Returns false when the
    // file could not be read: the slot is then empty, its picture black or
    // empty, and the reason shown (a box, or the converter's notice in panel 0).
    bool MakeDxfZoomer(const QString& dxfname, int no);
    // Empties slot no; its view takes the other view's area.
    void EmptySlot(int no);
    // Deletes the private folder of a conversion still held (a load deletes
    // its own copy once it has read it), nothing else.
    void DeleteTempDxf();

    // Whether the last load's converter ran and left no copy (or was stopped
    // at its time limit), and its exit status (-1 when it crashed).
    bool ConverterFailed() const { return converterFailed_ || converterTimedOut_ > 0; }
    int ConverterExitCode() const { return converterExit_; }
    // What the last load's converter said about the copy it made: the
    // fallback reader's note, then its warnings.
    QStringList ConverterNotes() const;

  private:
    // The converter step of a load: runs the converter into a private
    // folder of this conversion's own.
    ConvertAnswer Convert(const std::string& source, bool dwgByName, std::string& convertedPath);
    // "変換できませんでした（終了コード n）" and why.
    QString ConverterFailureText() const;

    CompareSlots& slots_;
    ViewController& views_;
    LoaderHost& host_;
    UserPrompts* prompts_;
    AppPaths paths_;
    std::unique_ptr<Conversion> conversion_;  // the one whose copy is being read
    bool converterFailed_ = false;
    int converterExit_ = 0;
    int converterTimedOut_ = 0;  // the time limit that stopped the last converter
    QString converterReason_;
    QStringList converterWarnings_;
    QString readerNote_;  // the last load's fallback DWG reader note, shown in panel 0
};

}  // namespace selvane
