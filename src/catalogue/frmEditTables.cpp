/*
 * Shows the values of one value table, picked by a row option and a column option, and lets the
 * user add, delete or replace them. The checked options lead through tableOf to a table number;
 * OpenSelectedTable opens that table and fills the list, and the editing commands change the table
 * first and the list after it. rsValueTable, selectedCar and lstCar describe the same table and
 * have to change together. Loading waits for the first show, because PictureFile is set after
 * construction.
 */
#include "catalogue/frmEditTables.h"

#include "catalogue/CommandButton.h"
#include "catalogue/EngineErrorReport.h"
#include "catalogue/PictureBox.h"
#include "catalogue/PictureIndex.h"
#include "catalogue/frmEditLabels.h"
#include "platform/WindowScale.h"
#include "store/AlbumAccess.h"
#include "store/Recordset.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace GeneralModule;

namespace {

QString chooseTip()
{
    return QCoreApplication::translate("frmEditTables", "Click to select table to edit");
}
QString nameRulePrompt()
{
    return QCoreApplication::translate("frmEditTables", "Characteristics must begin with a letter or a figure");
}

// The value tables by row option and column option.
constexpr std::array<std::array<int, 3>, 3> tableOf{{{0, 1, 2}, {3, 4, 5}, {9, 10, 11}}};

// A label as a button caption: "&" is the caption's mnemonic sign.
QString caption(const QString &label)
{
    // "A&B" becomes "A&&B", which Qt draws as "A&B"; a single sign would disappear and make B a
    // shortcut key.
    QString c = label;
    return c.replace(u'&', QStringLiteral("&&"));
}

// Asks until the answer, cleaned, follows the name rule; nullopt when the user gives up.
std::optional<QString> askValue(const QString &prompt)
{
    QString question = prompt;
    QString proposal;
    for (;;) {
        const auto answer = dialogs().input(question, proposal);
        // Cancelling and confirming an empty text end the same way, so an empty value never
        // reaches a table from here.
        if (!answer || answer->isEmpty()) {
            return std::nullopt;
        }
        const TypedValue typed = cleanTypedValue(*answer);
        if (typed.followsNameRule) {
            return typed.value;
        }
        // The next round shows the rule instead of the first prompt and offers the cleaned text,
        // so the user corrects it rather than typing it again.
        question = nameRulePrompt();
        proposal = typed.value;
    }
}

QGroupBox *makeChoices(QWidget *parent, const char *frameName, const char *optionName,
                       std::array<QRadioButton *, 3> &options)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QLatin1String(frameName));
    frame->setToolTip(QCoreApplication::translate("frmEditTables", "Choose the table you want to update"));
    auto *layout = new QVBoxLayout(frame);
    for (int k = 0; k < 3; ++k) {
        // Radio buttons with the same parent exclude one another. A frame for each group therefore
        // lets a row and a column be checked at the same time.
        options[k] = new QRadioButton(frame);
        options[k]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(optionName)).arg(k + 1));
        options[k]->setToolTip(chooseTip());
        layout->addWidget(options[k]);
    }
    return frame;
}

} // namespace

frmEditTables::frmEditTables(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditTables"));
    setWindowTitle(tr("Edit Tables"));
    // Fixed before WindowScale takes size() below: the places are computed once and do not follow
    // a later resize.
    setFixedSize(620, 440);

    imgImage = new PictureBox(this);
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->hide();
    Frame1 = makeChoices(this, "Frame1", "optCaracteristic", optCaracteristic);
    Frame2 = makeChoices(this, "Frame2", "optColumn", optColumn);
    for (int k = 0; k < 3; ++k) {
        optColumn[k]->setText(tr("Column %1").arg(k + 1));
        // Provisional captions, replaced by the stored labels in ShowTableChoices.
        optCaracteristic[k]->setText(tr("Characteristic%1").arg(k + 1));
        // clicked, unlike toggled, is not emitted by setChecked, so Form_Load can preset the
        // options without opening a table each time.
        connect(optCaracteristic[k], &QRadioButton::clicked, this, &frmEditTables::optCaracteristic_Click);
        connect(optColumn[k], &QRadioButton::clicked, this, &frmEditTables::optColumn_Click);
    }
    lstCar = new QListWidget(this);
    lstCar->setAccessibleName(tr("Values"));
    lstCar->setObjectName(QStringLiteral("lstCar"));
    cmdAddNew = makeButton(this, "cmdAddNew", tr("Add New"), tr("Add a new value to the table"));
    cmdDelete = makeButton(this, "cmdDelete", tr("Delete"), tr("Delete the selected value from the table"));
    cmdReplace = makeButton(this, "cmdReplace", tr("Edit"), tr("Edit the selected value"));
    cmdEditLabels = makeButton(this, "cmdEditLabels", tr("Edit Labels"), tr("Edit the filter labels"));
    cmdClose = makeButton(this, "cmdClose", tr("Exit"), QString());
    connect(cmdAddNew, &QPushButton::clicked, this, &frmEditTables::cmdAddNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditTables::cmdDelete_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmEditTables::cmdReplace_Click);
    connect(cmdEditLabels, &QPushButton::clicked, this, &frmEditTables::cmdEditLabels_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmEditTables::cmdClose_Click);

    // Design-time places in the 0-100 scale of the client area; the thumbnail has the top left 30 x 25.
    const WindowScale s(size());
    Frame1->setGeometry(s.rect(32, 2, 32, 30));
    Frame2->setGeometry(s.rect(66, 2, 32, 30));
    lstCar->setGeometry(s.rect(2, 34, 60, 64));
    const std::array<QPushButton *, 4> commands{cmdAddNew, cmdDelete, cmdReplace, cmdEditLabels};
    for (std::size_t k = 0; k < commands.size(); ++k) {
        // Tops at 34, 45, 56 and 67; the last button ends at 75, above Exit at 90.
        commands[k]->setGeometry(s.rect(66, 34 + 11 * double(k), 32, 8));
    }
    cmdClose->setGeometry(s.rect(66, 90, 32, 8));
}

