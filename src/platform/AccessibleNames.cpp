/*
 * Gives controls the names a screen reader speaks. A label passes its cleaned caption to its
 * control, while a combo box is marked with a dynamic property. The accessibility factory looks
 * for that mark when Qt first asks for the box's interface, which Qt then keeps, so a box has to
 * be named before that.
 */
#include "platform/AccessibleNames.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const char *const namedCombo = "accessibleNameIsName";

class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *combo = static_cast<const QComboBox *>(widget());
        switch (t) {
        case QAccessible::Name:
            return combo->accessibleName();
        case QAccessible::Value:
            return combo->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface *namedComboFactory(const QString &, QObject *object)
{
    auto *combo = qobject_cast<QComboBox *>(object);
    if (combo && combo->property(namedCombo).toBool()) {
        return new NamedComboBox(combo);
    }
    // Null hands the object on, so unmarked combo boxes keep Qt's own interface.
    return nullptr;
}

} // namespace

namespace AccessibleNames {

void nameByLabel(QLabel &label, QWidget &control)
{
    label.setBuddy(&control);
    QString name = label.text();
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    // "&Folder :" is "Folder :" by now; losing the colon leaves a trailing space, hence the second
    // trim.
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    control.setAccessibleName(name.trimmed());
}

void nameCombo(QComboBox &combo, const QString &name)
{
    static const bool installed = [] {
        QAccessible::installFactory(namedComboFactory);
        return true;
    }();
    (void)installed;
    combo.setProperty(namedCombo, true);
    combo.setAccessibleName(name);
    // Null unless the box is editable.
    if (QLineEdit *edit = combo.lineEdit()) {
        edit->setAccessibleName(name); // where the value is typed
    }
}

} // namespace AccessibleNames
