<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Paste</translation>
    </message>
</context>
<context>
    <name>tessarin::CommandLine</name>
    <message>
        <source>使い方: tessarin [--help | --version]
        tessarin --import ｲﾝﾎﾟｰﾄするﾌｧｲﾙ
</source>
        <translation>Usage: tessarin [--help | --version]
       tessarin --import FILE
</translation>
    </message>
    <message>
        <source>現在のﾌｫﾙﾀﾞに merrowe.ini があります</source>
        <translation>the current folder holds merrowe.ini</translation>
    </message>
    <message>
        <source>TESSARIN_HOME が指しています</source>
        <translation>TESSARIN_HOME names it</translation>
    </message>
    <message>
        <source>現在のﾌｫﾙﾀﾞに merrowe.ini がありません。$XDG_DATA_HOME/tessarin</source>
        <translation>the current folder holds no merrowe.ini; $XDG_DATA_HOME/tessarin</translation>
    </message>
    <message>
        <source>現在のﾌｫﾙﾀﾞに merrowe.ini がありません。既定の ~/.local/share/tessarin</source>
        <translation>the current folder holds no merrowe.ini; the default ~/.local/share/tessarin</translation>
    </message>
    <message>
        <source>ﾎｰﾑ ﾌｫﾙﾀﾞがわからない (HOME がない) ため、現在のﾌｫﾙﾀﾞ</source>
        <translation>no home folder is known (HOME is not set), so the current folder</translation>
    </message>
    <message>
        <source>tessarin: %1 というｵﾌﾟｼｮﾝはありません
</source>
        <translation>tessarin: unknown option %1
</translation>
    </message>
    <message>
        <source>tessarin: %1 の後に値がありません
</source>
        <translation>tessarin: %1 needs a value
</translation>
    </message>
    <message>
        <source>tessarin: 余分な引数です: %1
</source>
        <translation>tessarin: unexpected argument %1
</translation>
    </message>
    <message>
        <source>tessarin: %1 は最初の引数にしてください
</source>
        <translation>tessarin: %1 must be the first argument
</translation>
    </message>
    <message>
        <source>
Tessarin はﾀﾜｰﾋﾞｭｰの地点のﾃﾞｰﾀﾍﾞｰｽを持ち、FlightGear のﾌﾟﾛﾊﾟﾃｨ ﾌﾟﾛﾄｺﾙを話す
ﾌﾗｲﾄｼﾐｭﾚｰﾀ (FlightGear、または tessarin-demosim) のﾀﾜｰﾋﾞｭｰを動かします。

ｵﾌﾟｼｮﾝ:
  -h, --help     この説明を表示して終わります
  --version      ﾊﾞｰｼﾞｮﾝを表示して終わります
  --import ﾌｧｲﾙ  ﾌｧｲﾙをﾀﾜｰﾃﾞｰﾀﾌｧｲﾙにｲﾝﾎﾟｰﾄして終わります: ﾀﾜｰ ｲﾝﾎﾟｰﾄ ﾌｧｲﾙ、
                 FlightGear の apt.dat(.gz)、または TerraSync の Airports
                 ﾌｫﾙﾀﾞの twr.xml (そのﾌｫﾙﾀﾞのすべての twr.xml)
Qt のｵﾌﾟｼｮﾝ (-platform 名前、-style 名前 など) は Qt に渡します。

Tessarin は 1 つのﾌｫﾙﾀﾞで動き、そこで merrowe.ini (設定) と merrowe.ini が
指すﾀﾜｰﾃﾞｰﾀﾌｧｲﾙを読み書きします:
  1. 現在のﾌｫﾙﾀﾞ (merrowe.ini があるとき。持ち運べるｺﾋﾟｰ)
  2. なければ $TESSARIN_HOME (設定されているとき)
  3. なければ $XDG_DATA_HOME/tessarin (既定は ~/.local/share/tessarin)
merrowe.ini のないﾌｫﾙﾀﾞには、最初の起動のときにｲﾝｽﾄｰﾙされた merrowe.ini と
towers.dat をｺﾋﾟｰします。すでにあるﾌｧｲﾙを置き換えることはありません。

いま起動すると Tessarin が使うﾌｫﾙﾀﾞ:
  %1
  (%2)
</source>
        <translation>
Tessarin keeps a database of tower-view spots and moves the tower view of a
flight simulator that speaks FlightGear's property protocol (FlightGear, or
tessarin-demosim).

