#include "platform/HelpWindow.h"

#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QToolButton>

const QString HelpWindow::contents = QStringLiteral("contents");

namespace {

// The one help window of the run; a closed one is made again.
HelpWindow &theWindow()
{
    static QPointer<HelpWindow> window;
    if (!window) {
        window = new HelpWindow;
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *window;
}

// The modal window nearest above a widget, if any.
QWidget *modalOwnerOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() && w->isVisible() && w->isModal()) {
            return w;
        }
    }
    return nullptr;
}

class F1Handler : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool override = event->type() == QEvent::ShortcutOverride;
        if ((event->type() != QEvent::KeyPress && !override) || !watched->isWidgetType()) {
            return false;
        }
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier)) {
            return false;
        }
        if (override) {
            // F1 is the help menu item's key too: the help on the window the key was pressed in wins.
            key->accept();
            return true;
        }
        // Taken before any window sees it: the reader's keys, and the slide-show delay they restart, stay
        // as they were.
        HelpWindow::showHelpFor(static_cast<QWidget *>(watched));
        return true;
    }
};

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowFlag(Qt::Window);
    setWindowTitle(GeneralModule::programTitle() + tr(" Help"));
    setOpenExternalLinks(false);
    QSize preferred(760, 680);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        preferred = preferred.boundedTo(screen->availableGeometry().size() * 4 / 5); // never past the screen's edge
    }
    resize(preferred);
    buildBar();
    load();
}

void HelpWindow::buildBar()
{
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("helpBar"));
    auto *row = new QHBoxLayout(bar_);
    row->setContentsMargins(4, 4, 4, 4);
    const auto button = [this, row](QToolButton *&b, const char *name, const QString &caption, QStyle::StandardPixmap icon) {
        b = new QToolButton(bar_);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        row->addWidget(b);
    };
    button(cmdBack, "cmdBack", tr("&Back"), QStyle::SP_ArrowBack);
    button(cmdForward, "cmdForward", tr("&Forward"), QStyle::SP_ArrowForward);
    button(cmdContents, "cmdContents", tr("&Contents"), QStyle::SP_DirHomeIcon);
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
    // A section comes back with its heading at the top, wherever the view stood when it was left.
    const auto toSection = [this] {
        if (!source().fragment().isEmpty()) {
            scrollToAnchor(source().fragment());
        }
    };
    connect(cmdBack, &QToolButton::clicked, this, [this, toSection] {
        backward();
        toSection();
    });
    connect(cmdForward, &QToolButton::clicked, this, [this, toSection] {
        forward();
        toSection();
    });
    connect(cmdContents, &QToolButton::clicked, this, [this] { goTo(contents); });
    connect(this, &QTextBrowser::backwardAvailable, cmdBack, &QToolButton::setEnabled);
    connect(this, &QTextBrowser::forwardAvailable, cmdForward, &QToolButton::setEnabled);
    row->addStretch(1);
    auto *label = new QLabel(tr("&Search:"), bar_);
    txtSearch = new QLineEdit(bar_);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setClearButtonEnabled(true);
    label->setBuddy(txtSearch);
    row->addWidget(label);
    row->addWidget(txtSearch, 1);
    connect(txtSearch, &QLineEdit::returnPressed, this, &HelpWindow::search);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, txtSearch, [this] {
        txtSearch->setFocus();
        txtSearch->selectAll();
    });
    auto *close = new QShortcut(this);
    QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence &key : { QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W) }) {
        if (!closeKeys.contains(key)) {
            closeKeys.append(key); // once each, or the key would be ambiguous
        }
    }
    close->setKeys(closeKeys);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    setTabOrder(cmdBack, cmdForward);
    setTabOrder(cmdForward, cmdContents);
    setTabOrder(cmdContents, txtSearch);
    setTabOrder(txtSearch, this);
    setViewportMargins(0, bar_->sizeHint().height(), 0, 0);
}

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    const int frame = frameWidth();
    bar_->setGeometry(frame, frame, width() - 2 * frame, bar_->sizeHint().height());
}

void HelpWindow::search()
{
    const QString text = txtSearch->text();
    if (text.isEmpty()) {
        return;
    }
    if (!find(text)) {
        QTextCursor top = textCursor();
        top.movePosition(QTextCursor::Start);
        setTextCursor(top);
        find(text);
    }
}

void HelpWindow::load()
{
    const QString path = GeneralModule::helpFilePath();
    if (!QFileInfo(path).isReadable()) {
        setPlainText(tr("The help file %1 cannot be read.").arg(path));
        return;
    }
    setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
}

HelpWindow *HelpWindow::showHelp(const QString &section)
{
    HelpWindow &window = theWindow();
    window.stayUsableOver(QApplication::activeModalWidget());
    window.show();
    window.raise();
    window.activateWindow();
    window.goTo(window.hasSection(section) ? section : contents);
    return &window;
}

HelpWindow *HelpWindow::showHelpFor(const QWidget *widget)
{
    return showHelp(theWindow().sectionFor(widget));
}

void HelpWindow::installContextHelp()
{
    static QPointer<F1Handler> handler;
    if (!handler) {
        handler = new F1Handler(qApp);
        qApp->installEventFilter(handler);
    }
}

bool HelpWindow::hasSection(const QString &name) const
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name)) {
                return true;
            }
        }
    }
    return false;
}

QString HelpWindow::sectionFor(const QWidget *widget) const
{
    for (const QWidget *w = widget ? widget->window() : nullptr; w; w = w->parentWidget()) {
        if (w->isWindow() && !w->objectName().isEmpty() && hasSection(w->objectName())) {
            return w->objectName();
        }
    }
    return contents;
}

void HelpWindow::goTo(const QString &section)
{
    const QUrl shown = source();
    if (shown.isEmpty()) {
        return; // the help file could not be read: its message stays
    }
    QUrl target = shown;
    target.setFragment(section);
    if (target == shown) {
        scrollToAnchor(section); // the user may have scrolled away since
    } else {
        setSource(target, QTextDocument::HtmlResource);
    }
    if (section == contents) {
        verticalScrollBar()->setValue(0);
    }
}

void HelpWindow::stayUsableOver(QWidget *modal)
{
    // A modal window blocks every other window but its own: over one, the help becomes one of its windows.
    if (modal && modal != this && modal != parentWidget()) {
        moveTo(modal);
    }
}

void HelpWindow::moveTo(QWidget *owner)
{
    if (QWidget *old = parentWidget()) {
        old->removeEventFilter(this);
    }
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(owner, Qt::Window);
    if (shown) {
        setGeometry(place); // where the user sees it; a first showing is placed by the desktop
    }
    if (owner) {
        owner->installEventFilter(this);
    }
    if (shown) {
        show();
    }
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && (event->type() == QEvent::Hide || event->type() == QEvent::Close)) {
        // The modal window goes: the help stays open, over the window that opened it if that one is modal.
        moveTo(modalOwnerOf(parentWidget()->parentWidget()));
    }
    return QTextBrowser::eventFilter(watched, event);
}
