<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>Message</name>
    <message>
        <source>warning: %1</source>
        <translation>警告: %1</translation>
    </message>
    <message>
        <source>--by %1: a summary table names no participant; give lab records only, or fit the summary table without --by</source>
        <translation>--by %1: 集計表には参加者の区別がありません。ラボ記録だけを指定するか、集計表は --by なしでフィットして下さい</translation>
    </message>
    <message>
        <source>level %1 is not a number (a decimal comma: write the number with a point, as %2)</source>
        <translation>level の値 %1 が数値ではありません（小数点がコンマになっています。%2 のようにピリオドで書いて下さい）</translation>
    </message>
    <message>
        <source>level %1 is not a number</source>
        <translation>level の値 %1 が数値ではありません</translation>
    </message>
    <message>
        <source>%1 fields, the header has %2</source>
        <translation>フィールドが %1 個あります（見出し行は %2 個）</translation>
    </message>
    <message>
        <source>the lines end in carriage returns alone (an old Mac OS text file); save it with line feeds (LF) or CR LF</source>
        <translation>行末が CR だけです（古い Mac OS のテキストファイル）。改行を LF か CR LF にして保存して下さい</translation>
    </message>
    <message>
        <source>yes %1 is not a whole number of 0 or more</source>
        <translation>yes の値 %1 が 0 以上の整数ではありません</translation>
    </message>
    <message>
        <source>n %1 is not a whole number of 0 or more</source>
        <translation>n の値 %1 が 0 以上の整数ではありません</translation>
    </message>
    <message>
        <source>yes (%1) is more than n (%2)</source>
        <translation>yes（%1）が n（%2）より大きくなっています</translation>
    </message>
    <message>
        <source>run %1 of the launch at %2 (%3) was read from %4 already; is this file given twice?</source>
        <translation>%2 に始まった起動の run %1（%3）は、すでに %4 から読み込んでいます。同じファイルを二度指定していませんか</translation>
    </message>
    <message>
        <source>%1:%2: a row cut short (%3 fields, the header has %4), as a power cut leaves one; left out</source>
        <translation>%1:%2: 途中で切れた行です（フィールド %3 個、見出し行は %4 個）。停電などで残る行なので、除外しました</translation>
    </message>
    <message>
        <source>participant_id is missing</source>
        <translation>participant_id がありません</translation>
    </message>
    <message>
        <source>launch is missing</source>
        <translation>launch がありません</translation>
    </message>
    <message>
        <source>run %1 is not a whole number of 1 or more</source>
        <translation>run の値 %1 が 1 以上の整数ではありません</translation>
    </message>
    <message>
        <source>response %1 is not Y, N or n/a</source>
        <translation>response の値 %1 が Y、N、n/a のどれでもありません</translation>
    </message>
    <message>
        <source>a lab record is separated by tabs, and this one by semicolons (saved by a spreadsheet?); save it as tab-separated text</source>
        <translation>ラボ記録はタブ区切りですが、このファイルはセミコロンで区切られています（表計算ソフトで保存しましたか）。タブ区切りのテキストとして保存して下さい</translation>
    </message>
    <message>
        <source>a lab record is separated by tabs, and this one by commas (saved by a spreadsheet?); save it as tab-separated text</source>
        <translation>ラボ記録はタブ区切りですが、このファイルはコンマで区切られています（表計算ソフトで保存しましたか）。タブ区切りのテキストとして保存して下さい</translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation>読み込めません</translation>
    </message>
    <message>
        <source>is empty: a header line and data are needed</source>
        <translation>空です。見出し行とデータが必要です</translation>
    </message>
    <message>
        <source>the header names neither a summary table (level, yes, n) nor a lab record (participant_id, session, launch, run, level, response)</source>
        <translation>見出し行が集計表（level, yes, n）のものでもラボ記録（participant_id, session, launch, run, level, response）のものでもありません</translation>
    </message>
    <message>
        <source>could not be read to its end</source>
        <translation>最後まで読み込めません</translation>
    </message>
    <message>
        <source>the Weibull needs every level above 0, and level %1 is not; choose --sigmoid norm or logistic</source>
        <translation>ワイブル関数ではすべての level が 0 より大きくなければなりませんが、level %1 はそうではありません。--sigmoid norm か logistic を選んで下さい</translation>
    </message>
    <message>
        <source>there are no answers to fit</source>
        <translation>フィットする回答がありません</translation>
    </message>
    <message>
        <source>all the answers are at one level (%1); a curve needs answers at two or more levels</source>
        <translation>回答がすべて一つの level（%1）にあります。曲線を当てはめるには二つ以上の level での回答が必要です</translation>
    </message>
    <message>
        <source>every answer is Y: the data say only that the threshold lies at or below the lowest level (%1); its interval comes from the prior, not from the data</source>
        <translation>すべての回答が Y です。データからわかるのは閾値が最も低い level（%1）以下にあることだけで、その区間はデータではなく事前分布から来ています</translation>
    </message>
    <message>
        <source>every answer is N: the data say only that the threshold lies at or above the highest level (%1); its interval comes from the prior, not from the data</source>
        <translation>すべての回答が N です。データからわかるのは閾値が最も高い level（%1）以上にあることだけで、その区間はデータではなく事前分布から来ています</translation>
    </message>
    <message>
        <source>the threshold&apos;s 95 % interval (%1 to %2) reaches past the tested levels (%3 to %4): the data do not pin the threshold down</source>
        <translation>閾値の 95 % 区間（%1 から %2）が調べた level の範囲（%3 から %4）の外まで広がっています。データからは閾値が定まりません</translation>
    </message>
    <message>
        <source>the %1 estimate (%2) lies outside its own 68 % interval (%3 to %4): its posterior is lopsided; quote the interval</source>
        <translation>%1 の推定値（%2）がそれ自身の 68 % 区間（%3 から %4）の外にあります。事後分布が偏っているので、推定値ではなく区間を報告して下さい</translation>
    </message>
    <message>
        <source>the answers vary more between levels than chance allows (eta %1); the intervals are widened to match</source>
        <translation>回答の level 間のばらつきが偶然で説明できるより大きくなっています（eta %1）。区間はそれに合わせて広げてあります</translation>
    </message>
    <message>
        <source>the curve fits the data poorly (deviance p = %1)</source>
        <translation>曲線がデータによく当てはまっていません（deviance p = %1）</translation>
    </message>
    <message>
        <source>not fitted: %1</source>
        <translation>フィットできませんでした: %1</translation>
    </message>
    <message>
        <source>lab record has no column &apos;%1&apos;</source>
        <translation>ラボ記録に %1 の列がありません</translation>
    </message>
    <message>
        <source>summary table has no column &apos;%1&apos;</source>
        <translation>集計表に %1 の列がありません</translation>
    </message>
    <message>
        <source>cannot be opened: %1</source>
        <translation>開けません: %1</translation>
    </message>
    <message>
        <source>holds binary data, not a table of text (the control byte 0x%1)</source>
        <translation>バイナリのデータで、テキストの表ではありません（制御バイト 0x%1 があります）</translation>
    </message>
    <message>
        <source>the fit failed: %1</source>
        <translation>フィットに失敗しました: %1</translation>
    </message>
    <message>
        <source>the levels run from %1 to %2, too wide or too finely spaced a scale to compute with; give them in other units (for example 0 to 100)</source>
        <translation>level が %1 から %2 までで、計算できないほど範囲が広いか間隔が細かすぎます。別の単位で（例えば 0 から 100 で）与えて下さい</translation>
    </message>
    <message>
        <source>the %1&apos;s posterior is piled against %2, the lower end of its range: the data say only that it is at most %3 (95 %), so its intervals run from %2</source>
        <translation>%1 の事後分布が範囲の下端 %2 に寄っています。データから言えるのは %3 以下であること（95 %）だけなので、区間は %2 から始まる片側区間です</translation>
    </message>
    <message>
        <source>the %1&apos;s posterior is piled against %2, the upper end of its range: the data say only that it is at least %3 (95 %), so its intervals run from %2</source>
        <translation>%1 の事後分布が範囲の上端 %2 に寄っています。データから言えるのは %3 以上であること（95 %）だけなので、区間は %2 で終わる片側区間です</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>引数:</translation>
    </message>
    <message>
        <source>Displays help on commandline options.</source>
        <translation>コマンドラインオプションのヘルプを表示します。</translation>
    </message>
    <message>
        <source>Displays version information.</source>
        <translation>バージョン情報を表示します。</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>不明なオプション「%1」です。</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>不明なオプションです: %1。</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>「%1」の後に値がありません。</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>「%1」には値を付けられません。</translation>
    </message>
