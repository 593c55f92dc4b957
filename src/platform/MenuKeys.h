#pragma once

class QMenuBar;

namespace MenuKeys {

// The menu bar opens from the keyboard as desktop users expect: F10, or Alt pressed and released alone,
// opens its first menu (Alt with a menu's underlined letter opens that menu, as Qt does).
void enable(QMenuBar &bar);

} // namespace MenuKeys
