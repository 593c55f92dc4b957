/*
 * Lays out one line edit per row label and per value-table label, fills them from the stored
 * labels and writes them back. The constructor creates the edits before it calls Form_Load, which
 * sets text on them. Exit writes both sets of labels in one reportEngineErrors call and accepts
 * the dialog only when that call returns true.
 */
#include "catalogue/frmEditLabels.h"

#include "catalogue/EngineErrorReport.h"
#include "store/AlbumAccess.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace GeneralModule;

frmEditLabels::frmEditLabels(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditLabels"));
    setWindowTitle(tr("Edit Labels"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Row"), this), 0, 0);
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(new QLabel(tr("Column %1").arg(c + 1), this), 0, c + 1);
    }
    // One line per row of the indexing grid; rows 1 and 2 share their characteristic labels.
    for (int r = 0; r < int(txtCaract.size()); ++r) {
        txtCaract[r] = new QLineEdit(this);
        txtCaract[r]->setObjectName(QStringLiteral("txtCaract_%1").arg(r));
        txtCaract[r]->setAccessibleName(tr("Row %1").arg(r + 1)); // by the headings above and beside it
        grid->addWidget(txtCaract[r], r + 1, 0);
    }
    // Indexes outside valueTables keep a null pointer, so later loops over txtCar must go through
    // valueTables as well.
    for (const int i : valueTables) {
        txtCar[i] = new QLineEdit(this);
        txtCar[i]->setObjectName(QStringLiteral("txtCar_%1").arg(i));
        txtCar[i]->setAccessibleName(tr("Row %1, column %2").arg(i / 3 + 1).arg(i % 3 + 1));
        // Three to a row below the headings: index 10 lands in grid row 10 / 3 + 1 = 4, column 10
        // % 3 + 1 = 2.
        grid->addWidget(txtCar[i], i / 3 + 1, i % 3 + 1);
    }
    cmdExit = new QPushButton(tr("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setDefault(true);
    grid->addWidget(cmdExit, 5, 3);
    connect(cmdExit, &QPushButton::clicked, this, &frmEditLabels::cmdExit_Click);
    Form_Load();
}

void frmEditLabels::Form_Load()
{
    for (int r = 0; r < int(txtCaract.size()); ++r) {
        txtCaract[r]->setText(GetCaractLabel(r));
    }
    for (const int i : valueTables) {
        txtCar[i]->setText(GetCarLabel(i));
    }
}

void frmEditLabels::cmdExit_Click()
{
    // Stored as typed: a label is free text.
    const bool stored = reportEngineErrors([&] {
        for (int r = 0; r < int(txtCaract.size()); ++r) {
            SetCaractLabel(r, txtCaract[r]->text());
        }
        for (const int i : valueTables) {
            SetCarLabel(i, txtCar[i]->text());
        }
    });
    // Otherwise the dialog stays open with the typed text still in its fields.
    if (stored) {
        accept();
    }
}
