#pragma once

class QComboBox;
class QRadioButton;

// The choice between one folder of the album's pictures and another source: `folders` lists the album's
// folders with the one chosen last for browsing selected, and `folder` is checked when there is any, else
// `other`. The list follows `folder`.
void offerAlbumFolders(QRadioButton &folder, QComboBox &folders, QRadioButton &other);
