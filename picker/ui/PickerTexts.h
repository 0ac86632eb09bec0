#pragma once

#include "i18n/UiText.h"

// The picker's captions and messages, as the user sees them.
namespace tessarin::picker_texts {

inline constexpr UiText kFramePath = TrText("tessarin::FrmPathDlg", "選択したﾊﾟｽ");
inline constexpr UiText kFrameFile = TrText("tessarin::FrmPathDlg", "選択したﾌｧｲﾙ");
inline constexpr const char* kFrameDesign = "Frame1";
inline constexpr UiText kDir = TrText("tessarin::FrmPathDlg", "ﾃﾞｨﾚｸﾄﾘ");
inline constexpr UiText kDrive = TrText("tessarin::FrmPathDlg", "ﾄﾞﾗｲﾌﾞ");
inline constexpr UiText kFile = TrText("tessarin::FrmPathDlg", "ﾌｧｲﾙ");
inline constexpr UiText kOk = TrText("tessarin::FrmPathDlg", "OK");
inline constexpr UiText kCancel = TrText("tessarin::FrmPathDlg", "ｷｬﾝｾﾙ");
inline constexpr UiText kSelection = TrText("tessarin::FrmPathDlg", "選択");

inline constexpr UiText kDeviceNotReady =
    TrText("tessarin::FrmPathDlg", "ﾃﾞﾊﾞｲｽの準備ができていません。");
inline constexpr UiText kNoFileChosen = TrText("tessarin::FrmPathDlg", "ﾌｧｲﾙを指定してください。");
inline constexpr const char* kOkFailed = "FrmPathDlg:CmdOK";
inline constexpr const char* kAppTitle = "Tessarin";

} // namespace tessarin::picker_texts
