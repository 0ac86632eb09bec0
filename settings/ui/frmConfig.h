#pragma once

#include "settings/AppSettings.h"
#include "settings/ConfigRules.h"
#include "settings/LinkRules.h"
#include "uikit/UiHost.h"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessarin {

class DigitBox;
class LinkZoomPage;

// "オプション": the Orvane timing and distances and the raise-after-operation
// flag, and on a second page ("接続･ｽﾞｰﾑ", reached by a button below
// "ﾃﾞﾌｫﾙﾄ") the simulator link and the zoom. Works on the shared record; OK
// stores the values of both pages at once and writes the settings file,
// Cancel leaves both alone. It closes only through these two buttons: no
// close box, and Enter and Esc do nothing.
class frmConfig : public QDialog {
    Q_OBJECT
public:
    // linkDefaults: what the link uses for a key the file lacks;
    // aircraftFeet: the simulator's aircraft's length, when it tells one.
    frmConfig(AppSettings& settings, UiHost& ui, QWidget* parent = nullptr,
              std::string settingsPath = kSettingsFileName, config::LinkDefaults linkDefaults = {},
              std::optional<double> aircraftFeet = std::nullopt);

    // Event handlers, named after their controls; the controls' signals call
    // them.
    void Form_Load();
    void Form_Activate();
    void TxtInterval_GotFocus();
    void TxtLongInt_GotFocus();
    void TxtMinDist_GotFocus();
    void TxtMinAlt_GotFocus();
    bool TxtInterval_KeyPress(char32_t key) const;
    bool TxtLongInt_KeyPress(char32_t key) const;
    bool TxtMinDist_KeyPress(char32_t key) const;
    bool TxtMinAlt_KeyPress(char32_t key) const;
    void TxtInterval_LostFocus();
    void TxtLongInt_LostFocus();
    void TxtMinDist_LostFocus();
    void TxtMinAlt_LostFocus();
    void cmdIntUp_Click();
    void cmdIntDown_Click();
    void cmdLIntUp_Click();
    void cmdLIntDown_Click();
    void cmdDefault_Click();
    void cmdPage_Click();
    void cmdOK_Click();
    void CmdCancel_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    bool InputsAreValid() const;
    config::ConfigForm ReadForm() const;
    void ShowForm(const config::ConfigForm& form);
    void SelectAll(DigitBox* box);
    void CheckOnFocusLoss(DigitBox* box, config::FocusLoss (*rule)(const std::string&));
    void Step(DigitBox* box, std::string (*rule)(const std::string&));
    void ShowPage(bool linkPage);

    AppSettings& settings_;
    UiHost& ui_;
    std::string settingsPath_;
    config::LinkDefaults linkDefaults_;
    std::optional<double> aircraftFeet_;
    // The second page as it was filled, so that only what the user changed is stored.
    config::LinkForm linkShown_;

    QCheckBox* ChkFSActive = nullptr;
    QCheckBox* ChkAutoZoom = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLabel* Label1 = nullptr;
    DigitBox* TxtInterval = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CmbAngle = nullptr;
    QLabel* Label3 = nullptr;
    DigitBox* TxtMinDist = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label4 = nullptr;
    DigitBox* TxtMinAlt = nullptr;
    QLabel* Label7 = nullptr;
    QToolButton* cmdIntUp = nullptr;
    QToolButton* cmdIntDown = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* CmbLongView = nullptr;
    QLabel* Label9 = nullptr;
    DigitBox* TxtLongInt = nullptr;
    QLabel* Label10 = nullptr;
    QToolButton* cmdLIntUp = nullptr;
    QToolButton* cmdLIntDown = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* cmdDefault = nullptr;
    QPushButton* cmdPage = nullptr;
    LinkZoomPage* PageLinkZoom = nullptr;
};

} // namespace tessarin
