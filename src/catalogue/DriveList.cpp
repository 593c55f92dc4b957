/*
 * Keeps a combo box in step with the volume table, using the shown text itself as the chosen root.
 * Each popup first calls refresh, which rebuilds the items around that choice. Changes the list
 * makes for itself run with signals blocked, so driveChanged is left to the user's choice and to
 * setDrive.
 */
#include "catalogue/DriveList.h"

#include "platform/AccessibleNames.h"
#include "platform/Volumes.h"

#include <QDir>
#include <QKeyEvent>
#include <QSignalBlocker>

DriveList::DriveList(QWidget *parent)
    : DriveList(Offer::AllVolumes, parent)
{
}

DriveList::DriveList(Offer offer, QWidget *parent)
    : QComboBox(parent)
    , offer_(offer)
{
    AccessibleNames::nameCombo(*this, tr("Drive"));
    refresh();
    showDriveOf(QDir::currentPath());
    connect(this, &QComboBox::currentIndexChanged, this, [this] { emit driveChanged(drive()); });
}

bool DriveList::setDrive(const QString &root)
{
    const int index = findText(root, Qt::MatchExactly);
    if (index < 0) {
        return false;
    }
    setCurrentIndex(index);
    return true;
}

void DriveList::showDriveOf(const QString &path)
{
    const QSignalBlocker quiet(this);
    try {
        // When the path has no drive or its drive is not listed, the earlier choice stays.
        setDrive(GeneralModule::DriveOf(path));
    } catch (const PathError &) {
    }
}

void DriveList::addDrive(const QString &root)
{
    if (findText(root, Qt::MatchExactly) < 0) {
        const QSignalBlocker quiet(this);
        addItem(root);
    }
}

void DriveList::refresh()
{
    const QString chosen = drive();
    const QSignalBlocker quiet(this);
    clear();
    const Volumes &volumes = GeneralModule::volumes();
    addItems(offer_ == Offer::AllVolumes ? volumes.roots() : volumes.removableRoots());
    // A chosen volume that has gone from the table is put back at the end, so a refresh never
    // moves the choice to another drive.
    if (!chosen.isEmpty()) {
        addDrive(chosen);
        setCurrentIndex(findText(chosen, Qt::MatchExactly));
    }
}

void DriveList::showPopup()
{
    // A disc inserted since the window opened shows up.
    refresh();
    QComboBox::showPopup();
}

void DriveList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
