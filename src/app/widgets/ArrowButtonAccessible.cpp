/*
 * Exposes ArrowButtons to assistive tools as push buttons through an accessibility factory. The
 * first ArrowButton to call ExposeAsButton installs the factory and removes any plain interface Qt
 * had already cached for it. The interface's press action calls ArrowButton::click.
 */
#include "app/widgets/ArrowButtonAccessible.h"

#include "app/widgets/ArrowButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace veltra {

namespace {

class ArrowButtonAccessible : public QAccessibleWidget
{
public:
    explicit ArrowButtonAccessible(ArrowButton* arrow)
        : QAccessibleWidget(arrow, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        // The press action is listed first, ahead of the base widget's actions.
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<ArrowButton*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(name);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    if (auto* arrow = qobject_cast<ArrowButton*>(object))
        return new ArrowButtonAccessible(arrow);
    return nullptr;
}

} // namespace

void ExposeAsButton(ArrowButton* arrow)
{
    // The static initialiser installs the factory only on the first call.
    static const bool installed = (QAccessible::installFactory(Factory), true);
    (void)installed;
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(arrow);
    // A cached interface that is not an ArrowButtonAccessible is deleted, so the next query goes
    // through the factory and builds the button interface.
    if (made && !dynamic_cast<ArrowButtonAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace veltra
