<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Usage: %1</source>
        <translation>使い方: %1</translation>
    </message>
    <message>
        <source>[options]</source>
        <translation>[オプション]</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>オプション:</translation>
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
    <name>ombrevast::lab::CommandLine</name>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>余分な引数「%1」があります</translation>
    </message>
    <message>
        <source>Try &apos;ombrevast-lab --help&apos; for more information.</source>
        <translation>詳しくは「ombrevast-lab --help」を実行して下さい。</translation>
    </message>
    <message>
        <source>The participant label: ASCII letters and digits only.</source>
        <translation>参加者ラベル: 半角の英字と数字だけ。</translation>
    </message>
    <message>
        <source>The session label (optional): ASCII letters and digits only.</source>
        <translation>セッションラベル（任意）: 半角の英字と数字だけ。</translation>
    </message>
    <message>
        <source>The folder for the records, made if missing (default: %1).</source>
        <translation>記録フォルダ。なければ作ります（既定: %1）。</translation>
    </message>
    <message>
        <source>The language of this program&apos;s messages and dialog (%1; default: the system&apos;s locale, else English).</source>
        <translation>このプログラムのメッセージとダイアログの言語（%1。既定: システムのロケール、なければ英語）。</translation>
    </message>
    <message>
        <source>The language of the participant&apos;s instructions and buttons (%1; default: ja), recorded in the sidecar.</source>
        <translation>参加者に示す教示とボタンの言語（%1。既定: ja）。サイドカーに記録します。</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>このヘルプを表示して終了します。</translation>
    </message>
    <message>
        <source>Shows the program&apos;s version and exits.</source>
        <translation>プログラムのバージョンを表示して終了します。</translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation>--%1 が2回以上指定されています</translation>
    </message>
    <message>
        <source>--%1: &apos;%2&apos; is not a language of this program; give one of %3</source>
        <translation>--%1: 「%2」はこのプログラムの言語ではありません。%3 のいずれかを指定して下さい</translation>
    </message>
    <message>
        <source>--output-dir: empty; give a folder</source>
        <translation>--output-dir: 空です。フォルダを指定して下さい</translation>
    </message>
    <message>
        <source>Ombrevast, lab edition: the colour-constancy experiment of ombrevast, with every answer
recorded. The records folder is a BIDS dataset; each participant and session has a
record sub-&lt;participant&gt;/[ses-&lt;session&gt;/]beh/sub-&lt;participant&gt;[_ses-&lt;session&gt;]_task-
colourconstancy_beh.tsv with its .json sidecar. Without --participant a start dialog
asks for the labels.

  ombrevast-lab fit ...   fits the psychometric function to records (see
                          ombrevast-lab-fit(1))</source>
        <translation>Ombrevast ラボ版: ombrevast の色の恒常性の実験で、回答をすべて記録します。記録フォルダは