</context>
<context>
    <name>ombrevast::fit::FitCommand</name>
    <message>
        <source>The curve: norm (cumulative Gaussian, the default), logistic, or weibull (on log levels; every level must be above 0).</source>
        <translation>曲線: norm（累積正規分布、既定）、logistic、
weibull（level の対数に対して当てはめます。すべての
level が 0 より大きいこと）。</translation>
    </message>
    <message>
        <source>Print the result as one JSON object.</source>
        <translation>結果を一つの JSON オブジェクトとして出力します。</translation>
    </message>
    <message>
        <source>Draw the data and the fit to FILE.svg or FILE.png.</source>
        <translation>データとフィットを FILE.svg か FILE.png に描きます。</translation>
    </message>
    <message>
        <source>Use only this participant&apos;s runs (repeat or separate with commas).</source>
        <translation>この参加者の run だけを使います（複数はオプションを繰
り返すかコンマで区切る）。</translation>
    </message>
    <message>
        <source>Use only runs of this session (n/a: none).</source>
        <translation>このセッションの run だけを使います（n/a:
セッションなし）。</translation>
    </message>
    <message>
        <source>Use only runs of the launch that started at this time (as written in the record&apos;s launch column).</source>
        <translation>この時刻に始まった起動の run だけを使います（記録の
