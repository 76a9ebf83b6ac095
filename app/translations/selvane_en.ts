<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>CompareCommand</name>
    <message>
        <source>図面１：</source>
        <translation>Drawing 1: </translation>
    </message>
    <message>
        <source>図面２：</source>
        <translation>Drawing 2: </translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>中止しました．</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>比較結果</source>
        <translation>Comparison result</translation>
    </message>
    <message>
        <source>図面１で比較しなかった図形：</source>
        <translation>Not compared in drawing 1: </translation>
    </message>
    <message>
        <source>図面２で比較しなかった図形：</source>
        <translation>Not compared in drawing 2: </translation>
    </message>
    <message>
        <source>（「すべての種類を比較」をオンにすると次も比較します：%1）</source>
        <translation>(“Compare all kinds” also compares: %1)</translation>
    </message>
    <message>
        <source>許容値 &quot;%1&quot; は数ではないため，%2 で比較しました</source>
        <translation>The tolerance &quot;%1&quot; is not a number: compared at %2</translation>
    </message>
    <message>
        <source>図面１の変換：</source>
        <translation>Drawing 1 conversion: </translation>
    </message>
    <message>
        <source>図面２の変換：</source>
        <translation>Drawing 2 conversion: </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>属性の変更：%1</source>
        <translation>Property changes: %1</translation>
    </message>
    <message>
        <source>画層の変更：%1（%2）</source>
        <translation>Layer changes: %1 (%2)</translation>
    </message>
    <message>
        <source>文字スタイルの変更：%1（%2）</source>
        <translation>Text style changes: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>DrawingLoader</name>
    <message>
        <source> ブロック参照を展開しきれませんでした．展開できた分だけを表示します．</source>
        <translation> Not all block references could be expanded. Only the expanded part is shown.</translation>
    </message>
    <message>
        <source>DWG-&gt;DXF変換中 ... </source>
        <translation>Converting DWG-&gt;DXF ... </translation>
    </message>
    <message>
        <source>DXF-&gt;DXF 変換中 ... </source>
        <translation>Converting DXF-&gt;DXF ... </translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source> 読み込みエラーです</source>
        <translation> could not be read</translation>
    </message>
    <message>
        <source>変換できませんでした（終了コード %1）</source>
        <translation>Could not convert (exit code %1)</translation>
    </message>
    <message>
        <source>変換プログラムが %1 秒で終わらなかったので止めました</source>
        <translation>The converter did not finish within %1 seconds and was stopped</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>：DWG の読み込みでメモリーが足りなくなりました（アドレス空間の上限 %1 MiB）</source>
        <translation>: the DWG reader ran out of memory (address space limited to %1 MiB)</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
</context>
<context>
    <name>DwgToDxf</name>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>起動に失敗しました．</source>
        <translation>The converter could not be started.</translation>
    </message>
</context>
<context>
    <name>DxfReport</name>
    <message>
        <source>DXFファイルは使用中です．</source>
        <translation>The DXF file is in use.</translation>
    </message>
    <message>
        <source>DXFファイル読み込み失敗．</source>
        <translation>The DXF file could not be read.</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています（ENDSEC がありません）．</source>
        <translation>The file ends early (ENDSEC is missing).</translation>
    </message>
    <message>
        <source>%1 行=%2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています（EOF がありません）．</source>
        <translation>The file ends early (EOF is missing).</translation>
    </message>
</context>
<context>
    <name>Pickers</name>
    <message>
        <source>DWG/DXF</source>
        <translation>DWG/DXF</translation>
    </message>
    <message>
        <source>DXF</source>
        <translation>DXF</translation>
    </message>
    <message>
        <source>EXE</source>
        <translation>Programs</translation>
    </message>
