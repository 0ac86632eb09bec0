#pragma once

#include "i18n/UiText.h"

// Captions and messages of the main window, as the user sees them.
namespace tessarin::texts {

inline constexpr const char* kAppTitle = "Tessarin";
inline constexpr UiText kOrvaneCaption = TrText("tessarin::frmMain", "Running - Orvane -");

// The first line of the settings file's message; SettingsMessage adds where
// and what, and the remedy (reinstalling never replaces the user's copy).
inline constexpr UiText kIniBroken =
    TrText("tessarin::frmMain", "Iniﾌｧｲﾙが壊れているか、もしくは存在しません。");
inline constexpr UiText kSimAbsent = TrText("tessarin::frmMain", "FSが起動していません。");
inline constexpr UiText kSimAbsentForAdd =
    TrText("tessarin::frmMain",
           "FSが起動していません。\r\rﾃﾞｰﾀの追加/変更は’ﾂｰﾙ’→’ﾃﾞｰﾀ管理’を選択して下さい。");

// Import.
inline constexpr UiText kImportTitle = TrText("tessarin::frmMain", "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ");
inline constexpr UiText kImportQuestion =
    TrText("tessarin::frmMain", "ﾀﾜｰ位置をｲﾝﾎﾟｰﾄします。\rよろしいですか？");
inline constexpr UiText kImportDone = TrText("tessarin::frmMain", "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。");
inline constexpr UiText kImportFailed =
    TrText("tessarin::frmMain", "ｲﾝﾎﾟｰﾄに失敗しました。\rﾃﾞｰﾀﾌｧｲﾙを確認して下さい。");
// Import of FlightGear's airport data; %1, %2 stand for numbers.
inline constexpr UiText kImportCounts =
    TrText("tessarin::frmMain",
           "ﾃﾞｰﾀのｲﾝﾎﾟｰﾄが完了しました。\r追加したﾀﾜｰ位置: %1 件\r登録済みのﾀﾜｰ位置: %2 件");
// Records an import left out, and rows of FlightGear's data it refused; %1 a number.
inline constexpr UiText kImportTooLong =
    TrText("tessarin::frmMain", "1行が 32765 文字を超えるため登録しなかったﾀﾜｰ位置: %1 件");
inline constexpr UiText kImportUnreadable =
    TrText("tessarin::frmMain", "ﾃﾞｰﾀﾌｧｲﾙとして読めない欄があるため登録しなかったﾀﾜｰ位置: %1 件");
inline constexpr UiText kImportMalformed =
    TrText("tessarin::frmMain", "数値が不正なため読み飛ばした行: %1 件");
inline constexpr UiText kImportTooMany =
    TrText("tessarin::frmMain",
           "ﾀﾜｰﾃﾞｰﾀは %1 件までです。\rｲﾝﾎﾟｰﾄすると %2 件になるため、何も追加しませんでした。");
inline constexpr UiText kImportProgress = TrText(
    "tessarin::frmMain", "FlightGear の空港ﾃﾞｰﾀを読み込んでいます。\r読み込んだﾀﾜｰ位置: %1 件");
inline constexpr UiText kImportCancel = TrText("tessarin::frmMain", "ｷｬﾝｾﾙ");
inline constexpr UiText kImportUsage =
    TrText("tessarin::frmMain", "使い方: tessarin --import ｲﾝﾎﾟｰﾄするﾌｧｲﾙ");

// Starting FlightGear from the File menu; %1 the time since the start (m:ss),
// %2 what FlightGear reports.
inline constexpr UiText kMenuStartFlightGear = TrText("tessarin::frmMain", "FlightGearの起動(&G)…");
inline constexpr UiText kStartStarting = TrText("tessarin::frmMain", "FlightGear 起動中 %1");
inline constexpr UiText kStartLoading = TrText("tessarin::frmMain", "FlightGear %1 ｼｰﾝ読込中");
// While it loads, FlightGear's own words (English) say what it does.
inline constexpr UiText kStartReports = TrText("tessarin::frmMain", "FlightGear %1: %2");
inline constexpr UiText kStartReady = TrText("tessarin::frmMain", "FlightGear 準備完了 %1");
inline constexpr UiText kStartEnded =
    TrText("tessarin::frmMain", "FlightGear は準備が整う前に終了しました。\r%1");
inline constexpr UiText kStartRefused =
    TrText("tessarin::frmMain", "FlightGear を起動できませんでした。\r%1");
inline constexpr UiText kStartCannotRun = TrText("tessarin::frmMain", "%1 を実行できません (%2)。");

// Toolbar tooltips.
inline constexpr UiText kTipPlaneFs = TrText("tessarin::frmMain", "現在地をﾀﾜｰへ");
inline constexpr UiText kTipAddData = TrText("tessarin::frmMain", "現在地を登録");
inline constexpr UiText kTipOrvane = TrText("tessarin::frmMain", "Orvane ON/OFF");
inline constexpr UiText kTipOptions = TrText("tessarin::frmMain", "ｵﾌﾟｼｮﾝ");

// Category buttons, in index order.
inline constexpr UiText kCategories[4] = {
    TrText("tessarin::frmMain", "お気に入り"), TrText("tessarin::frmMain", "空港名"),
    TrText("tessarin::frmMain", "空港 ＩＤ"), TrText("tessarin::frmMain", "その他")};

inline constexpr UiText kLabel1 = TrText("tessarin::frmMain", "いや～んえっち");
inline constexpr UiText kLabel2 = TrText("tessarin::frmMain", "Debug Mode:");

// Menus.
inline constexpr UiText kMenuFile = TrText("tessarin::frmMain", "ﾌｧｲﾙ(&F)");
inline constexpr UiText kMenuImport = TrText("tessarin::frmMain", "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄ(&i)...");
inline constexpr UiText kMenuExit = TrText("tessarin::frmMain", "終了(&X)");
inline constexpr UiText kMenuTools = TrText("tessarin::frmMain", "ﾂｰﾙ(&T)");
inline constexpr UiText kMenuManager = TrText("tessarin::frmMain", "ﾃﾞｰﾀ管理(&D)...");
inline constexpr UiText kMenuConfig = TrText("tessarin::frmMain", "ｵﾌﾟｼｮﾝ(&O)...");
inline constexpr UiText kMenuHelp = TrText("tessarin::frmMain", "ﾍﾙﾌﾟ(&H)");
inline constexpr UiText kMenuVersion = TrText("tessarin::frmMain", "ﾊﾞｰｼﾞｮﾝ情報(&A)");

} // namespace tessarin::texts
