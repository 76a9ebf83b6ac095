/*
 * Words a failed load by using the problem's enum value as an index into a constant table of
 * message texts. The texts are only marked for translation in the table and are translated when a
 * line is asked for, so they follow the language in use at that moment. Because the lookup goes by
 * position, the order of the rows matters as much as their content.
 */
#include "app/cli/load_problem_text.h"

#include "app/cli/cli_text.h"

namespace selvane {
namespace {

// One row per problem, in the enum's order; %1 is the file name.
struct ProblemText {
    // Not read by the lookup, which goes by position; it records which problem the row is meant
    // for.
    LoadProblem problem;
    const char* text;
};
constexpr ProblemText kTexts[] = {
    {LoadProblem::None, ""},
    {LoadProblem::NoSuchFile, QT_TRANSLATE_NOOP("SelvaneDiff", "%1: ファイルがありません")},
    {LoadProblem::IsAFolder, QT_TRANSLATE_NOOP("SelvaneDiff", "%1: フォルダーです")},
    {LoadProblem::CannotRead, QT_TRANSLATE_NOOP("SelvaneDiff", "%1: 読み込めません")},
    {LoadProblem::CannotOpen, QT_TRANSLATE_NOOP("SelvaneDiff", "%1: 開けません")},
    {LoadProblem::NotReadableAsDxf,
     QT_TRANSLATE_NOOP("SelvaneDiff", "%1: DXF ファイルとして読み込めません")},
    {LoadProblem::NotADrawing,
     QT_TRANSLATE_NOOP("SelvaneDiff", "%1: .dxf でも .dwg でもないファイルです")},
    {LoadProblem::DwgWithoutConverter,
     QT_TRANSLATE_NOOP("SelvaneDiff",
                       "%1: DWG ファイルです．読み込むにはテキスト DXF "
                       "への変換プログラムが必要です")},
    {LoadProblem::DwgConverterNotSetUp,
     QT_TRANSLATE_NOOP("SelvaneDiff",
                       "%1: DWG ファイルです．読み込むための変換プログラムが設定されていません")},
    {LoadProblem::DwgDataWithoutConverter,
     QT_TRANSLATE_NOOP("SelvaneDiff",
                       "%1: DWG のデータを含んでいます．読み込むにはテキスト DXF "
                       "への変換プログラムが必要です")},
    {LoadProblem::BinaryDxfWithoutConverter,
     QT_TRANSLATE_NOOP("SelvaneDiff",
                       "%1: バイナリ DXF です．読み込むにはテキスト DXF "
                       "への変換プログラムが必要です")},
    {LoadProblem::ConverterMadeNoCopy,
     QT_TRANSLATE_NOOP("SelvaneDiff", "%1: 変換プログラムは DXF のコピーを作りませんでした")},
    {LoadProblem::NoDxfDrawing,
     QT_TRANSLATE_NOOP("SelvaneDiff",
                       "%1: DXF の図面がありません（セクションも終わりの印もありません）")},
    {LoadProblem::OutOfMemory,
     QT_TRANSLATE_NOOP("SelvaneDiff", "%1: 読み込むためのメモリーが足りません")},
    {LoadProblem::TooLarge, QT_TRANSLATE_NOOP("SelvaneDiff", "%1: 図面が大きすぎて読み込めません")},
    // %2 is what the exception said, in the library's English.
    {LoadProblem::Unexpected, QT_TRANSLATE_NOOP("SelvaneDiff", "%1: 読み込みに失敗しました（%2）")},
    {LoadProblem::Unknown, QT_TRANSLATE_NOOP("SelvaneDiff", "%1: 読み込みに失敗しました")},
};
// A missing or misplaced row would give the wrong text or an index past the end, so a new problem
// needs its row at the matching position.
static_assert(OneRowPerProblem(kTexts), "a text for each problem, in the enum's order");

}  // namespace

std::string LoadProblemText(const std::string& fileName, const LoadResult& result) {
    // Success is decided by the status alone, before the problem is looked at.
    if (result.status == LoadStatus::Ok) return {};
    // A failed status always has its problem; should one come without, it
    // still gets a line that says the load failed.
    const LoadProblem problem =
        result.problem == LoadProblem::None ? LoadProblem::Unknown : result.problem;
    const char* text = kTexts[static_cast<std::size_t>(problem)].text;
    // Both values are passed for each problem, but only the text for Unexpected has a %2 to take
    // the message.
    return FillIn(SelvaneDiff::tr(text), {fileName, result.message});
}

}  // namespace selvane
