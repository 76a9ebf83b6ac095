/*
 * Runs one comparison from the window and words its result. Run holds back the pickers and the
 * compare button, empties both difference lists, lets the engine fill them while its progress
 * calls pass through to the host, then lists, counts and reports. The state sits in
 * slots_.CompareRunning: set at the start, and found cleared after the engine returns when the run
 * was stopped, so nothing may reset it before that test. The static text builders work from their
 * arguments alone.
 */
#include "app/window/compare_command.h"

#include <QStringList>

#include "app/window/settings.h"
#include "compare/diff_lists.h"
#include "compare/property_changes.h"
#include "dxf/entity_rules.h"

namespace selvane {
namespace {

// Whether the all-kinds comparison takes in a kind that the usual one leaves
// out; kinds that neither reads stay out either way.
bool AllKindsCompares(std::string_view kind) {
    // kNestedTooDeep passes without a lookup; another kind must be found under All and not under
    // Compared.
    return kind == kNestedTooDeep || (FindEntityKind(kind, KindScope::All).has_value() &&
                                      !FindEntityKind(kind, KindScope::Compared).has_value());
}

// "A, B, C…": the first few names.
QString FirstNames(const std::vector<TableRowChange>& rows) {
    constexpr std::size_t kNamesShown = 3;
    QStringList names;
    for (std::size_t i = 0; i < rows.size() && i < kNamesShown; ++i)
        names << QString::fromStdString(rows[i].name);
    QString list = names.join(QStringLiteral(", "));
    // Three rows give "A, B, C", four give "A, B, C…"; the mark appears only when a name was
    // dropped.
    if (rows.size() > kNamesShown) list += QStringLiteral("…");
    return list;
}

}  // namespace

// A line is added only for a count above zero, so an unchanged pair gives an empty string, which
// Run tests before adding a separator.
QString CompareCommand::PropertyLines(const CompareSlots& slots) {
    QStringList lines;
    const std::size_t properties = ListPropertyChanges(slots).size();
    if (properties > 0) lines << tr("属性の変更：%1").arg(properties);
    const auto layers = CompareLayers(slots.Drawing1, slots.Drawing2);
    // The two-argument arg() fills both places in one pass, so a layer name that itself contains
    // "%1" is left as it is.
    if (!layers.empty())
        lines << tr("画層の変更：%1（%2）").arg(QString::number(layers.size()), FirstNames(layers));
    const auto styles = CompareStyles(slots.Drawing1, slots.Drawing2);
    if (!styles.empty())
        lines << tr("文字スタイルの変更：%1（%2）")
                     .arg(QString::number(styles.size()), FirstNames(styles));
    return lines.join(QChar(13));
}

QString CompareCommand::ResultText(std::size_t diffs1, std::size_t diffs2) {
    return tr("図面１：") + QString::number(diffs1) + QChar(13) + tr("図面２：") +
           QString::number(diffs2);
}

QString CompareCommand::ResultText(std::size_t diffs1, std::size_t diffs2, const NotCompared& left1,
                                   const NotCompared& left2, KindScope kinds1, KindScope kinds2) {
    QString text = ResultText(diffs1, diffs2);
    const std::string names[] = {NotComparedText(left1), NotComparedText(left2)};
    if (names[0].empty() && names[1].empty()) return text;
    const char* drawing[] = {QT_TR_NOOP("図面１で比較しなかった図形："),
                             QT_TR_NOOP("図面２で比較しなかった図形：")};
    for (int i = 0; i < 2; ++i) {
        if (!names[i].empty())
            text += QChar(13) + tr(drawing[i]) + QString::fromStdString(names[i]);
    }
    // The hint names only what the option would add, for a drawing read
    // without it.
    QStringList comparable;
    const NotCompared* left[] = {&left1, &left2};
    const KindScope kinds[] = {kinds1, kinds2};
    for (int i = 0; i < 2; ++i) {
        if (kinds[i] == KindScope::All) continue;
        for (const auto& [kind, count] : *left[i]) {
            const QString name = QString::fromStdString(kind);
            // A kind left out of both drawings is named once, and an entry with a count of zero
            // not at all.
            if (count > 0 && AllKindsCompares(kind) && !comparable.contains(name))
                comparable << name;
        }
    }
    if (comparable.isEmpty()) return text;
    return text + QChar(13) +
           tr("（「すべての種類を比較」をオンにすると次も比較します：%1）")
               .arg(comparable.join(QStringLiteral(", ")));
}

QString CompareCommand::NotANumberLine(const QString& toleranceText) {
    // Both values go in together: "%2" typed into the tolerance box must not be taken for the
    // second placeholder.
    return tr("許容値 \"%1\" は数ではないため，%2 で比較しました")
        .arg(toleranceText, FormatTolerance(kNotANumberTolerance));
}

ToleranceReading CompareCommand::Run(const QString& toleranceText) {
    slots_.CompareRunning = true;
    host_.SetCommandButtons(false, true);
    host_.SetPickersEnabled(false);
    host_.SetBusyCursor(true);

    slots_.Drawing1Diffs.clear();
    slots_.Drawing2Diffs.clear();

    const ToleranceReading tolerance = ReadTolerance(toleranceText.toStdString());
    // The engine reports back through this object; ProgressStep lets the host process pending
    // messages, so a click on the stop button can arrive during this call.
    CompareDrawings(slots_, tolerance.value, this);

    if (slots_.CompareRunning) host_.RedrawCompared();

    BuildDiffList(slots_.Drawing1, slots_.Drawing1Diffs);
    host_.SetSelector(1, 0);
    host_.SetCounter(1, QStringLiteral("0/") +
                            QString::number(CountKinds(slots_.Drawing1Diffs).count[kLineKind]));
    BuildDiffList(slots_.Drawing2, slots_.Drawing2Diffs);
    host_.SetSelector(2, 0);
    host_.SetCounter(2, QStringLiteral("0/") +
                            QString::number(CountKinds(slots_.Drawing2Diffs).count[kLineKind]));

    // Taken before the flag is reset below, since the message part still needs it. A stopped run
    // drops the partial lists, so no incomplete result stays behind.
    const bool stopped = !slots_.CompareRunning;
    if (stopped) {
        slots_.Drawing1Diffs.clear();
        slots_.Drawing2Diffs.clear();
        if (!host_.Terminating()) host_.Inform(tr("情報"), tr("中止しました．"));
    }

    // Comes once the lists are final, built or emptied, and before SelectorChanged shows their
    // first rows.
    host_.DifferencesListed();
    host_.ProgressReset();
    host_.SetCommandButtons(true, false);
    host_.SetBusyCursor(false);
    if (!stopped && !host_.Terminating()) {
        QString result =
            ResultText(slots_.Drawing1Diffs.size(), slots_.Drawing2Diffs.size(),
                       slots_.Drawing1.notCompared, slots_.Drawing2.notCompared, kinds1, kinds2);
        if (const QString properties = PropertyLines(slots_); !properties.isEmpty())
            result += QChar(13) + properties;
        if (!tolerance.isNumber) result += QChar(13) + NotANumberLine(toleranceText);
        const char* converted[] = {QT_TR_NOOP("図面１の変換："), QT_TR_NOOP("図面２の変換：")};
        const QStringList* notes[] = {&converterNotes1, &converterNotes2};
        for (int i = 0; i < 2; ++i) {
            if (!notes[i]->isEmpty())
                result += QChar(13) + tr(converted[i]) + notes[i]->join(tr("；"));
        }
        host_.Inform(tr("比較結果"), result);
    }
    // Reset only after the result message has returned; the pickers stay disabled until then too.
    slots_.CompareRunning = false;
    host_.SetPickersEnabled(true);

    // SetSelector does not run the change handler, so SelectorChanged is called for each view by
    // hand, after a stop as well.
    host_.SetSelector(1, 0);
    host_.SelectorChanged(1);
    host_.SetSelector(2, 0);
    host_.SelectorChanged(2);
    return tolerance;
}

}  // namespace selvane
