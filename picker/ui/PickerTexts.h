#pragma once

// The picker's captions and messages, as the user sees them.
namespace tessarin::picker_texts {

inline constexpr const char* kFramePath = "選択したﾊﾟｽ";
inline constexpr const char* kFrameFile = "選択したﾌｧｲﾙ";
inline constexpr const char* kFrameDesign = "Frame1";
inline constexpr const char* kDir = "ﾃﾞｨﾚｸﾄﾘ";
inline constexpr const char* kDrive = "ﾄﾞﾗｲﾌﾞ";
inline constexpr const char* kFile = "ﾌｧｲﾙ";
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCancel = "ｷｬﾝｾﾙ";
inline constexpr const char* kSelection = "選択";

inline constexpr const char* kDeviceNotReady = "ﾃﾞﾊﾞｲｽの準備ができていません。";
inline constexpr const char* kNoFileChosen = "ﾌｧｲﾙを指定してください。";
inline constexpr const char* kOkFailed = "FrmPathDlg:CmdOK";
inline constexpr const char* kAppTitle = "Tessarin";

} // namespace tessarin::picker_texts