Options:
  -h, --help     show this help and end
  --version      show the version and end
  --import FILE  import FILE into the tower data file and end: a tower
                 import file, FlightGear's apt.dat(.gz), or a twr.xml of a
                 TerraSync Airports folder (all the folder's twr.xml files)
Qt's own options (such as -platform NAME or -style NAME) are passed to Qt.

Tessarin works in one folder, where it reads and writes merrowe.ini (the
settings) and the tower data file merrowe.ini names:
  1. the current folder, when it holds merrowe.ini (a portable copy);
  2. else $TESSARIN_HOME, when it is set;
  3. else $XDG_DATA_HOME/tessarin (by default ~/.local/share/tessarin).
A folder without merrowe.ini gets copies of the installed merrowe.ini and
towers.dat at the first start; files already there are never replaced.

Started now, Tessarin would work in:
  %1
  (%2)
</translation>
    </message>
    <message>
        <source>詳しくは tessarin --help を見てください。
</source>
        <translation>Try "tessarin --help" for more.
</translation>
    </message>
</context>
<context>
    <name>tessarin::DigitBox</name>
    <message>
        <source>元に戻す(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>すべて選択(&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
</context>
<context>
    <name>tessarin::FlightGearImport</name>
    <message>
        <source>FlightGear の空港ﾃﾞｰﾀではありません。</source>
        <translation>This is not FlightGear airport data.</translation>
    </message>
    <message>
        <source>1行が %1 ﾊﾞｲﾄを超えています。</source>
        <translation>A line is longer than %1 bytes.</translation>
    </message>
    <message>
        <source>apt.dat の始まりの行 (I または A と版番号) がありません。</source>
        <translation>The file does not begin like an apt.dat (a line I or A, then the version line).</translation>
    </message>
    <message>
        <source>ﾀﾜｰ位置が %1 件を超えるため、読み込みをやめました。</source>
        <translation>Reading stopped: it holds more than %1 tower positions.</translation>
    </message>
    <message>
        <source>twr.xml が %1 ﾊﾞｲﾄを超えています。</source>
        <translation>The twr.xml is larger than %1 bytes.</translation>
    </message>
    <message>
        <source>ﾀﾜｰﾃﾞｰﾀが %1 件を超えます。</source>
        <translation>The tower data would pass %1 records.</translation>
    </message>
</context>
<context>
    <name>tessarin::FrmPathDlg</name>
    <message>
        <source>選択したﾊﾟｽ</source>
        <translation>Selected folder</translation>
    </message>
    <message>
        <source>選択したﾌｧｲﾙ</source>
        <translation>Selected file</translation>
    </message>
    <message>
        <source>ﾃﾞｨﾚｸﾄﾘ</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>ﾄﾞﾗｲﾌﾞ</source>
        <translation>Drives</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>選択</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>ﾃﾞﾊﾞｲｽの準備ができていません。</source>
        <translation>The device is not ready.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを指定してください。</source>
        <translation>Please choose a file.</translation>
    </message>
</context>
<context>
    <name>tessarin::InflatingReader</name>
    <message>
        <source>読み込み中にｴﾗｰが起きました。</source>
        <translation>A read error occurred.</translation>
    </message>
    <message>
        <source>読み取りの権限がありません。</source>
        <translation>You have no permission to read it.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを開けません (%1)。</source>
        <translation>The file cannot be opened (%1).</translation>
    </message>
    <message>
        <source>gzip を展開する準備ができません。</source>
        <translation>The gzip data cannot be unpacked (zlib did not start).</translation>
    </message>
    <message>
        <source>gzip ﾃﾞｰﾀが途中で切れています (ﾀﾞｳﾝﾛｰﾄﾞが途中で終わったのかもしれません)。</source>
        <translation>The gzip data is cut off before its end (perhaps a download that stopped).</translation>
    </message>
    <message>
        <source>gzip ﾃﾞｰﾀが壊れています (%1)。</source>
        <translation>The gzip data is damaged (%1).</translation>
    </message>
</context>
<context>
    <name>tessarin::LinkZoomPage</name>
    <message>
        <source>ｼﾐｭﾚｰﾀｰとの接続</source>
        <translation>Simulator connection</translation>
    </message>
    <message>
        <source>ﾎｽﾄ</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>ﾎﾟｰﾄ</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>(1～65535)</source>
        <translation>(1 to 65535)</translation>
    </message>
    <message>
        <source>応答待ち時間</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>秒 (0.001～600)</source>
        <translation>s (0.001 to 600)</translation>
    </message>
    <message>
        <source>FlightGear は osgViewer、ﾃﾞﾓｼﾐｭﾚｰﾀｰは tessarin-demosim</source>
        <translation>osgViewer for FlightGear, tessarin-demosim for the demo simulator</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳのｸﾗｽ</source>
        <translation>Window class</translation>
    </message>
    <message>
        <source>ﾀﾜｰを動かすとき Tower View に切り替える</source>
        <translation>Select the Tower View on each move</translation>
    </message>
    <message>
        <source>自動ｽﾞｰﾑ</source>
        <translation>Auto zoom</translation>
    </message>
    <message>
        <source>機体が写る幅</source>
        <translation>Aircraft's share</translation>
    </message>
    <message>
        <source>％ (1～100)</source>
        <translation>% (1 to 100)</translation>
    </message>
    <message>
        <source>機体の長さは FlightGear から</source>
        <translation>Aircraft length from FlightGear</translation>
    </message>
    <message>
        <source>機体の長さ</source>
        <translation>Aircraft length</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Feet</translation>
    </message>
</context>
<context>
    <name>tessarin::Placement</name>
    <message>
        <source>緯度</source>
        <translation>latitude</translation>
    </message>
    <message>
        <source>経度</source>
        <translation>longitude</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>altitude</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>ﾀﾜｰを移動できません。<byte value="xd"/>%1 %2<byte value="xd"/>この地点の%3が数値として読めません。<byte value="xd"/>’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’で修正して下さい。</source>
        <translation>The tower view cannot be moved.<byte value="xd"/>%1 %2<byte value="xd"/>The %3 of this spot cannot be read as a number.<byte value="xd"/>Correct it in ’Tools’ → ’Data manager’.</translation>
    </message>
</context>
<context>
    <name>tessarin::SettingsMessage</name>
    <message>
        <source>ﾌｧｲﾙがありません。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを読み込めません (読み取りの権限を確認してください)。</source>
        <translation>The file cannot be read (check that you may read it).</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙが空です。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。</source>
        <translation>It holds bytes that are not Shift_JIS (code page 932) text.</translation>
    </message>
    <message>
        <source>[%1] の %2 を読み取れません。</source>
        <translation>%2 in [%1] cannot be read.</translation>
    </message>
    <message>
        <source>%1 行目: [%2] の後に次のｾｸｼｮﾝの見出しがないため、%3 を読み取れません。</source>
        <translation>Line %1: %3 cannot be read, because no section header follows [%2].</translation>
    </message>
    <message>
        <source>[%1] の %2 がありません。</source>
        <translation>%2 in [%1]: missing.</translation>
    </message>
    <message>
        <source>%1 行目: %2 の値が整数として読めないか、範囲外です。</source>
        <translation>Line %1: the value of %2 is not a whole number or is out of range.</translation>
    </message>
    <message>
        <source>作業ﾌｫﾙﾀﾞを直すと、次の起動時に既定の設定がそこへｺﾋﾟｰされます。</source>
        <translation>Once the work folder is mended, the default settings are copied into it at the next start.</translation>
    </message>
    <message>
        <source>既定の merrowe.ini をこのﾌｫﾙﾀﾞにｺﾋﾟｰしてください。</source>
        <translation>Copy the default merrowe.ini into this folder.</translation>
    </message>
    <message>
        <source>%1 を書き足すか、ﾌｧｲﾙを削除してください。削除すると、次の起動時に既定の設定がｺﾋﾟｰされます。</source>
        <translation>Add %1, or remove the file: the default settings are then copied at the next start.</translation>
    </message>
    <message>
        <source>その行を直すか、ﾌｧｲﾙを削除してください。削除すると、次の起動時に既定の設定がｺﾋﾟｰされます。</source>
        <translation>Mend that line, or remove the file: the default settings are then copied at the next start.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを直すか、削除してください。削除すると、次の起動時に既定の設定がｺﾋﾟｰされます。</source>
        <translation>Mend the file, or remove it: the default settings are then copied at the next start.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>作業ﾌｫﾙﾀﾞを用意できません: %1</source>
        <translation>The work folder cannot be set up: %1</translation>
    </message>
    <message>
        <source>%1 行目: Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) としても UTF-8 としても読めないﾊﾞｲﾄがあります。</source>
        <translation>Line %1: it holds bytes that are neither Shift_JIS (code page 932) nor UTF-8 text.</translation>
    </message>
    <message>
        <source>%1 行目: 文字 %2 は Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) にありません。</source>
        <translation>Line %1: the character %2 does not exist in Shift_JIS (code page 932).</translation>
    </message>
    <message>
        <source>%1 行目: %2 の値が整数として読めないか、範囲外です (%3～%4)。</source>
        <translation>Line %1: the value of %2 is not a whole number or is out of range (%3 to %4).</translation>
    </message>
    <message>
        <source>%1 行目: %2 の値がﾎｽﾄ名や IP ｱﾄﾞﾚｽとして読めません。</source>
        <translation>Line %1: the value of %2 is no host name or IP address.</translation>
    </message>
    <message>
        <source>%1 行目: %2 の値が空です。</source>
        <translation>Line %1: the value of %2 is empty.</translation>
    </message>
    <message>
        <source>%1 行目: %2 の値は %3 のどれかです。</source>
        <translation>Line %1: the value of %2 must be one of %3.</translation>
    </message>
    <message>
        <source>その行を直すか、消してください。消すと既定の値が使われます。</source>
        <translation>Mend that line, or remove it: the default value is then used.</translation>
    </message>
    <message>
        <source>その行を直すか、ﾌｧｲﾙを Shift_JIS か UTF-8 で保存し直してください。</source>
        <translation>Mend that line, or save the file again as Shift_JIS or UTF-8.</translation>
    </message>
    <message>
        <source>その文字を書き換えるか、次のｺﾏﾝﾄﾞで Shift_JIS に変換してください (ない文字は似た文字か ? になります):<byte value="xd"/>iconv -f UTF-8 -t CP932//TRANSLIT '%1' -o '%1.new' &amp;&amp; mv '%1.new' '%1'</source>
        <translation>Replace that character, or convert the file to Shift_JIS with this command (characters it lacks become similar ones or ?):<byte value="xd"/>iconv -f UTF-8 -t CP932//TRANSLIT '%1' -o '%1.new' &amp;&amp; mv '%1.new' '%1'</translation>
    </message>
</context>
<context>
    <name>tessarin::SimAbsentMessage</name>
    <message>
        <source>Tessarin は %1:%2 のｼﾐｭﾚｰﾀｰに接続しようとしました。</source>
        <translation>Tessarin looked for the simulator at %1:%2.</translation>
    </message>
    <message>
        <source>FlightGear をそこで次のように起動してください:<byte value="xd"/>fgfs --telnet=socket,bi,30,%1,%2,tcp<byte value="xd"/>または、このｺﾝﾋﾟｭｰﾀｰでﾃﾞﾓｼﾐｭﾚｰﾀｰを起動してください:<byte value="xd"/>tessarin-demosim --port %2</source>
        <translation>Start FlightGear there with:<byte value="xd"/>fgfs --telnet=socket,bi,30,%1,%2,tcp<byte value="xd"/>or start the demo simulator on this computer:<byte value="xd"/>tessarin-demosim --port %2</translation>
    </message>
</context>
<context>
    <name>tessarin::TowerFile</name>
    <message>
        <source>ﾃﾞｰﾀﾌｧｲﾙを読み込めませんでした。<byte value="xd"/>%1<byte value="xd"/>%2</source>
        <translation>The data file could not be read.<byte value="xd"/>%1<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>約%1行目: </source>
        <translation>Near line %1: </translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀが不正です。 約%1行目</source>
        <translation>The data is not valid. Near line %1</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙがなく、作成もできません。</source>
        <translation>The file does not exist and cannot be created.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを開けません。</source>
        <translation>The file cannot be opened.</translation>
    </message>
    <message>
        <source>Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。</source>
        <translation>It holds bytes that are not Shift_JIS (code page 932) text.</translation>
    </message>
    <message>
        <source>1行が 32765 文字を超えています。</source>
        <translation>A line is longer than 32765 characters.</translation>
    </message>
    <message>
        <source>ﾚｺｰﾄﾞが %1 件を超えています。</source>
        <translation>There are more than %1 records.</translation>
    </message>
    <message>
        <source>数値の欄に、数値でない値か -32768 から 32767 の範囲外の値があります。</source>
        <translation>A number field holds a value that is not a number or lies outside -32768 to 32767.</translation>
    </message>
    <message>
        <source>最後の行が改行で終わっていないため、その行は読み込まれていません。</source>
        <translation>The last line does not end with a line break, so it was not read.</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀﾌｧｲﾙに保存できませんでした。<byte value="xd"/>%1<byte value="xd"/>%2</source>
        <translation>The data file could not be saved.<byte value="xd"/>%1<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で書けない文字があります (%1)。</source>
        <translation>Some characters cannot be written as Shift_JIS (code page 932) (%1).</translation>
    </message>
    <message>
        <source>書き込みに失敗しました (%1)。</source>
        <translation>Writing failed (%1).</translation>
    </message>
</context>
<context>
    <name>tessarin::TowerImport</name>
    <message>
        <source>ｲﾝﾎﾟｰﾄできませんでした。<byte value="xd"/>%1<byte value="xd"/>%2</source>
        <translation>The import failed.<byte value="xd"/>%1<byte value="xd"/>%2</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙを読み込めません。</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙが空です。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。</source>
        <translation>It holds bytes that are not Shift_JIS (code page 932) text.</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀﾌｧｲﾙに書き込めません (%1)。</source>
        <translation>The data file cannot be written (%1).</translation>
    </message>
    <message>
        <source>UTF-8 として読めないﾊﾞｲﾄがあります。</source>
        <translation>It holds bytes that are not UTF-8 text.</translation>
    </message>
    <message>
        <source>Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で表せない文字「%1」(%2) があります。</source>
        <translation>It holds the character “%1” (%2), which Shift_JIS (code page 932) cannot represent.</translation>
    </message>
    <message>
        <source>ﾀﾜｰﾃﾞｰﾀが %1 件を超えてしまいます。</source>
        <translation>The tower data would pass %1 records.</translation>
    </message>
    <message>
        <source>読み取りの権限がありません。</source>
        <translation>You have no permission to read it.</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙがありません。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>gzip で圧縮されていますが、中身は FlightGear の apt.dat でもﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙでもありません。</source>
        <translation>It is gzip data, but neither a FlightGear apt.dat nor a tower data import file.</translation>
    </message>
    <message>
        <source>ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙではありません (先頭行が「%1」ではありません)。</source>
        <translation>This is not a tower data import file (its first line is not "%1").</translation>
    </message>
    <message>
        <source>%1 行目で %2 ﾊﾞｲﾄを超えています。ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙとしては大きすぎます。</source>
        <translation>Line %1 takes the file past %2 bytes: too large for a tower data import file.</translation>
    </message>
</context>
<context>
    <name>tessarin::TwrXml</name>
    <message>
        <source>%1 行目: 最上位の要素が PropertyList ではありません。</source>
        <translation>Line %1: the top element is not PropertyList.</translation>
    </message>
    <message>
        <source>%1 行目: %2 の値「%3」が有限の数ではありません。</source>
        <translation>Line %1: the value "%3" of %2 is not a finite number.</translation>
    </message>
    <message>
        <source>%1 行目: %2 の値「%3」が %4 から %5 の範囲の外です。</source>
        <translation>Line %1: the value "%3" of %2 lies outside %4 to %5.</translation>
    </message>
    <message>
        <source>%1 行目: XML として読めません (%2)。</source>
        <translation>Line %1: this cannot be read as XML (%2).</translation>
    </message>
    <message>
        <source>最初の tower の最初の twr に %1 がありません。</source>
        <translation>The first twr of the first tower has no %1.</translation>
    </message>
    <message>
        <source>twr.xml が %1 ﾊﾞｲﾄを超えています。</source>
        <translation>The twr.xml is larger than %1 bytes.</translation>
    </message>
</context>
<context>
    <name>tessarin::WorkFolder</name>
    <message>
        <source>「%1」を作れません (%2)。</source>
        <translation>"%1" cannot be created (%2).</translation>
    </message>
    <message>
        <source>ﾌｫﾙﾀﾞ「%1」に入れません (%2)。</source>
        <translation>The folder "%1" cannot be entered (%2).</translation>
    </message>
    <message>
        <source>「%1」はﾌｫﾙﾀﾞではありません。</source>
        <translation>"%1" is not a folder.</translation>
    </message>
    <message>
        <source>既定の設定ﾌｧｲﾙ %1 が「%2」にありません。</source>
        <translation>The default settings file %1 is not in "%2".</translation>
    </message>
    <message>
        <source>「%1」の中を読めません (%2)。</source>
        <translation>The folder "%1" cannot be listed (%2).</translation>
    </message>
</context>
<context>
    <name>tessarin::demosim::DemoWindow</name>
    <message>
        <source>離陸待機</source>
        <translation>Lined up</translation>
    </message>
    <message>
        <source>離陸滑走</source>
        <translation>Take-off roll</translation>
    </message>
    <message>
        <source>初期上昇</source>
        <translation>Initial climb</translation>
    </message>
    <message>
        <source>上昇</source>
        <translation>Climb</translation>
    </message>
    <message>
        <source>直線飛行</source>
        <translation>Straight and level</translation>
    </message>
    <message>
        <source>旋回</source>
        <translation>Turn</translation>
    </message>
    <message>
        <source>降下</source>
        <translation>Descent</translation>
    </message>
    <message>
        <source>ベースレグ</source>
        <translation>Base leg</translation>
    </message>
    <message>
        <source>最終進入</source>
        <translation>Final approach</translation>
    </message>
    <message>
        <source>接地</source>
        <translation>Touchdown</translation>
    </message>
    <message>
        <source>着陸滑走</source>
        <translation>Landing roll</translation>
    </message>
    <message>
        <source>地上走行</source>
        <translation>Taxi</translation>
    </message>
    <message>
        <source>方向転換</source>
        <translation>Turning around</translation>
    </message>
    <message>
        <source>一時停止</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>タワー視点を空港に戻す</source>
        <translation>Tower eye back to the airport</translation>
    </message>
    <message>
        <source>Tessarin デモシミュレーター — 127.0.0.1:%1</source>
        <translation>Tessarin demo simulator — 127.0.0.1:%1</translation>
    </message>
    <message>
        <source>デモシミュレーター</source>
        <translation>Demo simulator</translation>
    </message>
    <message>
        <source>飛行状態</source>
        <translation>Flight status</translation>
    </message>
    <message>
        <source>/sim/tower/auto-position を true にします</source>
        <translation>Sets /sim/tower/auto-position to true</translation>
    </message>
    <message>
        <source>移動地図</source>
        <translation>Moving map</translation>
    </message>
    <message>
        <source>タワー視点からの眺め</source>
        <translation>View from the tower eye</translation>
    </message>
    <message>
        <source>一時停止中</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>  接続 %1</source>
        <translation>  clients %1</translation>
    </message>
    <message>
        <source> (空港)</source>
        <translation> (airport)</translation>
    </message>
    <message>
        <source>%1  高度 %2 ft  対地速度 %3 kt  機首方位 %4°
タワー視点 %5 ft%6  |  ビュー番号 %7  |  127.0.0.1:%8%9</source>
        <translation>%1  altitude %2 ft  ground speed %3 kt  heading %4°
tower eye %5 ft%6  |  view %7  |  127.0.0.1:%8%9</translation>
    </message>
</context>
<context>
    <name>tessarin::demosim::MapWidget</name>
    <message>
        <source>移動地図</source>
        <translation>Moving map</translation>
    </message>
    <message>
        <source>タワー視点</source>
        <translation>Tower eye</translation>
    </message>
    <message>
        <source>N ↑</source>
        <translation>N ↑</translation>
    </message>
</context>
<context>
    <name>tessarin::demosim::TowerViewWidget</name>
    <message>
        <source>タワー視点からの眺め</source>
        <translation>View from the tower eye</translation>
    </message>
    <message>
        <source>位置が不正なため表示できません</source>
        <translation>No valid position to show</translation>
    </message>
    <message>
        <source>タワー視点  距離 %1 km  方位 %2°  仰角 %3°</source>
        <translation>Tower eye  distance %1 km  bearing %2°  elevation %3°</translation>
    </message>
</context>
<context>
    <name>tessarin::frmAbout</name>
    <message>
        <source>%1のﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About %1</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>separator</source>
        <translation>separator</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝ ﾀｲﾄﾙ</source>
        <translation>Application title</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>ｱﾌﾟﾘｹｰｼｮﾝの説明</source>
        <translation>Application description</translation>
    </message>
    <message>
        <source>e-mail:</source>
        <translation>e-mail:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Tower view camera changer <byte value="xd"/>for FlightGear on Linux<byte value="xd"/><byte value="xd"/>(C) 2026 Tessarin developers &amp;&amp; friends</source>
        <translation>Tower view camera changer <byte value="xd"/>for FlightGear on Linux<byte value="xd"/><byte value="xd"/>(C) 2026 Tessarin developers &amp;&amp; friends</translation>
    </message>
</context>
<context>
    <name>tessarin::frmConfig</name>
    <message>
        <source>40feet</source>
        <translation>40feet</translation>
    </message>
    <message>
        <source>60feet</source>
        <translation>60feet</translation>
    </message>
    <message>
        <source>100feet（小型機）</source>
        <translation>100feet (small)</translation>
    </message>
    <message>
        <source>150feet </source>
        <translation>150feet </translation>
    </message>
    <message>
        <source>200feet (中型機）</source>
        <translation>200feet (medium)</translation>
    </message>
    <message>
        <source>250feet</source>
        <translation>250feet</translation>
    </message>
    <message>
        <source>300feet（大型機）</source>
        <translation>300feet (large)</translation>
    </message>
    <message>
        <source>400feet </source>
        <translation>400feet </translation>
    </message>
    <message>
        <source>500feet </source>
        <translation>500feet </translation>
    </message>
    <message>
        <source>使用しない</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>ときどき</source>
        <translation>Sometimes</translation>
    </message>
    <message>
        <source>50％の確率で</source>
        <translation>Half of the time</translation>
    </message>
    <message>
        <source>頻繁に</source>
        <translation>Often</translation>
    </message>
    <message>
        <source>すべて長距離ビューとする</source>
        <translation>Every view</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀが不正です。</source>
        <translation>The data is not valid.</translation>
    </message>
    <message>
        <source>入力ﾃﾞｰﾀが不正です。</source>
        <translation>The input data is not valid.</translation>
    </message>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>操作後ＦＳをｱｸﾃｨﾌﾞにする</source>
        <translation>Raise FS after use</translation>
    </message>
    <message>
        <source>自動ｽﾞｰﾑ</source>
        <translation>Auto zoom</translation>
    </message>
    <message>
        <source>Orvane</source>
        <translation>Orvane</translation>
    </message>
    <message>
        <source>カメラ切替え間隔</source>
        <translation>Camera interval</translation>
    </message>
    <message>
        <source>秒  （5～60秒）</source>
        <translation>s  (5 to 60 s)</translation>
    </message>
    <message>
        <source>機体～カメラの距離</source>
        <translation>Camera distance</translation>
    </message>
    <message>
        <source>ﾀﾜｰ優先距離</source>
        <translation>Tower range</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>NM</translation>
    </message>
    <message>
        <source>ﾀﾜｰ優先高度</source>
        <translation>Tower alt.</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Feet</translation>
    </message>
    <message>
        <source>長距離ビュー</source>
        <translation>Long-distance view</translation>
    </message>
    <message>
        <source>長距離ビューの頻度</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>切替え間隔</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>秒 （5～60秒）</source>
        <translation>s (5 to 60 s)</translation>
    </message>
    <message>
        <source>間隔を1秒長くする</source>
        <translation>Interval 1 s longer</translation>
    </message>
    <message>
        <source>間隔を1秒短くする</source>
        <translation>Interval 1 s shorter</translation>
    </message>
    <message>
        <source>長距離ビューの間隔を1秒長くする</source>
        <translation>Long-distance view interval 1 s longer</translation>
    </message>
    <message>
        <source>長距離ビューの間隔を1秒短くする</source>
        <translation>Long-distance view interval 1 s shorter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ﾃﾞﾌｫﾙﾄ</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>カメラ切替え間隔（秒）</source>
        <translation>Camera interval (s)</translation>
    </message>
    <message>
        <source>ﾀﾜｰ優先距離（NM）</source>
        <translation>Tower range (NM)</translation>
    </message>
    <message>
        <source>ﾀﾜｰ優先高度（Feet）</source>
        <translation>Tower altitude (feet)</translation>
    </message>
    <message>
        <source>長距離ビューの切替え間隔（秒）</source>
        <translation>Long-distance view interval (s)</translation>
    </message>
    <message>
        <source>接続･ｽﾞｰﾑ</source>
        <translation>Link, zoom</translation>
    </message>
</context>
<context>
    <name>tessarin::frmMain</name>
    <message>
        <source>区切り線</source>
        <translation>Separator</translation>
    </message>
    <message>
        <source>一覧の表示切替</source>
        <translation>Show or hide the list</translation>
    </message>
    <message>
        <source>ﾀﾜｰ一覧</source>
        <translation>Tower list</translation>
    </message>
    <message>
        <source>ﾃﾞﾊﾞｯｸﾞ記録</source>
        <translation>Debug log</translation>
    </message>
    <message>
        <source>ﾌｫｰｶｽ保持</source>
        <translation>Focus holder</translation>
    </message>
    <message>
        <source>ﾒﾆｭｰ</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Running - Orvane -</source>
        <translation>Running - Orvane -</translation>
    </message>
    <message>
        <source>FSが起動していません。</source>
        <translation>The simulator is not running.</translation>
    </message>
    <message>
        <source>FSが起動していません。<byte value="xd"/><byte value="xd"/>ﾃﾞｰﾀの追加/変更は’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’を選択して下さい。</source>
        <translation>The simulator is not running.<byte value="xd"/><byte value="xd"/>To add or change data, choose ’Tools’ → ’Data manager’.</translation>
    </message>
    <message>
        <source>ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ</source>
        <translation>Import tower data</translation>
    </message>
    <message>
        <source>ﾀﾜｰ位置をｲﾝﾎﾟｰﾄします。<byte value="xd"/>よろしいですか？</source>
        <translation>The tower positions will be imported.<byte value="xd"/>Do you want to continue?</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。</source>
        <translation>The data import is complete.</translation>
    </message>
    <message>
        <source>ｲﾝﾎﾟｰﾄに失敗しました。<byte value="xd"/>ﾃﾞｰﾀﾌｧｲﾙを確認して下さい。</source>
        <translation>The import failed.<byte value="xd"/>Please check the data file.</translation>
    </message>
    <message>
        <source>現在地をﾀﾜｰへ</source>
        <translation>Tower view to the aircraft</translation>
    </message>
    <message>
        <source>現在地を登録</source>
        <translation>Register the current position</translation>
    </message>
    <message>
        <source>Orvane ON/OFF</source>
        <translation>Orvane ON/OFF</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>お気に入り</source>
        <translation>Favorites</translation>
    </message>
    <message>
        <source>空港名</source>
        <translation>Airports</translation>
    </message>
    <message>
        <source>空港 ＩＤ</source>
        <translation>Airport ID</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>いや～んえっち</source>
        <translation>No peeking!</translation>
    </message>
    <message>
        <source>Debug Mode:</source>
        <translation>Debug Mode:</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ(&amp;i)...</source>
        <translation>&amp;Import tower data...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ﾂｰﾙ(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ管理(&amp;D)...</source>
        <translation>&amp;Data manager...</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ(&amp;O)...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。<byte value="xd"/>追加したﾀﾜｰ位置: %1 件<byte value="xd"/>登録済みのﾀﾜｰ位置: %2 件</source>
        <translation>The data import is complete.<byte value="xd"/>Tower positions added: %1<byte value="xd"/>Tower positions already there: %2</translation>
    </message>
    <message>
        <source>1行が 32765 文字を超えるため登録しなかったﾀﾜｰ位置: %1 件</source>
        <translation>Tower positions not added because their line would be longer than 32765 characters: %1</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀﾌｧｲﾙとして読めない欄があるため登録しなかったﾀﾜｰ位置: %1 件</source>
        <translation>Tower positions not added because a field could not be read back from the data file: %1</translation>
    </message>
    <message>
        <source>数値が不正なため読み飛ばした行: %1 件</source>
        <translation>Rows skipped because a number was not valid: %1</translation>
    </message>
    <message>
        <source>ﾀﾜｰﾃﾞｰﾀは %1 件までです。<byte value="xd"/>ｲﾝﾎﾟｰﾄすると %2 件になるため、何も追加しませんでした。</source>
        <translation>The tower data holds at most %1 entries.<byte value="xd"/>The import would make %2, so nothing was added.</translation>
    </message>
    <message>
        <source>FlightGear の空港ﾃﾞｰﾀを読み込んでいます。<byte value="xd"/>読み込んだﾀﾜｰ位置: %1 件</source>
        <translation>Reading FlightGear’s airport data.<byte value="xd"/>Tower positions read: %1</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>使い方: tessarin --import ｲﾝﾎﾟｰﾄするﾌｧｲﾙ</source>
        <translation>Usage: tessarin --import FILE</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ: %1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>Iniﾌｧｲﾙが壊れているか、もしくは存在しません。</source>
        <translation>The ini file is broken or missing.</translation>
    </message>
</context>
<context>
    <name>tessarin::frmManager</name>
    <message>
        <source>%1の文字 ’%2’ はﾃﾞｰﾀﾌｧｲﾙの区切りに使われるため使用できません。</source>
        <translation>%1: the character ’%2’ cannot be used, as it separates the fields of the data file.</translation>
    </message>
    <message>
        <source>%1の文字 ’%2’ はﾃﾞｰﾀﾌｧｲﾙに保存できません。</source>
        <translation>%1: the character ’%2’ cannot be stored in the data file.</translation>
    </message>
    <message>
        <source>%1のﾃﾞｰﾀを書換えます。<byte value="xd"/>よろしいですか？</source>
        <translation>The data of %1 will be overwritten.<byte value="xd"/>Do you want to continue?</translation>
    </message>
    <message>
        <source>%1のﾃﾞｰﾀを削除します。<byte value="xd"/><byte value="xd"/>よろしいですか？</source>
        <translation>The data of %1 will be deleted.<byte value="xd"/><byte value="xd"/>Do you want to continue?</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ管理</source>
        <translation>Data manager</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ管理 - 現在の位置を追加 -</source>
        <translation>Data manager - add current position -</translation>
    </message>
    <message>
        <source>空港ＩＤ、空港名、場所をｺﾋﾟｰします。<byte value="xd"/>よろしいですか？</source>
        <translation>The airport ID, name and place will be copied.<byte value="xd"/>Do you want to continue?</translation>
    </message>
    <message>
        <source>入力欄ｺﾋﾟｰの確認</source>
        <translation>Confirm copy</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ変更の確認</source>
        <translation>Confirm change</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ削除の確認</source>
        <translation>Confirm delete</translation>
    </message>
    <message>
        <source>登録完了しました。</source>
        <translation>The entry has been saved.</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀを更新しました。</source>
        <translation>The data has been updated.</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀが不正です。<byte value="xd"/>空港名、緯度、経度、高度は必ず入力して下さい。</source>
        <translation>The data is not valid.<byte value="xd"/>Name, latitude, longitude and altitude are required.</translation>
    </message>
    <message>
        <source>緯度ﾃﾞｰﾀが不正です。<byte value="xd"/>緯度、経度入力は ’XXX:XX:XXXX’の形式で入力して下さい。<byte value="xd"/>    例） 経度 140:59:1234  緯度 38:29:9999 </source>
        <translation>The latitude is not valid.<byte value="xd"/>Enter latitude and longitude in the form ’XXX:XX:XXXX’.<byte value="xd"/>    Example: longitude 140:59:1234  latitude 38:29:9999 </translation>
    </message>
    <message>
        <source>経度ﾃﾞｰﾀが不正です。<byte value="xd"/>緯度、経度入力は ’XXX:XX:XXXX’の形式で入力して下さい。<byte value="xd"/>    例） 経度 140:59:1234  緯度38:29:9999 </source>
        <translation>The longitude is not valid.<byte value="xd"/>Enter latitude and longitude in the form ’XXX:XX:XXXX’.<byte value="xd"/>    Example: longitude 140:59:1234  latitude 38:29:9999 </translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀﾌｧｲﾙを最後まで読み込めませんでした。<byte value="xd"/>ﾃﾞｰﾀﾌｧｲﾙを修正してから、追加・変更・削除を行って下さい。</source>
        <translation>The data file could not be read to its end.<byte value="xd"/>Correct the data file before adding, changing or deleting entries.</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀが一杯です。<byte value="xd"/>これ以上ﾃﾞｰﾀを追加することはできません。</source>
        <translation>The data is full.<byte value="xd"/>No more entries can be added.</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀﾌｧｲﾙに書き込めませんでした。</source>
        <translation>The data file could not be written.</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀは変更されていません。</source>
        <translation>The data has not been changed.</translation>
    </message>
    <message>
        <source>ＩＤ</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>空港名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>場所</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>緯度</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>経度</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>新規追加</source>
        <translation>Add new</translation>
    </message>
    <message>
        <source>登録</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ一覧</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>空港</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>お気に入り</source>
        <translation>Favorite</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
</context>
</TS>
