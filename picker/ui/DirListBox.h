#pragma once

#include <QListWidget>

#include <string>

namespace tessarin {

// A folder list in the classic style: the open folder's parents from "/" down,
// the open folder itself, then its subfolders, each indented one step deeper.
// Double-click or Enter opens the folder of an entry.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    // The open folder, without a trailing "/" except at "/"; empty before one
    // has been opened.
    const std::string& path() const { return path_; }
    // Opens the folder and relists; false, and nothing changes, when it cannot
    // be listed. pathChanged follows when the open folder is another one.
    bool setPath(const std::string& folder);
    // The folder an entry stands for.
    std::string folderAt(int row) const;

Q_SIGNALS:
    void pathChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OpenRow(int row);
    void Relist();

    std::string path_;
};

} // namespace tessarin
