#pragma once

// Captions and messages of the main window, as the user sees them.
namespace tessarin::texts {

inline constexpr const char* kAppTitle = "Tessarin";
inline constexpr const char* kOrvaneCaption = "Running - Orvane -";

inline constexpr const char* kIniBroken =
    "Iniﾌｧｲﾙが壊れているか、もしくは存在しません。\rTessarinを再インストールしてみてください。";
inline constexpr const char* kSimAbsent = "FSが起動していません。";
inline constexpr const char* kSimAbsentForAdd =
    "FSが起動していません。\r\rﾃﾞｰﾀの追加/変更は’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’を選択して下さい。";

// Import.
inline constexpr const char* kImportTitle = "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ";
inline constexpr const char* kImportQuestion = "ﾀﾜｰ位置をｲﾝﾎﾟｰﾄします。\rよろしいですか？";
inline constexpr const char* kImportDone = "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。";
inline constexpr const char* kImportFailed = "ｲﾝﾎﾟｰﾄに失敗しました。\rﾃﾞｰﾀﾌｧｲﾙを確認して下さい。";
// Import of FlightGear's airport data; %1, %2 stand for numbers.
inline constexpr const char* kImportCounts =
    "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。\r追加したﾀﾜｰ位置: %1 件\r登録済みのﾀﾜｰ位置: %2 件";
inline constexpr const char* kImportUnplaceable =
    "緯度か経度が -1 度と 0 度の間にあるため登録できないﾀﾜｰ位置: %1 件";
inline constexpr const char* kImportTooMany =
    "ﾀﾜｰﾃﾞｰﾀは %1 件までです。\rｲﾝﾎﾟｰﾄすると %2 件になるため、何も追加しませんでした。";
inline constexpr const char* kImportProgress =
    "FlightGear の空港ﾃﾞｰﾀを読み込んでいます。\r読み込んだﾀﾜｰ位置: %1 件";
inline constexpr const char* kImportCancel = "ｷｬﾝｾﾙ";
inline constexpr const char* kImportUsage = "使い方: tessarin --import ｲﾝﾎﾟｰﾄするﾌｧｲﾙ";

// Toolbar tooltips.
inline constexpr const char* kTipPlaneFs = "現在地をﾀﾜｰへ";
inline constexpr const char* kTipAddData = "現在地を登録";
inline constexpr const char* kTipOrvane = "Orvane ON/OFF";
inline constexpr const char* kTipOptions = "ｵﾌﾟｼｮﾝ";

// Category buttons, in index order.
inline constexpr const char* kCategories[4] = {"お気に入り", "空港名", "空港 ＩＤ", "その他"};

inline constexpr const char* kLabel1 = "いや～んえっち";
inline constexpr const char* kLabel2 = "Debug Mode:";

// Menus.
inline constexpr const char* kMenuFile = "ﾌｧｲﾙ(&F)";
inline constexpr const char* kMenuImport = "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ(&i)...";
inline constexpr const char* kMenuExit = "終了(&X)";
inline constexpr const char* kMenuTools = "ﾂｰﾙ(&T)";
inline constexpr const char* kMenuManager = "ﾃﾞｰﾀ管理(&D)...";
inline constexpr const char* kMenuConfig = "ｵﾌﾟｼｮﾝ(&O)...";
inline constexpr const char* kMenuHelp = "ﾍﾙﾌﾟ(&H)";
inline constexpr const char* kMenuVersion = "ﾊﾞｰｼﾞｮﾝ情報(&A)";

} // namespace tessarin::texts