launch 列の書き方で）。</translation>
    </message>
    <message>
        <source>Use only these run numbers, e.g. 2-10 or 1,3 (a record numbers its runs on across launches; one of version 1.0 anew in each launch).</source>
        <translation>この番号の run だけを使います。例: 2-10、1,3（記録は
run を起動をまたいで通し番号にします。バージョン 1.0
の記録は起動ごとに 1 から）。</translation>
    </message>
    <message>
        <source>Fit each participant (participant) or each participant&apos;s session (participant,session) on its own, several at once, and print a table of them.</source>
        <translation>参加者ごと（participant）または参加者のセッションごと
（participant,session）に別々に、いくつか同時にフィッ
トし、その表を出力します。</translation>
    </message>
    <message>
        <source>Write the table of fits to FILE as tab-separated text.</source>
        <translation>フィットの表をタブ区切りのテキストで FILE
に書き出します。</translation>
    </message>
    <message>
        <source>Write a report to FILE.pdf: every threshold on one page, then a page per fit with its plot.</source>
        <translation>レポートを FILE.pdf に書き出します: 最初のページにすべ
ての閾値、続いてフィットごとに図付きで 1 ページ。</translation>
    </message>
    <message>
        <source>The language of these messages (%1; default: the system&apos;s locale, else English).</source>
        <translation>このコマンドのメッセージの言語（%1。
既定: システムのロケール、なければ英語）。</translation>
    </message>
    <message>
        <source>Fits run at once (default: one per processor).</source>
        <translation>同時に行うフィットの数（既定: プロセッサ一つにつき一
つ）。</translation>
    </message>
    <message>
        <source>Simulated data sets for the deviance&apos;s p value (default %1; 0: none).</source>
        <translation>deviance の p 値を求めるためにシミュレーションするデー
タセットの数（既定 %1。0: なし）。</translation>
    </message>
    <message>
        <source>Seed of those simulations (the same seed gives the same p value).</source>
        <translation>そのシミュレーションのシード（同じシードなら同じ p
値になります）。</translation>
    </message>
    <message>
        <source>Fits a psychometric function to yes/no answers by the Bayesian method of Schuett,
Harmeling, Macke and Wichmann (2016) and reports the threshold, the width, the
lapse and guess rates and the overdispersion with 68, 90 and 95 % credible
intervals, and the deviance with its p value.

FILE is a lab record of the lab edition (.tsv), a folder of them (a dataset:
every *_beh.tsv in it and its subfolders) or a summary table with the columns
level, yes and n (tab-, semicolon- or comma-separated); - reads standard input.
All files are pooled by level, or split into fits with --by.</source>
        <translation>Y/N の回答に心理測定関数をフィットします（Schuett, Harmeling, Macke,
Wichmann (2016) のベイズ法）。閾値、幅、ラプス率、ゲス率、過分散を 68、90、
95 % の信用区間とともに、deviance をその p 値とともに報告します。