</context>
<context>
    <name>SelvaneDiff</name>
    <message>
        <source>変換したコピーのための一時フォルダーがありません: %1</source>
        <translation>no temporary folder for the converted copy: %1</translation>
    </message>
    <message>
        <source>変換プログラム %1 を起動できません: %2</source>
        <translation>the converter %1 cannot be started: %2</translation>
    </message>
    <message>
        <source>変換プログラムが異常終了しました</source>
        <translation>the converter crashed</translation>
    </message>
    <message>
        <source>変換プログラムが終了コード %1 で終わりました</source>
        <translation>the converter ended with status %1</translation>
    </message>
    <message>
        <source>%1（DXF のコピーはありません）</source>
        <translation>%1 and no DXF copy</translation>
    </message>
    <message>
        <source>警告: %1．DXF のコピーを比較します</source>
        <translation>warning: %1; its DXF copy is compared</translation>
    </message>
    <message>
        <source>図面単位で T 以内を一致とみなす（既定: ウィンドウの設定，なければ 0.1）</source>
        <translation>match within T drawing units (default: the window&apos;s setting, else 0.1)</translation>
    </message>
    <message>
        <source>--tolerance には小数を指定してください（&quot;%1&quot; は数ではありません）</source>
        <translation>--tolerance needs a decimal number, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>テキストの代わりに JSON 文書を 1 つ出力する</source>
        <translation>write one JSON document instead of text</translation>
    </message>
    <message>
        <source>比較後の両方の表示を PNG 画像にも描く</source>
        <translation>also draw both views after comparing into a PNG picture</translation>
    </message>
    <message>
        <source>--png にはファイル名が必要です</source>
        <translation>--png needs a file name</translation>
    </message>
    <message>
        <source>画像の大きさ（ピクセル，既定 1600x800）</source>
        <translation>the picture&apos;s size in pixels (default 1600x800)</translation>
    </message>
    <message>
        <source>--size には 6x1 から 20000x20000 までの 幅x高さ を指定してください（&quot;%1&quot; は使えません）</source>
        <translation>--size needs WIDTHxHEIGHT from 6x1 to 20000x20000, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>DWG とバイナリ DXF をこのプログラムでテキスト DXF に変換する</source>
        <translation>turn DWG and binary DXF into text DXF with this program</translation>
    </message>
    <message>
        <source>--converter にはプログラムが必要です</source>
        <translation>--converter needs a program</translation>
    </message>
    <message>
        <source>メッセージの言語（既定: ウィンドウの設定，なければロケール）</source>
        <translation>the language of messages (default: the window&apos;s setting, else the locale)</translation>
    </message>
    <message>
        <source>--lang には ja か en を指定してください（&quot;%1&quot; は使えません）</source>
        <translation>--lang needs ja or en, not &quot;%1&quot;</translation>
    </message>
    <message>
        <source>このヘルプを表示する</source>
        <translation>show this help</translation>
    </message>
    <message>
        <source>プログラムの版を表示する</source>
        <translation>show the program&apos;s version</translation>
    </message>
    <message>
        <source>不明なオプション %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>--%1 には値が必要です</source>
        <translation>--%1 needs a value</translation>
    </message>
    <message>
        <source>--%1 は値を取りません</source>
        <translation>--%1 takes no value</translation>
    </message>
    <message>
        <source>--size は --png と一緒に使います</source>
        <translation>--size goes with --png</translation>
    </message>
    <message>
        <source>図面が 2 つ必要です</source>
        <translation>two drawings are needed</translation>
    </message>
    <message>
        <source>比較できる図面は 2 つだけです</source>
        <translation>only two drawings can be compared</translation>
    </message>
    <message>
        <source>図面の 2 つの版（DXF，または変換プログラムを通した DWG）を比較し，
違いを一覧にします．
終了コード: 0 違いなし，1 違いあり，2 問題あり．
</source>
        <translation>Compares two revisions of a drawing (DXF, or DWG through the converter)
and lists what differs.
Exit status: 0 no differences, 1 differences, 2 trouble.
</translation>
    </message>
    <message>
        <source>オプション:</source>
        <translation>options:</translation>
    </message>
    <message>
        <source>失敗しました</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>図面 %1 を読み込み中:</source>
        <translation>Loading drawing %1:</translation>
    </message>
    <message>
        <source>警告: %1</source>
        <translation>warning: %1</translation>
    </message>
    <message>
        <source>比較中:</source>
        <translation>Comparing:</translation>
    </message>
    <message>
        <source>この版では JSON を出力できません</source>
        <translation>JSON is not available in this build</translation>
    </message>
    <message>
        <source>結果を書き出せません</source>
        <translation>cannot write the results</translation>
    </message>
    <message>
        <source>この版では画像を出力できません</source>
        <translation>pictures are not available in this build</translation>
    </message>
    <message>
        <source>/dev/null という図面は空です：もう一方の図形がすべて一覧になります．
