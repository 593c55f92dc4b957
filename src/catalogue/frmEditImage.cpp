#include "catalogue/frmEditImage.h"

#include "cache/PictureCache.h"
#include "catalogue/CommandButton.h"
#include "catalogue/CompletionClicks.h"
#include "catalogue/ElidedPathLabel.h"
#include "catalogue/EngineErrorReport.h"
#include "catalogue/LabelWidths.h"
#include "catalogue/PictureBox.h"
#include "catalogue/frmEditTables.h"
#include "platform/AccessibleNames.h"
#include "platform/Dialogs.h"
#include "photodata/PhotoMapping.h"
#include "platform/WindowScale.h"
#include "selection/PictureSelection.h"
#include "store/AlbumAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

using namespace GeneralModule;

frmEditImage::frmEditImage(QWidget *parent) : FullSizeWindow(parent)
{
    setObjectName(QStringLiteral("frmEditImage"));
    setWindowTitle(tr("Edit and Index Picture"));

    imgImage = new PictureBox(this);
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->hide();
    lblFileName = new ElidedPathLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setAlignment(Qt::AlignCenter);
    lblPhotoData = new QLabel(this);
    lblPhotoData->setObjectName(QStringLiteral("lblPhotoData"));
    lblPhotoData->setAccessibleName(tr("Photo data"));
    cmdFillFromPhotoData = makeButton(this, "cmdFillFromPhotoData", tr("Fill from &Photo Data"),
                                      tr("Fill the characteristics not yet chosen from the photograph's own data"));
    lblLegend = new QLabel(tr("Legend"), this);
    lblLegend->setObjectName(QStringLiteral("lblLegend"));
    txtLegend = new QLineEdit(this);
    txtLegend->setObjectName(QStringLiteral("txtLegend"));
    txtLegend->setToolTip(tr("Type here the legend of the picture"));
    txtLegend->setMaxLength(255);
    lblLegend->setBuddy(txtLegend);

    for (int r = 0; r < int(lblCaract.size()); ++r) {
        lblCaract[r] = new QLabel(this);
        lblCaract[r]->setObjectName(QStringLiteral("lblCaract_%1").arg(r));
        lblCaract[r]->setToolTip(tr("Choose or add value to the indexes on the right"));
        lblCaract[r]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const int i : valueTables) {
        lblCar[i] = new QLabel(this);
        lblCar[i]->setObjectName(QStringLiteral("lblCar_%1").arg(i));
    }
    for (int i = 0; i < characteristicCount; ++i) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cboCategory_%1").arg(i));
        combo->setEditable(true);
        // Values reach the lists through their value tables only, when the picture is saved.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Suggestions without completing the text in place: a value typed as a prefix of another stays.
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->lineEdit()->setMaxLength(Dialogs::inputLength);
        new CompletionClicks(combo->completer());
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, i] { cboCategory_Change(i); });
        AccessibleNames::nameCombo(*combo, tr("Characteristic %1").arg(i + 1)); // the labels come with the album
        cboCategory[i] = combo;
    }

    cmdDelete = makeButton(this, "cmdDelete", tr("Delete Picture"), tr("Click to delete the current picture"));
    cmdNextImage = makeButton(this, "cmdNextImage", tr("Next Picture"), tr("Edit next image in selection"));
    cmdEditTables
        = makeButton(this, "cmdEditTables", tr("Edit &Tables"), tr("Click to add values to the characteristics"));
    cmdExit = makeButton(this, "cmdExit", tr("Exit"), QString());
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditImage::cmdDelete_Click);
    connect(cmdNextImage, &QPushButton::clicked, this, &frmEditImage::cmdNextImage_Click);
    connect(cmdEditTables, &QPushButton::clicked, this, &frmEditImage::cmdEditTables_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmEditImage::cmdExit_Click);
    connect(cmdFillFromPhotoData, &QPushButton::clicked, this, &frmEditImage::cmdFillFromPhotoData_Click);
    // Q leaves wherever the focus is, except where it is typed: the text boxes claim the letter first.
    auto *leave = new QShortcut(this);
    leave->setKeys({QKeySequence(Qt::Key_Q), QKeySequence(Qt::SHIFT | Qt::Key_Q)});
    connect(leave, &QShortcut::activated, this, &frmEditImage::cmdExit_Click);
}

