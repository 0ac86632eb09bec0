#pragma once

#include "i18n/UiText.h"

// The data manager's own captions and messages. Lines of a message are
// joined by a single CR.
namespace tessarin::manager_text {

inline constexpr const char* kTitle = "Tessarin";
inline constexpr UiText kCaption = TrText("tessarin::frmManager", "ﾃﾞｰﾀ管理");
inline constexpr UiText kCaptionAddPosition =
    TrText("tessarin::frmManager", "ﾃﾞｰﾀ管理 - 現在の位置を追加 -");

inline constexpr UiText kCopyQuestion =
    TrText("tessarin::frmManager", "空港ＩＤ、空港名、場所をｺﾋﾟｰします。\rよろしいですか？");
inline constexpr UiText kCopyTitle = TrText("tessarin::frmManager", "入力欄ｺﾋﾟｰの確認");
inline constexpr UiText kChangeTitle = TrText("tessarin::frmManager", "ﾃﾞｰﾀ変更の確認");
inline constexpr UiText kDeleteTitle = TrText("tessarin::frmManager", "ﾃﾞｰﾀ削除の確認");

inline constexpr UiText kStored = TrText("tessarin::frmManager", "登録完了しました。");
inline constexpr UiText kUpdated = TrText("tessarin::frmManager", "ﾃﾞｰﾀを更新しました。");
inline constexpr UiText kMissingData = TrText(
    "tessarin::frmManager", "ﾃﾞｰﾀが不正です。\r空港名、緯度、経度、高度は必ず入力して下さい。");

inline constexpr UiText kBadLatitude =
    TrText("tessarin::frmManager", "緯度ﾃﾞｰﾀが不正です。\r"
                                   "緯度、経度入力は ’XXX:XX:XXXX’の形式で入力して下さい。\r"
                                   "    例） 経度 140:59:1234  緯度 38:29:9999 ");
inline constexpr UiText kBadLongitude =
    TrText("tessarin::frmManager", "経度ﾃﾞｰﾀが不正です。\r"
                                   "緯度、経度入力は ’XXX:XX:XXXX’の形式で入力して下さい。\r"
                                   "    例） 経度 140:59:1234  緯度38:29:9999 ");

// Refusals that keep the data file sound.
inline constexpr UiText kLoadIncomplete =
    TrText("tessarin::frmManager", "ﾃﾞｰﾀﾌｧｲﾙを最後まで読み込めませんでした。\r"
                                   "ﾃﾞｰﾀﾌｧｲﾙを修正してから、追加・変更・削除を行って下さい。");
inline constexpr UiText kTableFull =
    TrText("tessarin::frmManager", "ﾃﾞｰﾀが一杯です。\rこれ以上ﾃﾞｰﾀを追加することはできません。");
inline constexpr UiText kSaveFailed =
    TrText("tessarin::frmManager", "ﾃﾞｰﾀﾌｧｲﾙに書き込めませんでした。");
inline constexpr UiText kSaveFailedKept =
    TrText("tessarin::frmManager", "ﾃﾞｰﾀは変更されていません。");

// Field names as the dialog labels them.
inline constexpr UiText kFieldId = TrText("tessarin::frmManager", "ＩＤ");
inline constexpr UiText kFieldName = TrText("tessarin::frmManager", "空港名");
inline constexpr UiText kFieldPlace = TrText("tessarin::frmManager", "場所");
inline constexpr UiText kFieldLat = TrText("tessarin::frmManager", "緯度");
inline constexpr UiText kFieldLon = TrText("tessarin::frmManager", "経度");
inline constexpr UiText kFieldAlt = TrText("tessarin::frmManager", "高度");

} // namespace tessarin::manager_text
