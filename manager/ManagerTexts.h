#pragma once

// The data manager's own captions and messages. Lines of a message are
// joined by a single CR.
namespace tessarin::manager_text {

inline constexpr const char* kTitle = "Tessarin";
inline constexpr const char* kCaption = "ﾃﾞｰﾀ管理";
inline constexpr const char* kCaptionAddPosition = "ﾃﾞｰﾀ管理 - 現在の位置を追加 -";

inline constexpr const char* kCopyQuestion =
    "空港ＩＤ、空港名、場所をｺﾋﾟｰします。\rよろしいですか？";
inline constexpr const char* kCopyTitle = "入力欄ｺﾋﾟｰの確認";
inline constexpr const char* kChangeTitle = "ﾃﾞｰﾀ変更の確認";
inline constexpr const char* kDeleteTitle = "ﾃﾞｰﾀ削除の確認";

inline constexpr const char* kStored = "登録完了しました。";
inline constexpr const char* kUpdated = "ﾃﾞｰﾀを更新しました。";
inline constexpr const char* kMissingData =
    "ﾃﾞｰﾀが不正です。\r空港名、緯度、経度、高度は必ず入力して下さい。";

inline constexpr const char* kBadLatitude =
    "緯度ﾃﾞｰﾀが不正です。\r"
    "緯度、経度入力は ’XXX:XX:XXXX’の形式で入力して下さい。\r"
    "    例） 経度 140:59:1234  緯度 38:29:9999 ";
inline constexpr const char* kBadLongitude =
    "経度ﾃﾞｰﾀが不正です。\r"
    "緯度、経度入力は ’XXX:XX:XXXX’の形式で入力して下さい。\r"
    "    例） 経度 140:59:1234  緯度38:29:9999 ";

// Refusals that keep the data file sound.
inline constexpr const char* kLoadIncomplete =
    "ﾃﾞｰﾀﾌｧｲﾙを最後まで読み込めませんでした。\r"
    "ﾃﾞｰﾀﾌｧｲﾙを修正してから、追加・変更・削除を行って下さい。";
inline constexpr const char* kTableFull =
    "ﾃﾞｰﾀが一杯です。\rこれ以上ﾃﾞｰﾀを追加することはできません。";
inline constexpr const char* kSaveFailed = "ﾃﾞｰﾀﾌｧｲﾙに書き込めませんでした。";
inline constexpr const char* kSaveFailedKept = "ﾃﾞｰﾀは変更されていません。";

// Field names as the dialog labels them.
inline constexpr const char* kFieldId = "ＩＤ";
inline constexpr const char* kFieldName = "空港名";
inline constexpr const char* kFieldPlace = "場所";
inline constexpr const char* kFieldLat = "緯度";
inline constexpr const char* kFieldLon = "経度";
inline constexpr const char* kFieldAlt = "高度";

} // namespace tessarin::manager_text