void frmEditImage::Form_Activate()
{
    // A size the controls were never arranged for needs the resize handling too (the first opening). The
    // layout and the picture follow the album's labels, below.
    const bool placed = takeSharedPlacement(*this);
    if (placed || size() != arrangedSize_) {
        placement_.handleResize(*this);
    }
    refreshFromAlbum();
    showNextPictureWhileAny();
}

void frmEditImage::showNextPictureWhileAny() { cmdNextImage->setVisible(pictureSelection().candidateCount() > 0); }

void frmEditImage::refreshFromAlbum()
{
    const bool open = albumIsOpen();
    const bool named = open && reportEngineErrors([&] { DisplayCaracteristicNames(); });
    // Other labels need other widths; and what the window showed while hidden or before the labels
    // changed must not stay on screen, so the whole window is laid out and painted anew.
    ArrangeIndexControls();
    if (named) {
        reportEngineErrors([&] { DisplayPicture(PictureFile, *imgImage); });
    } else if (!open) {
        showNoRecord(*imgImage);
    }
    update();
}

void frmEditImage::Form_Resize()
{
    if (!placement_.handleResize(*this)) {
        return;
    }
    ArrangeIndexControls();
    // A move or a resize that leaves the picture's room as it was needs no new decoding.
    if (pictureArea() != shownArea_ || PictureFile != shownFile_ || !imgImage->isVisible()) {
        ShowPicture(*imgImage, PictureFile);
    }
}

QRect frmEditImage::pictureArea() const { return WindowScale(size()).rect(0, 0, 100, pictureAreaHeight); }

void frmEditImage::ArrangeIndexControls()
{
    const WindowScale s(size());
    const auto wide = [&](const QWidget *w) { return s.unitsX(w->sizeHint().width()); };
    const auto high = [&](const QWidget *w) { return s.unitsY(w->sizeHint().height()); };
    const auto place = [&](QWidget *w, double left, double top, double width, double height) {
        w->setGeometry(s.rect(left, top, width, height));
    };

    // Buttons along the bottom; a hidden "Next Picture" keeps its place.
    const std::array<QPushButton *, 4> buttons{cmdDelete, cmdNextImage, cmdEditTables, cmdExit};
    double widths = 0;
    for (const QPushButton *b : buttons) {
        widths += wide(b);
    }
    // In a window too narrow for the four captions the buttons narrow alike and keep small gaps.
    const double narrowestGap = 0.5;
    double g = (100 - widths) / 14;
    double shrink = 1;
    if (g < narrowestGap) {
        g = narrowestGap;
        shrink = (100 - 14 * g) / widths;
    }
    const std::array<double, 4> gaps{3 * g, 6 * g, g, g};
    double left = 0;
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        left += gaps[k];
        const double width = wide(buttons[k]) * shrink;
        place(buttons[k], left, 100 - high(buttons[k]), width, high(buttons[k]));
        left += width;
    }
    const double buttonTop = 100 - high(cmdDelete);

    // Columns: room for 20 characters each. Where the window is too narrow for that, the combos narrow
    // rather than leave the window.
    const double X = MaxCaractLabelWidth(*this);
    // A column label longer than that widens its columns.
    double w = qMax(
        s.unitsX(fontMetrics().horizontalAdvance(QStringLiteral("12345678901234567890"))), MaxCarLabelWidth(*this));
    double g2 = (100 - X - 3 * w) / 13;
    if (g2 < narrowestGap) {
        g2 = narrowestGap;
        w = qMax(1.0, (100 - X - 13 * g2) / 3);
    }
    const auto columnLeft = [&](int c) { return 5 * g2 + X + g2 + c * (w + g2); };

    // The grid, from the bottom up.
    const double comboHeight = high(cboCategory[0]);
    const double labelHeight = high(lblCar[0]);
    std::array<double, characteristicCount> comboTop{};
    std::array<double, characteristicCount> labelTop{};
    for (int c = 0; c < 3; ++c) {
        comboTop[9 + c] = buttonTop - comboHeight - 2;
        labelTop[9 + c] = comboTop[9 + c] - labelHeight - 0.1;
        comboTop[6 + c] = labelTop[9 + c] - comboHeight - 0.3;
        comboTop[3 + c] = comboTop[6 + c] - comboHeight - 0.2;
        labelTop[3 + c] = comboTop[3 + c] - labelHeight - 0.1;
        comboTop[c] = labelTop[3 + c] - comboHeight - 0.3;
        labelTop[c] = comboTop[c] - labelHeight - 0.1;
    }
    for (int i = 0; i < characteristicCount; ++i) {
        place(cboCategory[i], columnLeft(i % 3), comboTop[i], w, comboHeight);
    }
    for (const int i : valueTables) {
        place(lblCar[i], columnLeft(i % 3), labelTop[i], w, labelHeight);
    }
    for (int r = 0; r < int(lblCaract.size()); ++r) {
        place(lblCaract[r], 5 * g2, comboTop[3 * r], X, comboHeight);
    }

    // Legend, file name and the picture's room above them.
    const double legendTop = labelTop[0] - 5 - 1;
    place(txtLegend, 10, legendTop, 80, 5);
    const double legendLabelTop = legendTop - high(lblLegend) - 0.2;
    place(lblLegend, 10, legendLabelTop, 80, high(lblLegend));
    // The photo data's line under the path, its button at its end.
    const double photoLineHeight = qMax(high(lblPhotoData), high(cmdFillFromPhotoData));
    const double photoLineTop = legendLabelTop - photoLineHeight - 0.2;
    const double fillWidth = qMin(wide(cmdFillFromPhotoData), 30.0);
    place(lblPhotoData, 10, photoLineTop, 80 - fillWidth - 1, photoLineHeight);
    place(cmdFillFromPhotoData, 90 - fillWidth, photoLineTop, fillWidth, photoLineHeight);
    const double fileNameTop = photoLineTop - high(lblFileName) - 0.2;
    place(lblFileName, 10, fileNameTop, 80, high(lblFileName));
    pictureAreaHeight = qMax(0.0, fileNameTop - 0.5);
    arrangedSize_ = size();
}