// Defined here, where Recordset is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
frmEditTables::~frmEditTables() = default;

void frmEditTables::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can receive several show events, for instance after being hidden; loading again
    // would throw away the user's choice of table.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmEditTables::Form_Load()
{
    ShowThumbnail(*imgImage, PictureFile);
    // Checked first, since ShowTableChoices and OpenSelectedTable both read the options.
    optCaracteristic[0]->setChecked(true);
    optColumn[0]->setChecked(true);
    reportEngineErrors([&] {
        ShowTableChoices();
        OpenSelectedTable();
    });
}

void frmEditTables::ShowThumbnail(PictureBox &control, const QString &file)
{
    // At most 25 high and, unlike a panorama overlapping the table choices, at most 30 wide.
    showAlbumPicture(control, file, WindowScale(size()).rect(0, 0, 30, 25));
}

int frmEditTables::selectedRow() const
{
    for (int k = 0; k < 3; ++k) {
        if (optCaracteristic[k]->isChecked()) {
            return k;
        }
    }
    // With nothing checked the first row counts, which keeps the result a valid index into
    // tableOf.
    return 0;
}

int frmEditTables::selectedColumn() const
{
    for (int k = 0; k < 3; ++k) {
        if (optColumn[k]->isChecked()) {
            return k;
        }
    }
    return 0;
}

void frmEditTables::ShowTableChoices()
{
    optCaracteristic[0]->setText(caption(GetCaractLabel(0)));
    // Four row labels serve three options: labels 1 and 2 share the middle one, joined by a slash.
    optCaracteristic[1]->setText(caption(GetCaractLabel(1) + u'/' + GetCaractLabel(2)));
    optCaracteristic[2]->setText(caption(GetCaractLabel(3)));
    // The column captions depend on the row: the third row takes the labels of tables 9, 10 and
    // 11.
    const auto &tables = tableOf[selectedRow()];
    for (int c = 0; c < 3; ++c) {
        optColumn[c]->setText(caption(GetCarLabel(tables[c])));
    }
}

void frmEditTables::OpenSelectedTable()
{
    // Everything is emptied before the new table is opened. If opening throws, no table counts as
    // listed, and the commands find a null rsValueTable and do nothing.
    selectedCar = -1;
    lstCar->clear();
    rsValueTable.reset();
    const int table = tableOf[selectedRow()][selectedColumn()];
    rsValueTable = dbAlbum->OpenRecordset(valueTableName(table));
    selectedCar = qint16(table);
    lstCar->addItems(tableValues(*rsValueTable));  // an empty table lists as an empty list
}

QString frmEditTables::selectedValue(const QString &refusal) const
{
    const QListWidgetItem *item = lstCar->currentItem();
    // Qt can have a current item that is not selected, so both are tested. A null recordset also
    // gives an empty result, which is why the delete and replace commands may dereference
    // rsValueTable after checking the value alone.
    if (!item || !item->isSelected() || !rsValueTable) {
        return {};
    }
    if (isSpecialMarker(item->text())) {
        dialogs().message(refusal, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return {};
    }
    return item->text();
}

void frmEditTables::optCaracteristic_Click()
{
    reportEngineErrors([&] {
        ShowTableChoices();
        OpenSelectedTable();
    });
}

void frmEditTables::optColumn_Click()
{
    // The captions stay as they are, since they change with the row and not with the column.
    reportEngineErrors([&] { OpenSelectedTable(); });
}

void frmEditTables::cmdAddNew_Click()
{
    if (!rsValueTable) {
        return;
    }
    const auto value = askValue(tr("Please Enter Parameter's Name"));
    if (!value) {
        return;
    }
    reportEngineErrors([&] {
        // The list gains a row only when addTableValue returns true, so it does not show a value
        // that was not added.
        if (addTableValue(*rsValueTable, *value)) {
            lstCar->addItem(*value);
        }
    });
}

void frmEditTables::cmdDelete_Click()
{
    const QString value = selectedValue(tr("Sorry, you can't delete the special markers"));
    if (value.isEmpty()) {
        return;
    }
    // Pictures that hold the value keep it.
    reportEngineErrors([&] {
        // The table comes first: if this throws, the row stays in the list. takeItem hands the
        // item over to the caller, hence the delete.
        deleteTableValue(*rsValueTable, value);
        delete lstCar->takeItem(lstCar->currentRow());
    });
}

void frmEditTables::cmdReplace_Click()
{
    const QString old = selectedValue(tr("Sorry, you can't modify the special markers"));
    if (old.isEmpty()) {
        return;
    }
    const auto value = askValue(tr("Replace all occurrences of %1 by :").arg(old));
    if (!value) {
        return;
    }
    const int row = lstCar->currentRow();
    reportEngineErrors([&] {
        // The old row goes whatever the result, and the new value gets a row only when it was
        // added to the table; on false the list ends one row shorter. An exception skips both list
        // changes.
        const bool added = replaceValueEverywhere(*rsValueTable, selectedCar, old, *value);
        delete lstCar->takeItem(row);
        if (added) {
            lstCar->addItem(*value);
        }
    });
}

void frmEditTables::cmdEditLabels_Click()
{
    {
        frmEditLabels labels(this);
        labels.exec();
    }
    // The captions are read again however the label window was closed. The open table and its list
    // do not depend on the labels and stay.
    reportEngineErrors([&] { ShowTableChoices(); });
}

void frmEditTables::cmdClose_Click() { accept(); }
