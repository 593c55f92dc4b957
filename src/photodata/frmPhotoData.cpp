/*
 * Lets the user pair each kind of photo data with one characteristic, or with none. Each kind has
 * a combo box whose items carry the characteristic's number as data, so the mapping is read and
 * written by that number and not by row or text. The album's mapping is shown on opening, the
 * labels' proposal can replace it on screen, and only OK stores what the boxes then hold.
 */
#include "photodata/frmPhotoData.h"

#include "catalogue/PictureIndex.h"
#include "store/AlbumAccess.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

using namespace GeneralModule;

frmPhotoData::frmPhotoData(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPhotoData"));
    setWindowTitle(tr("Photo Data"));
    auto *intro = new QLabel(tr("A photograph knows when, where and with what camera it was taken. Choose the "
                                "characteristic each of these fills when pictures are loaded; a value chosen by "
                                "hand is never replaced."),
        this);
    intro->setObjectName(QStringLiteral("lblIntro"));
    intro->setWordWrap(true);
    intro->setMinimumWidth(440);
    // The order is that of the source numbers, which also index lblSource, cboTarget and the
    // mapping's target. A further source needs its caption here and its box in the tab order
    // below.
    const std::array<QString, photoSourceCount> captions { tr("&Year taken:"), tr("&Season (month and hemisphere):"),
        tr("&Town:"), tr("C&ountry:"), tr("&Keywords:"), tr("&People:"), tr("C&amera:") };

    auto *grid = new QGridLayout;
    for (int s = 0; s < photoSourceCount; ++s) {
        lblSource[s] = new QLabel(captions[s], this);
        lblSource[s]->setObjectName(QStringLiteral("lblSource_%1").arg(s));
        cboTarget[s] = new QComboBox(this);
        cboTarget[s]->setObjectName(QStringLiteral("cboTarget_%1").arg(s));
        // Screen readers get the caption without its mnemonic and colon: "&Year taken:" becomes
        // "Year taken".
        cboTarget[s]->setAccessibleName(QString(captions[s]).remove(u'&').remove(u':'));
        // Added first, so row 0 means no characteristic; showMapping falls back on it.
        cboTarget[s]->addItem(tr("(none)"), notMapped);
        for (int i = 0; i < characteristicCount; ++i) {
            // Characteristics come three to a group: number 7 belongs to group 2, with 6 and 8.
            const int group = i / 3;
            QString label = GetCarLabel(valueTableOf(i)).trimmed();
            if (label.isEmpty()) {
                label = tr("characteristic %1").arg(i);
            }
            const QString groupLabel = GetCaractLabel(group).trimmed();
            // Both texts go in with one arg call, so a "%2" typed in a label is not taken for a
            // placeholder.
            cboTarget[s]->addItem(groupLabel.isEmpty() ? label : tr("%1 (%2)").arg(label, groupLabel), i);
        }
        lblSource[s]->setBuddy(cboTarget[s]);
        grid->addWidget(lblSource[s], s, 0);
        grid->addWidget(cboTarget[s], s, 1);
    }
    cmdFromLabels = new QPushButton(tr("From the &Labels"), this);
    cmdFromLabels->setObjectName(QStringLiteral("cmdFromLabels"));
    cmdFromLabels->setToolTip(tr("Choose the characteristics whose labels name the data"));
    cmdFromLabels->setAutoDefault(false);
    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    // The roles only decide where the buttons stand; their clicks are connected directly below.
    buttons->addButton(cmdFromLabels, QDialogButtonBox::ResetRole);
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    connect(cmdFromLabels, &QPushButton::clicked, this, &frmPhotoData::cmdFromLabels_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPhotoData::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    QWidget *previous = cboTarget[0];
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // combo boxes and buttons.
    for (QWidget *next :
        { static_cast<QWidget *>(cboTarget[1]), static_cast<QWidget *>(cboTarget[2]),
            static_cast<QWidget *>(cboTarget[3]), static_cast<QWidget *>(cboTarget[4]),
            static_cast<QWidget *>(cboTarget[5]), static_cast<QWidget *>(cboTarget[6]),
            static_cast<QWidget *>(cmdFromLabels), static_cast<QWidget *>(cmdOK), static_cast<QWidget *>(cmdCancel) }) {
        setTabOrder(previous, next);
        previous = next;
    }
    // Comes last because it selects among items that must already be in the boxes.
    showMapping(PhotoMapping::ofAlbum());
}

void frmPhotoData::showMapping(const PhotoMapping &mapping)
{
    for (int s = 0; s < photoSourceCount; ++s) {
        // findData gives -1 for a number that no item carries; qMax turns that into row 0,
        // "(none)".
        cboTarget[s]->setCurrentIndex(qMax(0, cboTarget[s]->findData(mapping.target[std::size_t(s)])));
    }
}

void frmPhotoData::cmdFromLabels_Click()
{
    // Changes the boxes only, so Cancel still leaves the stored mapping as it was.
    showMapping(PhotoMapping::fromLabels());
}

void frmPhotoData::cmdOK_Click()
{
    PhotoMapping mapping;
    for (int s = 0; s < photoSourceCount; ++s) {
        // "(none)" carries notMapped, so a kind left without a characteristic is stored like the
        // others.
        mapping.target[std::size_t(s)] = cboTarget[s]->currentData().toInt();
    }
    mapping.store();
    accept();
}
