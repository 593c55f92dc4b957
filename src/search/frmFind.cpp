#include "search/frmFind.h"

#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"
#include "store/EngineError.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kHitRole = Qt::UserRole;
} // namespace

frmFind::frmFind(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(tr("Find"));
    lblFind = new QLabel(tr("&Find:"), this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(tr("Words to find"));
    txtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(txtFind);
    lstResults = new QTreeWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setAccessibleName(tr("What was found"));
    lstResults->setHeaderHidden(true);
    lstResults->setRootIsDecorated(false);
    cmdClose = new QPushButton(tr("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto *search = new QHBoxLayout;
    search->addWidget(lblFind);
    search->addWidget(txtFind, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(lstResults, 1);
    layout->addLayout(buttons);
    setTabOrder(txtFind, lstResults);
    setTabOrder(lstResults, cmdClose);
    resize(640, 480);

    connect(txtFind, &QLineEdit::textChanged, this, &frmFind::txtFind_Change);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmFind::txtFind_Enter);
    connect(lstResults, &QTreeWidget::itemActivated, this, &frmFind::lstResults_Activate);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFind::txtFind_Change()
{
    lstResults->clear();
    hits_.clear();
    if (!GeneralModule::albumIsOpen()) {
        return;
    }
    try {
        hits_ = AlbumSearch::find(*GeneralModule::dbAlbum, txtFind->text(), resultsPerKind);
    } catch (const EngineError &e) {
        GeneralModule::dialogs().message(e.userMessage());
        return;
    }
    const QStringList words = AlbumSearch::words(txtFind->text());
    const QString groups[] = {tr("Chapters"), tr("Paragraphs"), tr("Pictures")};
    QTreeWidgetItem *group = nullptr;
    int groupKind = 0;
    for (int i = 0; i < hits_.size(); ++i) {
        const AlbumSearch::Hit &hit = hits_[i];
        if (int(hit.kind) != groupKind) {
            groupKind = int(hit.kind);
            group = new QTreeWidgetItem(lstResults, {groups[groupKind - 1]});
            group->setFlags(Qt::ItemIsEnabled);
            QFont bold = group->font(0);
            bold.setBold(true);
            group->setFont(0, bold);
            group->setExpanded(true);
        }
        auto *item = new QTreeWidgetItem(group);
        item->setData(0, kHitRole, i);
        item->setData(0, Qt::AccessibleTextRole, hit.text);
        item->setToolTip(0, hit.kind == SearchIndex::Kind::Picture ? hit.file : hit.text);
        auto *label = new QLabel(AlbumSearch::marked(hit.text, words));
        label->setTextFormat(Qt::RichText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        lstResults->setItemWidget(item, 0, label);
    }
}

void frmFind::txtFind_Enter()
{
    // Enter in the box goes to the first thing found.
    for (int g = 0; g < lstResults->topLevelItemCount(); ++g) {
        if (QTreeWidgetItem *first = lstResults->topLevelItem(g)->child(0)) {
            lstResults->setCurrentItem(first);
            lstResults->setFocus();
            return;
        }
    }
}

void frmFind::lstResults_Activate(QTreeWidgetItem *item)
{
    const QVariant index = item ? item->data(0, kHitRole) : QVariant();
    if (!index.isValid()) {
        return;  // a kind's heading
    }
    chosen_ = hits_.at(index.toInt());
    accept();
}