引数が 7 つ（名前の変更では 9 つ）なら，GIT_EXTERNAL_DIFF または diff ドライバの
command による git の外部 diff の呼び出しです．そのときは，git のために，
違いがあっても終了コードは 0 です．
</source>
        <translation>A drawing named /dev/null is empty: every primitive of the other is listed.
Seven arguments (nine for a rename) are git&apos;s external diff call, as
GIT_EXTERNAL_DIFF or a diff driver&apos;s command makes it; then differences
exit with 0, as git needs.
</translation>
    </message>
    <message>
        <source>比較結果を 1 つの HTML ファイル（画像と違いの表）にも書き出す</source>
        <translation>also write the result as one HTML file (picture and table of differences)</translation>
    </message>
    <message>
        <source>--report にはファイル名が必要です</source>
        <translation>--report needs a file name</translation>
    </message>
    <message>
        <source>この版では報告を出力できません</source>
        <translation>this build cannot write reports</translation>
    </message>
    <message>
        <source>図面比較の報告</source>
        <translation>Drawing comparison report</translation>
    </message>
    <message>
        <source>図面</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>版</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>許容値</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>違いの数</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>合計</source>
        <translation>total</translation>
    </message>
    <message>
        <source>比較の画像</source>
        <translation>Comparison picture</translation>
    </message>
    <message>
        <source>違いの一覧</source>
        <translation>List of differences</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>相手</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>ハッチ，点，マルチ引出線なども含め，見えるすべての図形を比較する</source>
        <translation>compare every visible entity, hatches, points, multileaders and the like included</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>--png の画像を両図面を重ねた 1 つの表示にする（一致は灰色，図面 1 のみ赤，図面 2 のみシアン）</source>
        <translation>draw the --png picture as one view with both drawings overlaid (matched grey, drawing 1 only red, drawing 2 only cyan)</translation>
    </message>
    <message>
        <source>--overlay は --png と一緒に使います</source>
        <translation>--overlay goes with --png</translation>
    </message>
    <message>
        <source>%1: ファイルがありません</source>
        <translation>%1: no such file</translation>
    </message>
    <message>
        <source>%1: フォルダーです</source>
        <translation>%1: is a folder</translation>
    </message>
    <message>
        <source>%1: 読み込めません</source>
        <translation>%1: cannot be read</translation>
    </message>
    <message>
        <source>%1: 開けません</source>
        <translation>%1: cannot be opened</translation>
    </message>
    <message>
        <source>%1: DXF ファイルとして読み込めません</source>
        <translation>%1: cannot be read as a DXF file</translation>
    </message>
    <message>
        <source>%1: .dxf でも .dwg でもないファイルです</source>
        <translation>%1: not a .dxf or .dwg file</translation>
    </message>
    <message>
        <source>%1: DWG ファイルです．読み込むにはテキスト DXF への変換プログラムが必要です</source>
        <translation>%1: a DWG file; a converter to text DXF is needed to read it</translation>
    </message>
    <message>
        <source>%1: DWG ファイルです．読み込むための変換プログラムが設定されていません</source>
        <translation>%1: a DWG file; no converter is set up to read it</translation>
    </message>
    <message>
        <source>%1: DWG のデータを含んでいます．読み込むにはテキスト DXF への変換プログラムが必要です</source>
        <translation>%1: holds DWG data; a converter to text DXF is needed to read it</translation>
    </message>
    <message>
        <source>%1: バイナリ DXF です．読み込むにはテキスト DXF への変換プログラムが必要です</source>
        <translation>%1: is a binary DXF; a converter to text DXF is needed to read it</translation>
    </message>
    <message>
        <source>%1: 変換プログラムは DXF のコピーを作りませんでした</source>
        <translation>%1: the converter made no DXF copy</translation>
    </message>
    <message>
        <source>%1: DXF の図面がありません（セクションも終わりの印もありません）</source>
        <translation>%1: holds no DXF drawing (no section and no end marker in it)</translation>
    </message>
    <message>
        <source>%1: 読み込むためのメモリーが足りません</source>
        <translation>%1: not enough memory to load it</translation>
    </message>
    <message>
        <source>%1: 図面が大きすぎて読み込めません</source>
        <translation>%1: the drawing is too large to load</translation>
    </message>
    <message>
        <source>%1: 読み込みに失敗しました（%2）</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: 読み込みに失敗しました</source>
        <translation>%1: loading failed</translation>
    </message>
    <message>
        <source>%1: ファイルがセクションの途中で終わっています（ENDSEC がありません）．読めた分だけを比較します</source>
        <translation>%1: the file ends inside a section (no ENDSEC); only what it holds is compared</translation>
    </message>
    <message>
        <source>%1: 不正な値で読み込みを止めました（行 %2）．その前までを比較します</source>
        <translation>%1: reading stopped at a bad value (lines %2); only what came before it is compared</translation>
    </message>
    <message>
        <source>%1: ブロック定義の中で入れ子になったブロック参照を展開すると，図面が持てる線の数を超えます．参照 2 段より深い入れ子は省きます</source>
        <translation>%1: the block references nested in block definitions would make more lines than a drawing may hold; the nesting beyond two references is left out</translation>
    </message>
    <message>
        <source>%1: ブロック参照を展開しきれませんでした．展開できた分だけを比較します</source>
        <translation>%1: the block references could not all be expanded; only what was expanded is compared</translation>
    </message>
    <message>
        <source>%1: ブロック「%2」は（直接または他のブロックを通して）自分自身を配置しています．1 回だけ配置し，循環を断ちます（参照 1 個）</source>
        <translation>%1: block &quot;%2&quot; places itself (directly or through other blocks); it is placed once and the cycle is cut (1 reference)</translation>
    </message>
    <message>
        <source>%1: ブロック「%2」は（直接または他のブロックを通して）自分自身を配置しています．1 回だけ配置し，循環を断ちます（参照 %3 個）</source>
        <translation>%1: block &quot;%2&quot; places itself (directly or through other blocks); it is placed once and the cycle is cut (%3 references)</translation>
    </message>
    <message>
        <source>%1: ファイルがセクションの後で終わっています（EOF がありません）．後のセクションが欠けているかもしれません．読めた分だけを比較します</source>
        <translation>%1: the file ends after a section (no EOF); sections after it may be missing; only what it holds is compared</translation>
    </message>
    <message>
        <source>警告: %1．許容値 %2 を使います</source>
        <translation>warning: %1; tolerance %2 is used</translation>
    </message>
    <message>
        <source>比較する図面の上には書き出しません</source>
        <translation>will not write over a drawing being compared</translation>
    </message>
    <message>
        <source>--png と --report に同じファイルは使えません</source>
        <translation>--png and --report cannot name the same file</translation>
    </message>
    <message>
        <source>変換プログラムが %1 秒で終わらなかったので止めました</source>
        <translation>the converter did not finish within %1 seconds and was stopped</translation>
    </message>
    <message>
        <source>変換プログラムを止めるまでの秒数（既定: 300）</source>
        <translation>seconds after which the converter is stopped (default: 300)</translation>
    </message>
    <message>
        <source>--converter-timeout には 1 から %1 までの秒数を指定してください（&quot;%2&quot; は使えません）</source>
        <translation>--converter-timeout needs a number of seconds from 1 to %1 (not &quot;%2&quot;)</translation>
    </message>
    <message>
        <source>%1: ブロック参照の配列の複写をすべて置くと，図面が持てる線の数を超えます．各配列の最初の 1 個だけを置きます（省いた複写 %2 個）</source>
        <translation>%1: placing every copy of the block reference arrays would make more lines than a drawing can hold; each array is placed once (%2 copies left out)</translation>
    </message>
    <message>
        <source>2 つのフォルダの図面をシートごとに組にして比較する（--report はフォルダ）</source>
        <translation>compare the drawings of two folders sheet by sheet (--report then names a folder)</translation>
    </message>
    <message>
        <source>--set で同時に比較する組の数（既定: コアの数）</source>
        <translation>pairs compared at once with --set (default: one per core)</translation>
    </message>
    <message>
        <source>--jobs には 1 から 1024 までの数を指定してください（&quot;%1&quot; は使えません）</source>
        <translation>--jobs takes a number from 1 to 1024 (&quot;%1&quot; cannot be used)</translation>
    </message>
    <message>
        <source>--set には --png は使えません（--report を使ってください）</source>
        <translation>--png cannot be used with --set (use --report)</translation>
    </message>
    <message>
        <source>--jobs は --set と一緒に使います</source>
        <translation>--jobs goes with --set</translation>
    </message>
    <message>
        <source>図面セットの比較</source>
        <translation>Drawing set comparison</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>シート</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>状態</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>理由</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>フォルダを読めません（%1）</source>
        <translation>cannot read the folder (%1)</translation>
    </message>
    <message>
        <source>報告のフォルダを作れません</source>
        <translation>cannot create the report folder</translation>
    </message>
    <message>
        <source>比較中: %1/%2 組（失敗 %3）</source>
        <translation>Comparing: %1/%2 pairs (%3 failed)</translation>
    </message>
    <message>
        <source>終了状態を形状の違いだけで決める（属性と画層・文字スタイルの変更は 1 にしない）</source>
        <translation>decide the exit status by geometry alone (property, layer and text style changes do not make it 1)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>設定ファイル %1 は書き込み禁止のため，設定を保存しませんでした</source>
        <translation>The settings file %1 is read-only: the settings were not saved</translation>
    </message>
    <message>
        <source>設定ファイル %1 に設定を保存できませんでした</source>
        <translation>The settings could not be saved to the settings file %1</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>%1: 許容値 &quot;%2&quot; は数ではありません</source>
        <translation>%1: the tolerance &quot;%2&quot; is not a number</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>2 つの図面の版を比較します．</source>
        <translation>Compares two revisions of a 2-D drawing.</translation>
    </message>
    <message>
        <source>DXF または DWG ファイル</source>
        <translation>DXF or DWG file</translation>
    </message>
    <message>
        <source>読み込んだ 2 つの図面を比較します．</source>
        <translation>Compare the two drawings once loaded.</translation>
    </message>
    <message>
        <source>表示の言語（ja: 日本語，en: 英語）．既定は設定，なければロケールに従います．</source>
        <translation>The language of the window: ja (Japanese) or en (English). Default: the setting, else the locale.</translation>
    </message>
    <message>
        <source>--lang は ja か en です</source>
        <translation>--lang takes ja or en</translation>
    </message>
    <message>
        <source>比較できる図面は 2 つだけです</source>
        <translation>only two drawings can be compared</translation>
    </message>
    <message>
        <source>図面を読み込み（--compare なら比較し）終えたら，ウィンドウの画像を &lt;file&gt; に保存して終了します．メッセージは標準エラーに出します．</source>
        <translation>Save a picture of the window into &lt;file&gt; once the drawings are loaded (and compared, with --compare), then quit; messages go to standard error.</translation>
    </message>
    <message>
        <source>比較する図面の上には書き出しません</source>
        <translation>will not write over a drawing being compared</translation>
    </message>
    <message>
        <source>画像の形式が名前から分かりません（.png などにしてください）</source>
        <translation>the name gives no picture format (use .png or the like)</translation>
    </message>
