#include "app/window/drawing_loader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "app/qtcanvas/qt_canvas.h"
#include "app/window/converter_call.h"
#include "app/window/pickers.h"
#include "compare/seconds_text.h"
#include "render/renderer.h"

namespace selvane {
namespace {

// The reader's box about how its read ended, in the user's language; empty
// when it read to the end or found nothing of DXF (the caller names that
// file). A pair's and a cut file's box name the file read.
QString ReadOutcomeText(const LoadResult& result) {
    const ReadOutcome& read = result.read;
    const QString file = QFileInfo(QString::fromStdString(result.loadPath)).fileName();
    switch (read.end) {
        case ReadEnd::Complete:
        case ReadEnd::NoDrawing:
            return {};
        case ReadEnd::Busy:
            return QCoreApplication::translate("DxfReport", "DXFファイルは使用中です．");
        case ReadEnd::Error:
            return QCoreApplication::translate("DxfReport", "DXFファイル読み込み失敗．");
        case ReadEnd::CutShort:
            return file + QLatin1Char('\n') +
                   (read.betweenSections
                        ? QCoreApplication::translate(
                              "DxfReport", "ファイルが途中で終わっています（EOF がありません）．")
                        : QCoreApplication::translate(
                              "DxfReport",
                              "ファイルが途中で終わっています（ENDSEC がありません）．"));
        case ReadEnd::BadPair: {
            const QString pairLine = QCoreApplication::translate("DxfReport", "%1 行=%2");
            return file + QLatin1Char('\n') +
                   pairLine.arg(QString::number(read.CodeLineNumber()),
                                QString::fromStdString(ReportedPairLine(read.codeLine))) +
                   QLatin1Char('\n') +
                   pairLine.arg(QString::number(read.ValueLineNumber()),
                                QString::fromStdString(ReportedPairLine(read.valueLine)));
        }
    }
    return {};
}

// The bundled converter's status when its DWG reader failed (or a crash, -1).
constexpr int kDwgReaderFailedStatus = 5;

// Shown after the file name when the block expansion failed part-way.
constexpr char kBlocksIncompleteText[] = QT_TRANSLATE_NOOP(
    "DrawingLoader", " ブロック参照を展開しきれませんでした．展開できた分だけを表示します．");

}  // namespace

DrawingLoader::DrawingLoader(CompareSlots& drawings, ViewController& views, LoaderHost& host,
                             UserPrompts& prompts, const AppPaths& paths)
    : slots_(drawings), views_(views), host_(host), prompts_(&prompts), paths_(paths) {}

ConvertAnswer DrawingLoader::Convert(const std::string& source, bool dwgByName,
                                     std::string& convertedPath) {
    const QString converterPath = host_.ConverterPath();
    if (!ConverterAvailable(converterPath)) return ConvertAnswer::NotAvailable;
    const QString src = QString::fromStdString(source);

    host_.SetPanel(0, dwgByName ? tr("DWG->DXF変換中 ... ") : tr("DXF->DXF 変換中 ... "));
    // A fresh private folder for each conversion: no copy found lying
    // anywhere, by name, is ever taken for this drawing's.
    conversion_ = std::make_unique<Conversion>(QStringLiteral("selvane-XXXXXX"));
    const ConverterOutcome run = DwgToDxf(converterPath, src, dwgByName, *conversion_,
                                          SettingsConverterTimeout(paths_.settingsFile), *prompts_,
                                          [this] { return host_.Terminating(); });
    host_.SetPanel(0, QString());
    converterReason_ = run.reason;
    converterWarnings_ = run.warnings;
    converterWarnings_.removeAll(run.readerNote);
    if (!run.copy.isEmpty()) {
        readerNote_ = run.readerNote;
        convertedPath = run.copy.toStdString();
        return ConvertAnswer::Converted;
    }
    if (run.timedOut) {
        converterTimedOut_ = SettingsConverterTimeout(paths_.settingsFile);
    } else if (run.started && run.finished) {
        converterFailed_ = true;
        converterExit_ = run.exitCode;
    }
    return ConvertAnswer::Failed;
}

bool DrawingLoader::MakeDxfZoomer(const QString& dxfname, int no) {
    const int slotNo = no == 1 ? 1 : 2;
    converterFailed_ = false;
    converterExit_ = 0;
    converterTimedOut_ = 0;
    converterReason_.clear();
    converterWarnings_.clear();
    readerNote_.clear();

    LoadOptions options;
    options.progress = host_.Progress();
    options.dispScale = views_.dispScale;
    options.kinds = kinds;
    options.converter = [this](const std::string& source, bool dwgByName, std::string& path) {
        return Convert(source, dwgByName, path);
    };

    DrawingModel model;
    const LoadResult result = LoadModel(dxfname.toStdString(), model, options);
    // The copy has been read: it and its folder go at once.
    conversion_.reset();
    const QString readText = ReadOutcomeText(result);
    if (!readText.isEmpty())
        prompts_->MessageBox(QStringLiteral("DxfReport"), readText, BoxIcon::Information);
    // A file with nothing of DXF in it (random bytes, a picture), or one that
    // cannot be opened (no permission, a folder, a pipe), is a read error, not
    // an empty drawing.
    if (result.status == LoadStatus::Failed || result.status == LoadStatus::NoDxfContent ||
        result.status == LoadStatus::Unreadable) {
        EmptySlot(slotNo);
        host_.EmptyPicture(slotNo);
        prompts_->MessageBox(tr("情報"), dxfname + QChar(13) + tr(" 読み込みエラーです"),
                             BoxIcon::Information);
        return false;
    }
    if (result.status != LoadStatus::Ok) {
        // Nothing was read: a black picture and an empty slot, so that the
        // pair is never compared with what the slot held before.
        EmptySlot(slotNo);
        host_.PaintBlack(slotNo);
        if (converterTimedOut_ > 0)
            host_.SetPanel(
                0,
                tr("変換プログラムが %1 秒で終わらなかったので止めました").arg(converterTimedOut_));
        else if (converterFailed_)
            host_.SetPanel(0, ConverterFailureText());
        return false;
    }

    QElapsedTimer clock;
    clock.start();
    try {
        const TExtents extents = model.ModelExtents;
        const ViewState view = ViewOfExtents(extents.min, extents.max);
        views_.views[slotNo - 1] = view;
        views_.extents[slotNo - 1] = extents;
        if (slotNo == 2) {
            // Both views show drawing 2's area after it is loaded.
            views_.views[0] = view;
            views_.extents[0] = extents;
        }

        const QSize size = host_.ImageSize(slotNo);
        QImage bitmap(qMax(1, size.width()), qMax(1, size.height()), QImage::Format_RGB32);
        {
            QtCanvas canvas(bitmap);
            FillCanvas(canvas, bitmap.width(), bitmap.height(), kBackgroundColour);
            DrawModel(
                model,
                ViewFrame::Of(canvas, bitmap.width(), bitmap.height(), view, views_.dispScale),
                kBackgroundColour);
        }
        host_.SetPicture(slotNo, bitmap);

        DrawingSlot& slot = slotNo == 1 ? slots_.Drawing1 : slots_.Drawing2;
        MoveIntoSlot(model, slot);
        slot.fileName = dxfname.toStdString();
        slot.version = result.version;
    } catch (...) {
        EmptySlot(slotNo);
        host_.EmptyPicture(slotNo);
        prompts_->MessageBox(tr("情報"), dxfname + QChar(13) + tr(" 読み込みエラーです"),
                             BoxIcon::Information);
        return false;
    }
    // A partial read has shown the reader's box already.
    if (result.blocks == BlockExpansion::Partial)
        prompts_->MessageBox(tr("情報"), dxfname + QChar(13) + tr(kBlocksIncompleteText),
                             BoxIcon::Information);
    const auto milliseconds = static_cast<std::uint64_t>(result.milliseconds + clock.elapsed());
    host_.SetPanel(3, QString::fromStdString(SecondsText(milliseconds, 2)));
    // The copy may lack what only the first DWG reader reads: say who read it.
    if (const QStringList notes = ConverterNotes(); !notes.isEmpty())
        host_.SetPanel(0, notes.join(tr("；")));
    return true;
}

void DrawingLoader::EmptySlot(int slotNo) {
    (slotNo == 1 ? slots_.Drawing1 : slots_.Drawing2) = DrawingSlot{};
    // The empty view shows the other view's area, so that both keep showing
    // the same area and a gesture in it moves the other one sensibly.
    const int other = slotNo == 1 ? 1 : 0;
    views_.views[slotNo - 1] = views_.views[other];
    views_.extents[slotNo - 1] = views_.extents[other];
}

void DrawingLoader::DeleteTempDxf() {
    conversion_.reset();
}

QStringList DrawingLoader::ConverterNotes() const {
    QStringList notes = converterWarnings_;
    if (!readerNote_.isEmpty()) notes.prepend(readerNote_);
    return notes;
}

QString DrawingLoader::ConverterFailureText() const {
    const QString status = tr("変換できませんでした（終了コード %1）").arg(converterExit_);
    // Under a limit of the address space a runtime's own words say nothing
    // to the user; running out of memory is what happened.
    const bool readerFailed = converterExit_ == kDwgReaderFailedStatus || converterExit_ == -1;
    if (const long long limit = AddressSpaceLimitMiB(); limit > 0 && readerFailed)
        return status + tr("：DWG の読み込みでメモリーが足りなくなりました"
                           "（アドレス空間の上限 %1 MiB）")
                            .arg(limit);
    if (converterReason_.isEmpty()) return status;
    return status + tr("：") + converterReason_;
}

}  // namespace selvane
