/*
 * Fills the folder list and sets up the two radio buttons so that the list can be used only while
 * `folder` is checked.
 */
#include "photodata/AlbumFolderChoice.h"

#include "catalogue/EngineErrorReport.h"
#include "photodata/PhotoFilling.h"
#include "store/AlbumAccess.h"
#include "store/CommonProcedures.h"

#include <QComboBox>
#include <QRadioButton>

void offerAlbumFolders(QRadioButton &folder, QComboBox &folders, QRadioButton &other)
{
    QStringList names;
    reportEngineErrors([&] { names = GeneralModule::albumFolders(); });
    folders.addItems(names);
    const int last
        = folders.findText(GeneralModule::FolderOf(GeneralModule::GetLastFileSelection()), Qt::MatchFixedString);
    // No match gives -1, which becomes the first folder.
    folders.setCurrentIndex(qMax(0, last));
    QObject::connect(&folder, &QRadioButton::toggled, &folders, &QWidget::setEnabled);
    (names.isEmpty() ? other : folder).setChecked(true);
    folder.setEnabled(!names.isEmpty());
    // Needed besides the connection: toggled is not sent when `folder` simply stays unchecked.
    folders.setEnabled(folder.isChecked());
}