</context>
<context>
    <name>selvane::DifferencePanel</name>
    <message>
        <source>差分一覧</source>
        <translation>Difference list</translation>
    </message>
    <message>
        <source>F8：次の差分，Shift+F8：前の差分（全種類を一覧の順に）</source>
        <translation>F8: next difference, Shift+F8: previous difference (all kinds, in list order)</translation>
    </message>
    <message>
        <source>両図面</source>
        <translation>Both drawings</translation>
    </message>
    <message>
        <source>図面１</source>
        <translation>Drawing 1</translation>
    </message>
    <message>
        <source>図面２</source>
        <translation>Drawing 2</translation>
    </message>
    <message>
        <source>全種類</source>
        <translation>All kinds</translation>
    </message>
    <message>
        <source>全分類</source>
        <translation>All classes</translation>
    </message>
    <message>
        <source>非表示画層も表示</source>
        <translation>Show hidden layers</translation>
    </message>
    <message>
        <source>画層が非表示または凍結の差分も一覧に出す</source>
        <translation>Also list differences on layers that are off or frozen</translation>
    </message>
    <message>
        <source>表示中の差分 / 全差分</source>
        <translation>Differences shown / all differences</translation>
    </message>
    <message>
        <source>差分に拡大</source>
        <translation>Zoom to difference</translation>
    </message>
    <message>
        <source>%1 / %2 件</source>
        <translation>%1 / %2 shown</translation>
    </message>