void frmEditImage::DisplayCaracteristicNames()
{
    for (int r = 0; r < int(lblCaract.size()); ++r) {
        lblCaract[r]->setText(GetCaractLabel(r));
    }
    for (const int i : valueTables) {
        lblCar[i]->setText(GetCarLabel(i));
    }
    std::array<QStringList, characteristicCount> lists;
    for (const int t : valueTables) {
        lists[t] = readValueTable(t);
    }
    for (int i = 0; i < characteristicCount; ++i) {
        // Named by its characteristic, not by the value it shows; 6 to 8 share the labels of 3 to 5.
        const QString label = GetCarLabel(valueTableOf(i));
        const QString group = GetCaractLabel(i / 3);
        QString name = label.isEmpty() ? tr("Characteristic %1").arg(i + 1) : label;
        if (!group.isEmpty()) {
            name += QStringLiteral(" (") + group + u')';
        }
        AccessibleNames::nameCombo(*cboCategory[i], name);
        // An empty table gives an empty list, never the list of a previous album.
        cboCategory[i]->clear();
        cboCategory[i]->addItems(lists[valueTableOf(i)]);
    }
}

void frmEditImage::showValue(int index, const QString &value)
{
    QComboBox *combo = cboCategory[index];
    // The stored value itself, also when its list does not hold it: never what the combo showed before.
    combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (combo->currentText() != value) {
        combo->setEditText(value);
    }
}

void frmEditImage::showNoRecord(PictureBox &control)
{
    for (int i = 0; i < characteristicCount; ++i) {
        showValue(i, QStringLiteral("-"));
    }
    txtLegend->clear();
    lblPhotoData->clear();
    control.hide();
    control.clear();
    shownFile_.clear();
}

bool frmEditImage::DisplayPicture(const QString &file, PictureBox &control)
{
    lblFileName->setPath(file, file);
    const auto record = file.isEmpty() ? std::nullopt : findPicture(file);
    if (!record) {
        showNoRecord(control);
        return false;
    }
    for (int i = 0; i < characteristicCount; ++i) {
        showValue(i, record->values[i]);
    }
    txtLegend->setText(record->legend);
    lblPhotoData->setText(photoSummary(readPhotoData(file)));
    return ShowPicture(control, file);
}

bool frmEditImage::ShowPicture(PictureBox &control, const QString &file)
{
    shownArea_ = pictureArea();
    shownFile_ = file;
    QString path;
    if (showAlbumPicture(control, file, shownArea_, &path) != PictureLoad::Loaded) {
        return false;
    }
    lblFileName->setPath(tr("%1  (%2k)").arg(file).arg(QFileInfo(path).size() / 1024), file);
    return true;
}

