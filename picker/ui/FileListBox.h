#pragma once

#include <QListWidget>

#include <string>

namespace tessarin {

// The files of one folder that match a pattern ("*.dat", "*.*"), hidden and
// non-regular files left out. Enter on a selected file counts as a
// double-click.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // The folder shown, without a trailing "/" except at "/".
    const std::string& path() const { return path_; }
    // Shows the folder with nothing selected; false, and nothing changes, when
    // it cannot be listed.
    bool setPath(const std::string& folder);
    // Relists the folder with the new pattern.
    void setPattern(const std::string& pattern);
    const std::string& pattern() const { return pattern_; }
    // The selected file's name; empty when none is selected.
    std::string fileName() const;

Q_SIGNALS:
    void fileClicked();
    void fileDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool Relist(const std::string& folder);

    std::string path_;
    std::string pattern_ = "*.*";
};

} // namespace tessarin