</context>
<context>
    <name>selvane::DifferenceTableModel</name>
    <message>
        <source>図面</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>移動</source>
        <translation>moved</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>追加</source>
        <translation>added</translation>
    </message>
    <message>
        <source>相手</source>
        <translation>Partner</translation>
    </message>
    <message>
        <source>同形</source>
        <translation>same shape</translation>
    </message>
    <message>
        <source>逆向き</source>
        <translation>reversed</translation>
    </message>
    <message>
        <source>円弧の点</source>
        <translation>arc points</translation>
    </message>
    <message>
        <source>（非表示画層）</source>
        <translation> (hidden layer)</translation>
    </message>
</context>
<context>
    <name>selvane::TForm1</name>
    <message>
        <source>Compare</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>DWG-&gt;DXF</source>
        <translation>DWG-&gt;DXF</translation>
    </message>
    <message>
        <source>File: 1</source>
        <translation>File: 1</translation>
    </message>
    <message>
        <source>File: 2</source>
        <translation>File: 2</translation>
    </message>
    <message>
        <source>比較</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>ファイルがありません：%1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>（履歴なし）</source>
        <translation>(no recent pairs)</translation>
    </message>
    <message>
        <source>すべての種類を比較</source>
        <translation>Compare all kinds</translation>
    </message>
    <message>
        <source>ハッチ，点，マルチ引出線なども比較します（切り替えると図面を読み直します）</source>
        <translation>Also compares hatches, points, multileaders and the like (switching it reloads the drawings)</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>View</translation>
    </message>
    <message>
        <source>差分一覧</source>
        <translation>Difference list</translation>
    </message>
    <message>
        <source>重ね合わせ表示</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>両図面を一つのビューに重ねて表示：一致は灰色，図面１のみ赤，図面２のみシアン</source>
        <translation>Both drawings in one view: matched grey, drawing 1 only red, drawing 2 only cyan</translation>
    </message>
    <message>
        <source>点滅</source>
        <translation>Blink</translation>
    </message>
    <message>
        <source>重ね</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>報告を書き出す...</source>
        <translation>Export report...</translation>
    </message>
    <message>
        <source>比較結果を 1 つの HTML ファイル（画像と違いの表）に書き出す．ブラウザーで開けます</source>
        <translation>Write the result as one HTML file (picture and table of differences) that any browser opens</translation>
    </message>
    <message>
        <source>HTML ファイル</source>
        <translation>HTML files</translation>
    </message>
    <message>
        <source>情報</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>先に比較してください．</source>
        <translation>Compare the drawings first.</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>報告を書き出せません: %1</source>
        <translation>cannot write the report: %1</translation>
    </message>
    <message>
        <source>差分に拡大</source>
        <translation>Zoom to difference</translation>
    </message>
    <message>
        <source>表示中の差分を周囲とともに両ビューに拡大</source>
        <translation>Zoom both views to the difference shown, with its surroundings</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>全体表示</source>
        <translation>Fit drawings</translation>
    </message>
    <message>
        <source>前の表示に戻す</source>
        <translation>Previous view</translation>
    </message>
    <message>
        <source>図面を読み直す</source>
        <translation>Reload drawings</translation>
    </message>
    <message>
        <source>両方の図面をファイルから読み直します（表示範囲はそのまま）</source>
        <translation>Reads both drawings again from their files (the view stays)</translation>
    </message>
    <message>
        <source>読み込めませんでした</source>
        <translation>Could not be read</translation>
    </message>
    <message>
        <source>読み込めませんでした：%1</source>
        <translation>Could not be read: %1</translation>
    </message>
    <message>
        <source>図面を読み直しました</source>
        <translation>Drawings reloaded</translation>
    </message>
    <message>
        <source>両方の図面のファイルが変わりました（F5 で読み直します）</source>
        <translation>Both drawings changed on disk (F5 reloads)</translation>
    </message>
    <message>
        <source>図面１のファイルが変わりました（F5 で読み直します）</source>
        <translation>Drawing 1 changed on disk (F5 reloads)</translation>
    </message>
    <message>
        <source>図面２のファイルが変わりました（F5 で読み直します）</source>
        <translation>Drawing 2 changed on disk (F5 reloads)</translation>
    </message>
    <message>
        <source>比較する図面の上には書き出しません</source>
        <translation>will not write over a drawing being compared</translation>
    </message>
    <message>
        <source>報告を書き出しました：%1</source>
        <translation>Report written: %1</translation>
    </message>
</context>
</TS>