FILE はラボ版の記録（.tsv）、そのフォルダ（データセット: その中と
サブフォルダのすべての *_beh.tsv）、または列 level、yes、n を持つ集計表
（タブ、セミコロン、コンマのどれかで区切る）です。- は標準入力を読みます。
すべてのファイルを level ごとにまとめてフィットします。--by で分けられます。</translation>
    </message>
    <message>
        <source>Lab records, dataset folders or summary tables.</source>
        <translation>ラボ記録、データセットのフォルダ、集計表。</translation>
    </message>
    <message>
        <source>%1 (see --help)</source>
        <translation>%1（--help を参照）</translation>
    </message>
    <message>
        <source>--language: &apos;%1&apos; is not a language of this program; give one of %2</source>
        <translation>--language: 「%1」はこのプログラムの言語ではありません。%2 のどれかを指定して下さい</translation>
    </message>
    <message>
        <source>no input file (see --help)</source>
        <translation>入力ファイルがありません（--help を参照）</translation>
    </message>
    <message>
        <source>--by: &apos;%1&apos; is not participant or participant,session</source>
        <translation>--by: 「%1」は participant でも participant,session でもありません</translation>
    </message>
    <message>
        <source>--plot draws one fit; with --by, --report draws one per group</source>
        <translation>--plot は一つのフィットを描きます。--by を使うときは --report がグループごとに描きます</translation>
    </message>
    <message>
        <source>--threads: &apos;%1&apos; is not a whole number of 0 or more</source>
        <translation>--threads: 「%1」は 0 以上の整数ではありません</translation>
    </message>
    <message>
        <source>--sigmoid: &apos;%1&apos; is not norm, logistic or weibull</source>
        <translation>--sigmoid: 「%1」は norm、logistic、weibull のどれでもありません</translation>
    </message>
    <message>
        <source>--simulations: &apos;%1&apos; is not a whole number of 0 or more</source>
        <translation>--simulations: 「%1」は 0 以上の整数ではありません</translation>
    </message>
    <message>
        <source>--seed: &apos;%1&apos; is not a whole number</source>
        <translation>--seed: 「%1」は整数ではありません</translation>
    </message>
    <message>
        <source>--run: &apos;%1&apos; is not a list of run numbers such as 1,3-5</source>
        <translation>--run: 「%1」は 1,3-5 のような run 番号の並びではありません</translation>
    </message>
    <message>
        <source>--plot: &apos;%1&apos; must end in .svg or .png</source>
        <translation>--plot: 「%1」は .svg か .png で終わる名前にして下さい</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a file name</source>
        <translation>%1: 「%2」はファイル名ではありません</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; must end in %3</source>
        <translation>%1: 「%2」は %3 で終わる名前にして下さい</translation>
    </message>
    <message>
        <source>Usage: %1 [options] FILE...</source>
        <translation>使い方: %1 [オプション] FILE...</translation>
    </message>
    <message>
        <source>%1: the folder holds no records (*_beh.tsv files)</source>
        <translation>%1: このフォルダには記録（*_beh.tsv ファイル）がありません</translation>
    </message>
    <message>
        <source>the files hold no answers to fit</source>
        <translation>ファイルにフィットする回答がありません</translation>
    </message>
    <message>
        <source>no answers are left after --participant, --session, --launch and --run</source>
        <translation>--participant、--session、--launch、--run で絞り込むと回答が残りません</translation>
    </message>
    <message>
        <source>no group could be fitted:</source>
        <translation>どのグループもフィットできませんでした:</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>標準入力</translation>
    </message>
    <message>
        <source>Fit the binomial model, eta fixed at 0 (answers that vary by chance alone).</source>
        <translation>eta を 0 に固定した二項モデルでフィットします（答えのばらつきが偶然だけのとき）。</translation>
    </message>
    <message>
        <source>%1: cannot be read: %2</source>
        <translation>%1: 読めません: %2</translation>
    </message>
    <message>
        <source>%1: the fit failed: %2</source>
        <translation>%1: フィットに失敗しました: %2</translation>
    </message>
    <message>
        <source>fits done: %1 of %2 (%3 s)</source>
        <translation>フィット %2 個のうち %1 個が終わりました（%3 秒）</translation>
    </message>
    <message>
        <source>stopped: %1</source>
        <translation>中止しました: %1</translation>
    </message>
</context>
<context>
    <name>ombrevast::fit::FitPlot</name>
    <message>
        <source>%1: cannot be written</source>
        <translation>%1: 書き込めません</translation>
    </message>
    <message>
        <source>%1: the plot&apos;s file name must end in .svg or .png</source>
        <translation>%1: 図のファイル名は .svg か .png で終わるものにして下さい</translation>
    </message>
</context>
</TS>
