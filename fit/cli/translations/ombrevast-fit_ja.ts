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
<context>
    <name>ombrevast::record::Message</name>
    <message>
        <source>cannot open the record file %1</source>
        <translation>記録ファイル %1 を開けません</translation>
    </message>
    <message>
        <source>cannot read the record file %1</source>
        <translation>記録ファイル %1 を読めません</translation>
    </message>
    <message>
        <source>cannot lock the record file %1</source>
        <translation>記録ファイル %1 をロックできません</translation>
    </message>
    <message>
        <source>cannot flush the record file %1</source>
        <translation>記録ファイル %1 をディスクに保存できません</translation>
    </message>
    <message>
        <source>cannot flush the folder %1</source>
        <translation>フォルダ %1 をディスクに保存できません</translation>
    </message>
    <message>
        <source>cannot flush the folder of %1</source>
        <translation>%1 のフォルダをディスクに保存できません</translation>
    </message>
    <message>
        <source>cannot cut the unfinished last line from %1</source>
        <translation>%1 から書きかけの最終行を切り取れません</translation>
    </message>
    <message>
        <source>cannot cut an unfinished row from %1</source>
        <translation>%1 から書きかけの行を切り取れません</translation>
    </message>
    <message>
        <source>cannot write to %1</source>
        <translation>%1 に書き込めません</translation>
    </message>
    <message>
        <source>cannot write to %1: the system took only %2 of %3 bytes (is the disk full?)</source>
        <translation>%1 に書き込めません: %3 バイトのうち %2 バイトしか書き込まれませんでした（ディスクがいっぱいではありませんか）</translation>
    </message>
    <message>
        <source>cannot use the record file %1: not a regular file</source>
        <translation>記録ファイル %1 を使えません: 通常のファイルではありません</translation>
    </message>
    <message>
        <source>cannot use the record file %1: another running program is writing to it (is the lab edition already running for this participant and session?)</source>
        <translation>記録ファイル %1 を使えません: 実行中の別のプログラムが書き込んでいます（この参加者とセッションでラボ版がすでに動いていませんか）</translation>
    </message>
    <message>
        <source>cannot use the record file %1: it is not a record of this program (its first line is &quot;%2&quot;, not this program&apos;s header); it is left as it is: move it away, or give another participant or session</source>
        <translation>記録ファイル %1 を使えません: このプログラムの記録ではありません（1 行目が「%2」で、このプログラムの見出し行ではありません）。ファイルはそのままにしてあります。別の場所へ移すか、別の参加者かセッションを指定してください</translation>
    </message>
    <message>
        <source>cannot read the record file %1: it changed while it was read</source>
        <translation>記録ファイル %1 を読めません: 読んでいる間に変更されました</translation>
    </message>
    <message>
        <source>the record file %1 is closed</source>
        <translation>記録ファイル %1 は閉じられています</translation>
    </message>
    <message>
        <source>cannot open the fragments file %1</source>
        <translation>断片ファイル %1 を開けません</translation>
    </message>
    <message>
        <source>cannot read the fragments file %1</source>
        <translation>断片ファイル %1 を読めません</translation>
    </message>
    <message>
        <source>cannot write to the fragments file %1</source>
        <translation>断片ファイル %1 に書き込めません</translation>
    </message>
    <message>
        <source>cannot flush the fragments file %1</source>
        <translation>断片ファイル %1 をディスクに保存できません</translation>
    </message>
    <message>
        <source>the records folder is empty: give a folder</source>
        <translation>記録フォルダが空欄です。フォルダを指定してください</translation>
    </message>
    <message>
        <source>cannot use the records folder %1</source>
        <translation>記録フォルダ %1 を使えません</translation>
    </message>
    <message>
        <source>cannot use the folder %1</source>
        <translation>フォルダ %1 を使えません</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>フォルダ %1 を作れません</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 を読めません</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 を書き込めません</translation>
    </message>
    <message>
        <source>the sidecar&apos;s texts are not all UTF-8: %1</source>
        <translation>サイドカーの文字列に UTF-8 でないものがあります: %1</translation>
    </message>
    <message>
        <source>the sidecar %1 cannot be read as JSON (%2): it is left as it is, and this launch is not described in it</source>
        <translation>サイドカー %1 を JSON として読めません（%2）。ファイルはそのままにしてあり、今回の起動は記述されません</translation>
    </message>
    <message>
        <source>the rows go on in %1, a record begun by version 1.0 of the program, which lies flat in the records folder; validators take records only from sub-&lt;participant&gt;/[ses-&lt;session&gt;/]beh/: move it there, with the files of the same name beside it, to make it part of the dataset</source>
        <translation>行は %1 に続けて記録します。これはプログラムのバージョン 1.0 が始めた記録で、記録フォルダの直下にあります。バリデータは sub-&lt;参加者&gt;/[ses-&lt;セッション&gt;/]beh/ の記録しか受け付けません。データセットに含めるには、同じ名前のファイルと一緒にそこへ移してください</translation>
    </message>
    <message>
        <source>the rows go on in %1 in the columns of version 1.0 of the program, which end at response_time: the refresh counts (frame, late_frames) are not recorded in it; give another session to have them</source>
        <translation>行は %1 に、プログラムのバージョン 1.0 の列（response_time まで）で続けて記録します。リフレッシュの数（frame、late_frames）は記録されません。記録するには別のセッションを指定してください</translation>
    </message>
    <message>
        <source>%1 ended in an unfinished line (the computer stopped while a row was being written): the line was moved to %2, and the new rows follow the last whole one</source>
        <translation>%1 の最後が書きかけの行でした（行の書き込み中にコンピュータが止まりました）。その行を %2 に移し、新しい行は最後の完全な行の後に続けます</translation>
    </message>
    <message>
        <source>%1 has 1 line that does not match its header (line %2), most likely a row a power cut left unfinished under version 1.0 of the program; the fit leaves it out, and validators refuse the file while it is in it</source>
        <translation>%1 に見出し行と合わない行が 1 行あります（%2 行目）。プログラムのバージョン 1.0 で停電により書きかけになった行と思われます。フィットはこの行を除き、この行がある間バリデータはファイルを受け付けません</translation>
    </message>
    <message>
        <source>%1 has %2 lines that do not match its header (lines %3), most likely rows a power cut left unfinished under version 1.0 of the program; the fit leaves them out, and validators refuse the file while they are in it</source>
        <translation>%1 に見出し行と合わない行が %2 行あります（%3 行目）。プログラムのバージョン 1.0 で停電により書きかけになった行と思われます。フィットはこれらの行を除き、これらの行がある間バリデータはファイルを受け付けません</translation>
    </message>
    <message>
        <source>%1 is left as it is: its first column is not participant_id</source>
        <translation>%1 はそのままにしてあります: 最初の列が participant_id ではありません</translation>
    </message>
    <message>
        <source>%1 is left as it is: it starts with a byte-order mark, which a BIDS table may not have; save it as UTF-8 without one</source>
        <translation>%1 はそのままにしてあります: 先頭にバイト順マーク（BOM）がありますが、BIDS の表には付けられません。BOM なしの UTF-8 で保存し直してください</translation>
    </message>
    <message>
        <source>%1 is left as it is: its line %2 has %3 fields, the header %4</source>
        <translation>%1 はそのままにしてあります: %2 行目の項目が %3 個で、見出し行は %4 個です</translation>
    </message>
    <message>
        <source>cannot write %1, so the participants are not all listed in it</source>
        <translation>%1 を書き込めないため、参加者の一部が載っていません</translation>
    </message>
    <message>
        <source>%1 lists %2 without a folder in %3; validators want a row for each participant folder and no other</source>
        <translation>%1 に、%3 にフォルダのない %2 が載っています。バリデータは参加者フォルダごとに 1 行、それ以外の行なしを求めます</translation>
    </message>
    <message>
        <source>in %1, some participants have records in session folders (%2) and some without a session (%3); validators want every participant alike, so give every launch of the study a session label, or none</source>
        <translation>%1 では、セッションフォルダに記録のある参加者（%2）とセッションなしの記録のある参加者（%3）が混在しています。バリデータは全員が同じ形であることを求めるので、研究のすべての起動でセッションラベルを付けるか、すべてで付けないでください</translation>
    </message>
    <message>
        <source>this launch differs from the earlier launches of %1 in: %2; the sidecar&apos;s Launches describes each launch</source>
        <translation>今回の起動は、%1 のこれまでの起動と次の点で異なります: %2。各起動の条件はサイドカーの Launches に記されます</translation>
    </message>
    <message>
        <source>permission is denied</source>
        <translation>権限がありません</translation>
    </message>
    <message>
        <source>the operation is not permitted</source>
        <translation>この操作は許可されていません</translation>
    </message>
    <message>
        <source>a folder on the way is missing</source>
        <translation>途中のフォルダがありません</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>パスの途中にフォルダでないものがあります</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>それはフォルダです</translation>
    </message>
    <message>
        <source>it is a symbolic link, or the path has too many of them</source>
        <translation>シンボリックリンクであるか、パスにシンボリックリンクが多すぎます</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>名前が長すぎます</translation>
    </message>
    <message>
        <source>something of that name is there</source>
        <translation>同じ名前のものが既にあります</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>ディスクに空きがありません</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>ディスクの使用量の上限（クォータ）に達しています</translation>
    </message>
    <message>
        <source>the file has reached the largest size allowed</source>
        <translation>ファイルが許されている最大の大きさに達しています</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>ディスクが読み取り専用です</translation>
    </message>
    <message>
        <source>the disk reported an input/output error</source>
        <translation>ディスクが入出力エラーを報告しました</translation>
    </message>
    <message>
        <source>another program holds it locked</source>
        <translation>別のプログラムがロックしています</translation>
    </message>
    <message>
        <source>the system has no lock left</source>
        <translation>システムにロックの空きがありません</translation>
    </message>
    <message>
        <source>the program has too many files open</source>
        <translation>プログラムが開いているファイルが多すぎます</translation>
    </message>
    <message>
        <source>the system has too many files open</source>
        <translation>システム全体で開いているファイルが多すぎます</translation>
    </message>
    <message>
        <source>the system is out of memory</source>
        <translation>メモリが足りません</translation>
    </message>
    <message>
        <source>it is busy</source>
        <translation>使用中です</translation>
    </message>
    <message>
        <source>it is a program that is running</source>
        <translation>実行中のプログラムです</translation>
    </message>
    <message>
        <source>it was interrupted</source>
        <translation>中断されました</translation>
    </message>
    <message>
        <source>the system does not allow this on it</source>
        <translation>システムがこの操作を受け付けません</translation>
    </message>
    <message>
        <source>the file is not open</source>
        <translation>ファイルが開かれていません</translation>
    </message>
    <message>
        <source>it is too large for the program</source>
        <translation>プログラムで扱うには大きすぎます</translation>
    </message>
    <message>
        <source>it is a device that is not there</source>
        <translation>存在しない装置です</translation>
    </message>
    <message>
        <source>it is a device that does not allow this</source>
        <translation>この操作のできない装置です</translation>
    </message>
    <message>
        <source>its file system does not allow this</source>
        <translation>ファイルシステムがこの操作に対応していません</translation>
    </message>
    <message>
        <source>it is on another disk</source>
        <translation>別のディスクにあります</translation>
    </message>
    <message>
        <source>the folder has too many entries</source>
        <translation>フォルダの項目が多すぎます</translation>
    </message>
    <message>
        <source>the folder is not empty</source>
        <translation>フォルダが空ではありません</translation>
    </message>
    <message>
        <source>the network file system lost it</source>
        <translation>ネットワークファイルシステムがそれを見失いました</translation>
    </message>
    <message>
        <source>the network file system did not answer in time</source>
        <translation>ネットワークファイルシステムが時間内に応答しませんでした</translation>
    </message>
    <message>
        <source>the other end was closed</source>
        <translation>相手側が閉じられました</translation>
    </message>
    <message>
        <source>the program passed a bad address</source>
        <translation>プログラムが不正なアドレスを渡しました</translation>
    </message>
    <message>
        <source>the system reports error number %1</source>
        <translation>システムがエラー番号 %1 を報告しました</translation>
    </message>
    <message>
        <source>cannot open the folder %1</source>
        <translation>フォルダ %1 を開けません</translation>
    </message>
    <message>
        <source>cannot write the rescue file %1</source>
        <translation>救出ファイル %1 に書き込めません</translation>
    </message>
    <message>
        <source>cannot flush the rescue file %1</source>
        <translation>救出ファイル %1 をディスクに保存できません</translation>
    </message>
    <message>
        <source>%1 ended in a whole row without its newline (the computer stopped as it was being written): the newline was added, and the row stays in the record</source>
        <translation>%1 の最後の行は完全でしたが、改行がありませんでした（書き込み中にコンピュータが止まりました）。改行を加え、その行は記録に残してあります</translation>
    </message>
    <message>
        <source>%1 answers that a launch could not write while the disk was full were added to %2 from %3, which was removed</source>
        <translation>ディスクがいっぱいの間に書き込めなかった答え %1 件を、%3 から %2 に加え、%3 は削除しました</translation>
    </message>
    <message>
        <source>%1 of %2 answers of the rescue file %3 could not be added to %4 yet; they are kept and added as soon as writing works</source>
        <translation>救出ファイル %3 の答え %2 件のうち %1 件を、まだ %4 に加えられません。答えは保持し、書き込めるようになり次第加えます</translation>
    </message>
    <message>
        <source>cannot use %1: it is a symbolic link, not a file</source>
        <translation>%1 を使えません: ファイルではなくシンボリックリンクです</translation>
    </message>
    <message>
        <source>cannot use %1: it is a FIFO, not a file</source>
        <translation>%1 を使えません: ファイルではなく FIFO です</translation>
    </message>
    <message>
        <source>cannot use %1: it is a device, not a file</source>
        <translation>%1 を使えません: ファイルではなく装置です</translation>
    </message>
    <message>
        <source>cannot use %1: it is a socket, not a file</source>
        <translation>%1 を使えません: ファイルではなくソケットです</translation>
    </message>
    <message>
        <source>cannot use %1: it is a folder, not a file</source>
        <translation>%1 を使えません: ファイルではなくフォルダです</translation>
    </message>
    <message>
        <source>cannot use %1: it is a symbolic link, not a folder</source>
        <translation>%1 を使えません: フォルダではなくシンボリックリンクです</translation>
    </message>
    <message>
        <source>cannot use %1: it is a file, not a folder</source>
        <translation>%1 を使えません: フォルダではなくファイルです</translation>
    </message>
    <message>
        <source>cannot use %1: it is a FIFO, not a folder</source>
        <translation>%1 を使えません: フォルダではなく FIFO です</translation>
    </message>
    <message>
        <source>cannot use %1: it is a device, not a folder</source>
        <translation>%1 を使えません: フォルダではなく装置です</translation>
    </message>
    <message>
        <source>cannot use %1: it is a socket, not a folder</source>
        <translation>%1 を使えません: フォルダではなくソケットです</translation>
    </message>
    <message>
        <source>no folder for a rescue file</source>
        <translation>救出ファイルを置けるフォルダがありません</translation>
    </message>
</context>
</TS>