BIDS データセットで、参加者とセッションごとに記録
sub-&lt;参加者&gt;/[ses-&lt;セッション&gt;/]beh/sub-&lt;参加者&gt;[_ses-&lt;セッション&gt;]_task-
colourconstancy_beh.tsv とその .json サイドカーがあります。--participant がなければ、
開始ダイアログでラベルを尋ねます。

  ombrevast-lab fit ...   記録に心理測定関数を当てはめます（ombrevast-lab-fit(1)
                          を参照）</translation>
    </message>
    <message>
        <source>Fills the screen: the window&apos;s layout unchanged in the middle, the rest in the surround colour.</source>
        <translation>画面全体に表示します。ウィンドウの配置はそのまま中央に置き、残りは周囲の色です。</translation>
    </message>
    <message>
        <source>The participant&apos;s screen, by the name --list-screens gives (on Wayland only with --fullscreen).</source>
        <translation>参加者の画面。--list-screens が示す名前で指定します（Wayland では --fullscreen とともにだけ）。</translation>
    </message>
    <message>
        <source>Lists the screens by name, with their size and refresh rate, and exits.</source>
        <translation>画面を名前、大きさ、書き換えの頻度とともに一覧にして終わります。</translation>
    </message>
    <message>
        <source>--screen: empty; give a name that --list-screens gives</source>
        <translation>--screen: 空です。--list-screens が示す名前を指定してください</translation>
    </message>
    <message>
        <source>--screen: no screen is named &apos;%1&apos;; the screens are: %2</source>
        <translation>--screen: 「%1」という名前の画面はありません。画面は次のとおりです: %2</translation>
    </message>
    <message>
        <source>--screen needs --fullscreen on Wayland, where a program cannot place its window</source>
        <translation>Wayland ではプログラムがウィンドウの位置を決められないので、--screen には --fullscreen が必要です</translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::DisplayColours</name>
    <message>
        <source>the display is far from sRGB (CIEDE2000 red %1, green %2, blue %3, white %4; profile: %5) and colours are not managed, so the pictures look other than on an sRGB display; %6 transforms them to the display</source>
        <translation>表示装置の色が sRGB から大きく離れており（CIEDE2000 で赤 %1、緑 %2、青 %3、白 %4。プロファイル: %5）、色管理もされていないため、刺激画像は sRGB の表示装置とは違って見えます。%6 で画像を表示装置に合わせて変換できます</translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::LabSession</name>
    <message>
        <source>Saved automatically: %1</source>
        <translation>自動保存: %1</translation>
    </message>
    <message>
        <source>Recording stopped: %1 (%2 not yet recorded; the answers are kept and recorded as soon as writing works again)</source>
        <translation>記録停止: %1（未記録 %2 件。回答は保持し、書き込めるようになり次第記録します）</translation>
    </message>
    <message>
        <source>Recording stopped: %1 (%2 not yet recorded, kept in the rescue file %3 and recorded as soon as writing works again)</source>
        <translation>記録停止: %1（未記録 %2 件。退避ファイル %3 に保存し、書き込めるようになり次第記録します）</translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::ParticipantTexts</name>
    <message>
        <source>If the strawberries look cyan (light blue), press the Y key.</source>
        <translation>イチゴがシアン色（水色）に見える場合は、 Y&#x3000;のキーを押して下さい。</translation>
    </message>
    <message>
        <source>If the strawberries do not look cyan (light blue), press the N key.</source>
        <translation>イチゴがシアン色（水色）に見えない場合は、 N&#x3000;のキーを押して下さい。</translation>
    </message>
    <message>
        <source>Start run</source>
        <translation>試行スタート</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>試行中</translation>
    </message>
    <message>
        <source>Next run</source>
        <translation>次の試行をやる</translation>
    </message>
    <message>
        <source>Original picture</source>
        <translation>元の画像</translation>
    </message>
    <message>
        <source>Run finished</source>
        <translation>１試行終わり</translation>
    </message>
    <message>
        <source>No automatic saving</source>
        <translation>自動保存機能なし</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>反応</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::ScreenFit</name>
    <message>
        <source>the window (%1 × %2 at scale %3) is larger than the room on the screen (%4 × %5): part of it is cut off or has to be scrolled; use a smaller scale factor (QT_SCALE_FACTOR) or a larger screen</source>
        <translation>ウィンドウ（%1 × %2、倍率 %3）が画面の空き（%4 × %5）より大きいため、一部が切れるか、スクロールしないと見えません。倍率（QT_SCALE_FACTOR）を小さくするか、大きい画面を使ってください</translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::StartDialog</name>
    <message>
        <source>Transform the stimuli to the display&apos;s profile</source>
        <translation>刺激を表示装置のプロファイルに合わせて変換する</translation>
    </message>
    <message>
        <source>Colour management</source>
        <translation>色の管理</translation>
    </message>
    <message>
        <source>Too long: %1 has %2 characters; enter at most %3.</source>
        <translation>%1が長すぎます（%2文字）。%3文字以内で入力して下さい。</translation>
    </message>
    <message>
        <source>Display colours: %1</source>
        <translation>表示装置の色: %1</translation>
    </message>
    <message>
        <source>Ombrevast lab edition: recording settings</source>
        <translation>Ombrevast ラボ版&#x3000;記録の設定</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>参照...</translation>
    </message>
    <message>
        <source>Participant label (required)</source>
        <translation>参加者ラベル（必須）</translation>
    </message>
    <message>
        <source>Session label (optional)</source>
        <translation>セッションラベル（任意）</translation>
    </message>
    <message>
        <source>Records folder</source>
        <translation>記録フォルダ</translation>
    </message>
    <message>
        <source>Participant&apos;s language</source>
        <translation>参加者の言語</translation>
    </message>
    <message>
        <source>Enter the labels in ASCII letters and digits only (e.g. 01, P7).</source>
        <translation>ラベルは半角の英字と数字だけで入力して下さい（例: 01, P7）。</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>the participant label</source>
        <translation>参加者ラベル</translation>
    </message>
    <message>
        <source>the session label</source>
        <translation>セッションラベル</translation>
    </message>
    <message>
        <source>Enter the records folder.</source>
        <translation>記録フォルダを入力して下さい。</translation>
    </message>
    <message>
        <source>Cannot start the record: %1</source>
        <translation>記録を始められません: %1</translation>
    </message>
    <message>
        <source>Enter %1.</source>
        <translation>%1を入力して下さい。</translation>
    </message>
    <message>
        <source>the space</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>「%1」</translation>
    </message>
    <message>
        <source>Only ASCII letters and digits may be used in %1 (character %2, %3, cannot be).</source>
        <translation>%1には半角の英字と数字だけが使えます（%2文字目の%3は使えません）。</translation>
    </message>
    <message>
        <source>Timing: %1</source>
        <translation>タイミング: %1</translation>
    </message>
    <message>
        <source>%1. Press Start again to record under these conditions.</source>
        <translation>%1。この条件で記録するには、もう一度「開始」を押してください。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2)</source>
        <translation>「%1」（%2）</translation>
    </message>
    <message>
        <source>Screen: %1</source>
        <translation>画面: %1</translation>
    </message>
