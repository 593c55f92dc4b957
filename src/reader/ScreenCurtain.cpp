/*
 * Covers a form's grid with a still picture from construction to destruction, so the next screen
 * can be built underneath in between. The constructor grabs the grid into a child label. The
 * destructor removes that label at once or hands it to a fade.
 */
#include "reader/ScreenCurtain.h"

#include "catalogue/PictureBox.h"
#include "platform/UserSettings.h"
#include "reader/PictureScreen.h"
#include "reader/ReaderLegend.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

ScreenCurtain::ScreenCurtain(PictureScreen &form)
{
    if (!form.isVisible()) {
        return; // nothing shown yet: nothing to hide
    }
    // The grid only: the legend and the buttons below it change in place and keep taking the mouse.
    const QRect grid(0, 0, form.width(), form.legendArea()->y());
    if (grid.isEmpty()) {
        return;
    }
    still_ = new QLabel(&form);
    still_->setObjectName(QStringLiteral("screenCurtain"));
    still_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label is not shown yet, so it does not appear in its own picture.
    still_->setPixmap(form.grab(grid));
    still_->setGeometry(grid);
    still_->show();
    still_->raise();
}

ScreenCurtain::~ScreenCurtain()
{
    // Also null when the form was destroyed meanwhile and took the label with it.
    if (!still_) {
        return;
    }
    if (!crossFade()) {
        delete still_;
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(still_);
    still_->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", still_);
    fade->setDuration(fadeMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // The label outlives this object while it fades; effect and animation are its children and go
    // with it.
    QObject::connect(fade, &QPropertyAnimation::finished, still_.data(), &QObject::deleteLater);
    fade->start();
}

bool ScreenCurtain::crossFade()
{
    return GeneralModule::GetUserSetting(QStringLiteral("Reader"), QStringLiteral("CrossFade")) == u'1';
}
