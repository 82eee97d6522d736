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
    <message>
        <source>the root window property %1</source>
        <translation>ルートウィンドウのプロパティ %1</translation>
    </message>
    <message>
        <source>the file %1</source>
        <translation>ファイル %1</translation>
    </message>
    <message>
        <source>the display profile in %1 is damaged (%2): the display is taken as sRGB</source>
        <translation>%1 にある表示装置のプロファイルは壊れています（%2）。表示装置は sRGB とみなします</translation>
    </message>
    <message>
        <source>the display profile in %1 cannot be read: %2</source>
        <translation>%1 にある表示装置のプロファイルを読めません: %2</translation>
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
</TS>
