#include "platform/MenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

namespace {

void openFirstMenu(QMenuBar &bar)
{
    for (QAction *menu : bar.actions()) {
        if (menu->isVisible() && menu->isEnabled() && !menu->isSeparator()) {
            bar.setActiveAction(menu);
            return;
        }
    }
}

// Alt pressed and released with no other key between opens the menu bar, as F10 does. Qt leaves this to
// the style, which under most Linux styles does nothing.
class AltAlone : public QObject {
public:
    explicit AltAlone(QMenuBar &bar) : QObject(&bar), bar_(bar) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A key that is a shortcut arrives as its override only.
        const bool press = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType()) {
            if (event->type() == QEvent::MouseButtonPress) {
                armed_ = false;
            }
            return false;
        }
        // Seen again as it climbs from the focus widget to its window, which changes nothing.
        if (static_cast<QWidget *>(watched)->window() != bar_.window()) {
            return false;
        }
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool alt = key->key() == Qt::Key_Alt && !(key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier));
        if (press) {
            armed_ = alt && !key->isAutoRepeat() && (armed_ || event->type() == QEvent::KeyPress);
            return false;
        }
        if (alt && armed_) {
            armed_ = false;
            openFirstMenu(bar_);
            return true;
        }
        return false;
    }

private:
    QMenuBar &bar_;
    bool armed_ = false;
};

} // namespace

namespace MenuKeys {

void enable(QMenuBar &bar)
{
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar.window());
    QObject::connect(f10, &QShortcut::activated, &bar, [&bar] { openFirstMenu(bar); });
    qApp->installEventFilter(new AltAlone(bar));
}

} // namespace MenuKeys
