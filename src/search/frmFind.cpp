#include "search/frmFind.h"

#include "platform/Dialogs.h"
#include "store/AlbumAccess.h"
#include "store/EngineError.h"
#include "store/GeneralModule.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHitRole = Qt::UserRole;

// Paints a result with its marked words in bold, marking only the rows in view, so that typing stays quick
// however much is found.
class MarkedTextDelegate : public QStyledItemDelegate {
public:
    MarkedTextDelegate(const QStringList &words, QObject *parent) : QStyledItemDelegate(parent), words_(words) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.data(kHitRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);  // a kind's heading
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
        // One layout of the whole row, its marked words in bold: the text is shaped once.
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QList<QTextLayout::FormatRange> formats;
        const QList<int> marks = AlbumSearch::marks(text, words_);
        for (qsizetype m = 0; m + 1 < marks.size(); m += 2) {
            formats.append({marks[m], marks[m + 1], bold});
        }
        QTextLayout layout(text, item.font);
        layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setNumColumns(int(text.size()));
        layout.endLayout();
        painter->save();
        painter->setClipRect(area);
        painter->setPen(item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QPointF at(area.left(), area.top() + (area.height() - line.height()) / 2);
        layout.draw(painter, at);
        if (line.naturalTextWidth() > area.width()) {
            // A row too long for the list ends with an ellipsis over its last letters.
            const QString more = QStringLiteral("…");
            const QFontMetrics metrics(item.font);
            const QRect end(area.right() - metrics.horizontalAdvance(more) - 2, area.top(), metrics.horizontalAdvance(more) + 3,
                            area.height());
            painter->fillRect(end, item.state & QStyle::State_Selected ? item.palette.highlight() : item.palette.base());
            painter->drawText(end, Qt::AlignVCenter | Qt::AlignRight, more);
        }
        painter->restore();
    }

private:
    const QStringList &words_;
};

} // namespace

frmFind::frmFind(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(tr("Find"));
    lblFind = new QLabel(tr("&Find:"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setAccessibleName(tr("Words to find"));
    txtFind->setPlaceholderText(tr("Chapters, paragraphs, legends, file names, values"));
    txtFind->setClearButtonEnabled(true);
    txtFind->installEventFilter(this);
    lblFind->setBuddy(txtFind);
    lblResults = new QLabel(tr("&Results:"), this);
    lblResults->setObjectName(QStringLiteral("lblResults"));
    lstResults = new QTreeWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setAccessibleName(tr("What was found"));
    lstResults->setHeaderHidden(true);
    lstResults->setRootIsDecorated(false);
    lstResults->setUniformRowHeights(true);
    lstResults->setItemDelegate(new MarkedTextDelegate(words_, lstResults));
    lblResults->setBuddy(lstResults);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    cmdClose = new QPushButton(tr("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto *search = new QHBoxLayout;
    search->addWidget(lblFind);
    search->addWidget(txtFind, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(lblResults);
    layout->addWidget(lstResults, 1);
    layout->addLayout(buttons);
    setTabOrder(txtFind, lstResults);
    setTabOrder(lstResults, cmdClose);
    resize(720, 520);

    connect(txtFind, &QLineEdit::textChanged, this, &frmFind::txtFind_Change);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmFind::txtFind_Enter);
    connect(lstResults, &QTreeWidget::itemActivated, this, &frmFind::lstResults_Activate);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmFind::~frmFind() = default;

void frmFind::txtFind_Change()
{
    lstResults->clear();
    hits_.clear();
    lblStatus->clear();
    if (!GeneralModule::albumIsOpen() || AlbumSearch::words(txtFind->text()).isEmpty()) {
        return;
    }
    try {
        if (!finder_) {
            finder_ = std::make_unique<AlbumSearch::Finder>(*GeneralModule::dbAlbum);
        }
        hits_ = finder_->find(txtFind->text(), resultsPerKind);
    } catch (const EngineError &e) {
        GeneralModule::dialogs().message(e.userMessage());
        return;
    }
    words_ = AlbumSearch::words(txtFind->text());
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
        auto *item = new QTreeWidgetItem(group, {hit.text});
        item->setData(0, kHitRole, i);
        item->setToolTip(0, hit.kind == SearchIndex::Kind::Picture ? hit.file : hit.text);
    }
    lblStatus->setText(hits_.isEmpty() ? tr("Nothing found.") : tr("%n found.", nullptr, int(hits_.size())));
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

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    // Down from the box goes to the results, as Enter does.
    if (watched == txtFind && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        txtFind_Enter();
        return true;
    }
    return QDialog::eventFilter(watched, event);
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