void frmEditImage::cboCategory_Change(int index)
{
    QLineEdit *edit = cboCategory[index]->lineEdit();
    const QString text = edit->text();
    const QString kept = keepNameRule(text);
    if (kept != text) {
        const int cursor = qMax(0, edit->cursorPosition() - int(text.size() - kept.size()));
        edit->setText(kept);
        edit->setCursorPosition(cursor);
    }
}

void frmEditImage::cmdFillFromPhotoData_Click()
{
    if (PictureFile.isEmpty()) {
        return;
    }
    PhotoMapping mapping;
    if (!reportEngineErrors([&] { mapping = PhotoMapping::ofAlbum(); })) {
        return;
    }
    // Only the empty boxes; the values reach their tables when the picture is saved, as typed ones do.
    const auto values = photoValues(readPhotoData(PictureFile), mapping);
    for (int i = 0; i < characteristicCount; ++i) {
        const QString text = cboCategory[i]->currentText().trimmed();
        if (values[i].isEmpty() || !(text.isEmpty() || text == QStringLiteral("-"))) {
            continue;
        }
        const QString value = cleanValue(values[i]);
        const int listed = cboCategory[i]->findText(value, Qt::MatchFixedString);  // the table's spelling
        showValue(i, listed >= 0 ? cboCategory[i]->itemText(listed) : value);
    }
}

void frmEditImage::AddValueToTable(int index, const QString &value)
{
    // 6, 7 and 8 add to the tables and lists of 3, 4 and 5.
    const int table = valueTableOf(index);
    const QString cleaned = cleanValue(value);
    try {
        if (!addTableValue(table, cleaned)) {
            return;  // already listed
        }
    } catch (const EngineError &) {
        return;
    }
    cboCategory[table]->addItem(cleaned);
}

void frmEditImage::SavePicture()
{
    if (PictureFile.isEmpty() || !albumIsOpen()) {
        return;
    }
    auto record = findPicture(PictureFile);
    if (!record) {
        return;  // removed meanwhile
    }
    record->file = PictureFile;
    for (int i = 0; i < characteristicCount; ++i) {
        QString text = cboCategory[i]->currentText();
        if (text.isEmpty()) {
            text = QStringLiteral("-");
        }
        AddValueToTable(i, text);
        // The picture holds the value as its table does, so that filters built from the table find it.
        record->values[i] = cleanValue(text);
        showValue(i, record->values[i]);
    }
    record->legend = txtLegend->text();
    writePicture(*record);
    if (record->isIndexed()) {
        BufferPicture(GetBufferedFile(PictureFile));  // indexed pictures of a CD-ROM are kept in the cache
    }
}

void frmEditImage::cmdDelete_Click()
{
    if (PictureFile.isEmpty()) {
        return;
    }
    bool removed = false;
    if (!reportEngineErrors([&] { removed = DeletePicture(PictureFile); }) || !removed) {
        return;
    }
    PictureFile.clear();
    cmdNextImage_Click();
}

void frmEditImage::cmdNextImage_Click()
{
    if (!PictureFile.isEmpty() && !reportEngineErrors([&] { SavePicture(); })) {
        return;
    }
    PictureSelection &selection = pictureSelection();
    // Pictures without a record, or whose file cannot be read, are passed over.
    bool shown = false;
    while (!shown) {
        PictureFile = selection.NextPictureFile(false, true);
        if (PictureFile.isEmpty()) {
            cmdExit_Click();
            return;
        }
        reportEngineErrors([&] { shown = DisplayPicture(PictureFile, *imgImage); });
        selection.AcceptPicture();
    }
    showNextPictureWhileAny();
}

void frmEditImage::cmdEditTables_Click()
{
    if (!reportEngineErrors([&] { SavePicture(); })) {
        return;
    }
    {
        frmEditTables tables(this);
        tables.PictureFile = PictureFile;
        tables.exec();
    }
    refreshFromAlbum();
}

void frmEditImage::leaveWindow() { cmdExit_Click(); }

void frmEditImage::cmdExit_Click()
{
    if (!reportEngineErrors([&] { SavePicture(); })) {
        return;  // stay, so that nothing typed is lost
    }
    if (CallingForm) {
        // The caller looks at its own CallingForm when it is activated again.
        CallingForm->setProperty("CallingForm", QVariant::fromValue<QWidget *>(this));
        CallingForm->show();
    }
    hide();
}

namespace GeneralModule {

frmEditImage &editImageForm()
{
    static QPointer<frmEditImage> form;
    if (!form) {
        form = new frmEditImage;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, form, &QObject::deleteLater);
    }
    return *form;
}

} // namespace GeneralModule
