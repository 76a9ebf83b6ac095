/*
 * Turns the state of a finished load into at most three lines of text. Three independent chains
 * look at how the reading ended, how far block references were expanded and whether block cycles
 * were cut. Each chain adds one line or none, so the order of the tests inside it decides which
 * condition gets named.
 */
#include "app/cli/load_warnings.h"

#include "app/cli/cli_text.h"
#include "dxf/reader_report.h"

namespace selvane {

// A load that failed gives no lines here, since LoadProblemText words that case.
std::vector<std::string> LoadWarnings(const std::string& fileName, const LoadResult& result) {
    std::vector<std::string> lines;
    if (result.status != LoadStatus::Ok) return lines;
    // The case between sections has to be tested first, as the next branch takes whatever other
    // CutShort remains.
    if (result.read.end == ReadEnd::CutShort && result.read.betweenSections)
        lines.push_back(FillIn(SelvaneDiff::tr("%1: ファイルがセクションの後で終わっています"
                                               "（EOF がありません）．後のセクションが欠けて"
                                               "いるかもしれません．読めた分だけを比較します"),
                               {fileName}));
    else if (result.read.end == ReadEnd::CutShort)
        lines.push_back(FillIn(SelvaneDiff::tr("%1: ファイルがセクションの途中で終わっています"
                                               "（ENDSEC がありません）．読めた分だけを比較します"),
                               {fileName}));
    else if (result.read.end == ReadEnd::BadPair)
        lines.push_back(FillIn(SelvaneDiff::tr("%1: 不正な値で読み込みを止めました（行 %2）．"
                                               "その前までを比較します"),
                               {fileName, PairLinesText(result.read)}));
    // The specific causes come before the general Partial: with 12 array copies left out and
    // blocks also Partial, only the array line appears, with 12 as its %2.
    if (result.blocksTooLarge)
        lines.push_back(FillIn(
            SelvaneDiff::tr("%1: ブロック定義の中で入れ子になったブロック参照を展開すると，"
                            "図面が持てる線の数を超えます．参照 2 段より深い入れ子は省きます"),
            {fileName}));
    else if (result.arrayCopiesLeftOut > 0)
        lines.push_back(FillIn(
            SelvaneDiff::tr("%1: ブロック参照の配列の複写をすべて置くと，図面が持てる線の数を"
                            "超えます．各配列の最初の 1 個だけを置きます（省いた複写 %2 個）"),
            {fileName, std::to_string(result.arrayCopiesLeftOut)}));
    else if (result.blocks == BlockExpansion::Partial)
        lines.push_back(FillIn(SelvaneDiff::tr("%1: ブロック参照を展開しきれませんでした．"
                                               "展開できた分だけを比較します"),
                               {fileName}));
    // Not joined to the chain above, so a drawing can get a block line and a cycle line together.
    // Only the first block's name is given, however many references were cut.
    if (result.blockCyclesCut == 1)
        lines.push_back(
            FillIn(SelvaneDiff::tr("%1: ブロック「%2」は（直接または他のブロックを通して）"
                                   "自分自身を配置しています．1 回だけ配置し，循環を断ちます"
                                   "（参照 1 個）"),
                   {fileName, result.firstCycleBlock}));
    else if (result.blockCyclesCut > 1)
        lines.push_back(
            FillIn(SelvaneDiff::tr("%1: ブロック「%2」は（直接または他のブロックを通して）"
                                   "自分自身を配置しています．1 回だけ配置し，循環を断ちます"
                                   "（参照 %3 個）"),
                   {fileName, result.firstCycleBlock, std::to_string(result.blockCyclesCut)}));
    return lines;
}

}  // namespace selvane
