#pragma once

#include <QWidget>

#include <initializer_list>

// Tab goes through the widgets in the order given, the order in which the window shows them.
inline void setTabChain(std::initializer_list<QWidget *> widgets)
{
    QWidget *previous = nullptr;
    for (QWidget *w : widgets) {
        if (previous) {
            QWidget::setTabOrder(previous, w);
        }
        previous = w;
    }
}
