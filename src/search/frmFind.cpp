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
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr int kHitRole = Qt::UserRole;
constexpr int kIndent = 16;

// Paints a result with its marked words in bold, marking only the rows in view, so that typing stays quick
// however much is found.
class MarkedTextDelegate : public QStyledItemDelegate {
public:
    MarkedTextDelegate(const QStringList &words, QObject *parent) : QStyledItemDelegate(parent), words_(words) { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!index.data(kHitRole).isValid()) {
            // A kind's heading: out of the keyboard's way, but not greyed.
            QStyleOptionViewItem heading = option;
            heading.state |= QStyle::State_Enabled;
            heading.palette.setCurrentColorGroup(QPalette::Active);
            QStyledItemDelegate::paint(painter, heading, index);
            return;
        }
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        QStyle *style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        // Results stand in from their kind's heading, and end with the list.
        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget).adjusted(kIndent, 0, 0, 0);
        if (const auto *view = qobject_cast<const QAbstractItemView *>(item.widget)) {
            area.setRight(std::min(area.right(), view->viewport()->width() - 2));
        }
        // One layout of the whole row, its marked words in bold: the text is shaped once.
        if (!font_ || item.font != *font_) {
            // Kept from row to row: a bold font made anew for each row would be looked up anew each time.
            font_ = item.font;
            bold_ = item.font;
            bold_.setBold(true);
        }
        QTextCharFormat bold;
        bold.setFont(bold_);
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

    // As wide as the list whatever the text, which is cut with an ellipsis.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {1, QStyledItemDelegate::sizeHint(option, index).height()};
    }

private:
    const QStringList &words_;
    mutable std::optional<QFont> font_;  // none before the first row: a default font would match the list's own
    mutable QFont bold_;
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
    lstResults = new QListWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setAccessibleName(tr("What was found"));
    lstResults->setUniformItemSizes(true);
    lstResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    QSize preferred(720, 520);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        preferred = preferred.boundedTo(screen->availableGeometry().size() * 4 / 5); // never past the screen's edge
    }
    resize(preferred);

    connect(txtFind, &QLineEdit::textChanged, this, &frmFind::txtFind_Change);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmFind::txtFind_Enter);
    connect(lstResults, &QListWidget::itemActivated, this, &frmFind::lstResults_Activate);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    startFinding();
}

void frmFind::startFinding()
{
    if (!GeneralModule::albumIsOpen()) {
        return;
    }
    try {
        finder_ = std::make_unique<AlbumSearch::Finder>(*GeneralModule::dbAlbum);
    } catch (const EngineError &e) {
        GeneralModule::dialogs().message(e.userMessage());
    }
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
    if (!finder_) {
        startFinding();
    }
    if (!finder_) {
        return;
    }
    try {
        hits_ = finder_->find(txtFind->text(), resultsPerKind);
    } catch (const EngineError &e) {
        GeneralModule::dialogs().message(e.userMessage());
        return;
    }
    words_ = AlbumSearch::words(txtFind->text());
    const QString groups[] = {tr("Chapters"), tr("Paragraphs"), tr("Pictures")};
    int groupKind = 0;
    // Each row is made whole before it joins the list, which then hears of it once.
    for (int i = 0; i < hits_.size(); ++i) {
        const AlbumSearch::Hit &hit = hits_[i];
        if (int(hit.kind) != groupKind) {
            groupKind = int(hit.kind);
            auto *heading = new QListWidgetItem(groups[groupKind - 1]);
            heading->setFlags(Qt::NoItemFlags);  // the arrow keys go from result to result
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            lstResults->addItem(heading);
        }
        auto *item = new QListWidgetItem(hit.text);
        item->setData(kHitRole, i);
        item->setToolTip(hit.kind == SearchIndex::Kind::Picture ? hit.file : hit.text);
        lstResults->addItem(item);
    }
    lblStatus->setText(hits_.isEmpty() ? tr("Nothing found.") : tr("%n found.", nullptr, int(hits_.size())));
}

void frmFind::txtFind_Enter()
{
    // Enter in the box goes to the first thing found.
    for (int row = 0; row < lstResults->count(); ++row) {
        if (lstResults->item(row)->data(kHitRole).isValid()) {
            lstResults->setCurrentRow(row);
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

void frmFind::lstResults_Activate(QListWidgetItem *item)
{
    const QVariant index = item ? item->data(kHitRole) : QVariant();
    if (!index.isValid()) {
        return;  // a kind's heading
    }
    chosen_ = hits_.at(index.toInt());
    accept();
}
