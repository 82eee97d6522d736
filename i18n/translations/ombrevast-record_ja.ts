<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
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
        <source>it, or a folder on the way to it, is missing</source>
        <translation>それ自体か、そこへの途中のフォルダがありません</translation>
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
    <message>
        <source>cannot use %1</source>
        <translation>%1 を使えません</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>%1 を開けません</translation>
    </message>
    <message>
        <source>cannot put in place the new copy of %1</source>
        <translation>%1 の新しい版を元の場所に置けません</translation>
    </message>
    <message>
        <source>%1: empty; give a label of ASCII letters and digits (for example 01 or P7)</source>
        <translation>%1: 空です。ASCII の英字と数字のラベルを指定してください（例: 01、P7）</translation>
    </message>
    <message>
        <source>%1: %2 characters; a label may have at most %3 (the record&apos;s file names would be too long)</source>
        <translation>%1: %2 文字あります。ラベルは %3 文字までです（記録のファイル名が長くなりすぎるため）</translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has a space at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation>%1: 「%2...」の %3 文字目が空白です。ラベルに使えるのは ASCII の英字 A-Z、a-z と数字 0-9 だけです</translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has a character outside ASCII at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation>%1: 「%2...」の %3 文字目が ASCII 以外の文字です。ラベルに使えるのは ASCII の英字 A-Z、a-z と数字 0-9 だけです</translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has the control character %4 at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation>%1: 「%2...」の %3 文字目が制御文字 %4 です。ラベルに使えるのは ASCII の英字 A-Z、a-z と数字 0-9 だけです</translation>
    </message>
    <message>
        <source>%1: &quot;%2...&quot; has &apos;%4&apos; at position %3; a label may hold only the ASCII letters A-Z, a-z and the digits 0-9</source>
        <translation>%1: 「%2...」の %3 文字目が「%4」です。ラベルに使えるのは ASCII の英字 A-Z、a-z と数字 0-9 だけです</translation>
    </message>
</context>
</TS>