</context>
<context>
    <name>ombrevast::lab::Timing</name>
    <message>
        <source>the program runs on Wayland, which has no Present extension</source>
        <translation>プログラムは Wayland 上で動いており、Present 拡張がありません</translation>
    </message>
    <message>
        <source>the program does not run on an X server</source>
        <translation>プログラムは X サーバー上で動いていません</translation>
    </message>
    <message>
        <source>no connection to the X server could be made for the Present extension</source>
        <translation>Present 拡張のための X サーバーへの接続ができませんでした</translation>
    </message>
    <message>
        <source>the X server has no Present extension</source>
        <translation>X サーバーに Present 拡張がありません</translation>
    </message>
    <message>
        <source>the scale factor is not 1, so the server&apos;s copy of a picture would not be the size the window shows it at</source>
        <translation>拡大率が 1 ではないため、サーバー上の画像の大きさがウィンドウに表示する大きさと合いません</translation>
    </message>
    <message>
        <source>the program runs on Wayland: the compositor decides when a picture shows; onsets are when the program painted it, up to a refresh or more before the screen showed it</source>
        <translation>プログラムは Wayland 上で動いています。画像がいつ表示されるかはコンポジタが決めます。onset はプログラムが画像を描いた時刻で、画面に表示される 1 リフレッシュ以上前のことがあります</translation>
    </message>
    <message>
        <source>onsets are approximate: %1; they are when the program painted the picture, up to a refresh before the screen showed it</source>
        <translation>onset は概算です（%1）。プログラムが画像を描いた時刻で、画面に表示される最大 1 リフレッシュ前です</translation>
    </message>
    <message>
        <source>a compositing manager owns the screen: a picture shows up to one refresh after its recorded onset</source>
        <translation>コンポジットマネージャーが画面を管理しています。画像は記録された onset の最大 1 リフレッシュ後に表示されます</translation>
    </message>
    <message>
        <source>the X server is XWayland: the Wayland compositor decides when a picture shows, up to a refresh or more after its recorded onset</source>
        <translation>X サーバーは XWayland です。画像がいつ表示されるかは Wayland のコンポジタが決め、記録された onset の 1 リフレッシュ以上後になることがあります</translation>
    </message>
    <message>
        <source>to run on the Wayland compositor itself, start the program with QT_QPA_PLATFORM=wayland, or with no QT_QPA_PLATFORM in the Wayland session</source>
        <translation>Wayland のコンポジタの上でじかに動かすには、QT_QPA_PLATFORM=wayland をつけて、または Wayland のセッションで QT_QPA_PLATFORM をつけずにプログラムを起動してください</translation>
    </message>
    <message>
        <source>the X server&apos;s clock is not this machine&apos;s (a remote display?): onsets and response times are the program&apos;s own</source>
        <translation>X サーバーの時計がこのコンピューターの時計ではありません（リモートディスプレイ？）。onset と反応時間はプログラム自身の計測です</translation>
    </message>
    <message>
        <source>the compositor no longer says its times come from the display (feedback without vsync or hw_completion): later onsets are its own estimate</source>
        <translation>コンポジタは時刻が画面から来たとはもう言っていません（vsync または hw_completion のない知らせ）。これ以後の onset はコンポジタ自身の見積もりです</translation>
    </message>
    <message>
        <source>the scale factor is not 1, so the pictures&apos; own surface would not be the size the window shows them at</source>
        <translation>拡大率が 1 でないので、画像専用の面はウィンドウが画像を表示する大きさになりません</translation>
    </message>
    <message>
        <source>the Wayland compositor would not take a surface of the pictures&apos; own</source>
        <translation>Wayland のコンポジタが画像専用の面を受け付けませんでした</translation>
    </message>
    <message>
        <source>the Wayland compositor does not offer wp_presentation</source>
        <translation>Wayland のコンポジタに wp_presentation がありません</translation>
    </message>
    <message>
        <source>the Wayland compositor presented none of the changes of its check at the launch</source>
        <translation>Wayland のコンポジタは起動時の確認で画像の変化を一度も表示しませんでした</translation>
    </message>
    <message>
        <source>the compositor does not say its times come from the display (not every presentation feedback had vsync and hw_completion): onsets are its own estimate, which a software timer can put a refresh or more off the screen&apos;s</source>
        <translation>コンポジタは時刻が画面から来たとは言っていません（表示の知らせのすべてに vsync と hw_completion があったわけではありません）。onset はコンポジタ自身の見積もりで、ソフトウェアのタイマーでは画面の時刻から 1 書き換え以上ずれることがあります</translation>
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
