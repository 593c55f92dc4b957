#pragma once

#include <QComboBox>

// The mounted volumes, shown by their root paths. Emits driveChanged when the chosen volume changes, by
// the user or by setDrive.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    // Which volumes the list offers: all of them, or those that can serve as the CD-ROM drive.
    enum class Offer { AllVolumes, RemovableVolumes };

    explicit DriveList(QWidget *parent = nullptr);
    DriveList(Offer offer, QWidget *parent);

    QString drive() const { return currentText(); }
    // false, and nothing changes, when `root` is not a mounted volume.
    bool setDrive(const QString &root);
    // Lists a volume that is not mounted now (a remembered CD-ROM), so that it can stay chosen.
    void addDrive(const QString &root);
    // Shows the volume that holds `path` without telling anyone (the folder was chosen another way).
    void showDriveOf(const QString &path);
    // Reads the volume table again, keeping the chosen volume.
    void refresh();

    void showPopup() override;

protected:
    // Enter stays in the list: the drive is already open.
    void keyPressEvent(QKeyEvent *event) override;

private:
    Offer offer_ = Offer::AllVolumes;

signals:
    void driveChanged(const QString &root);
};
