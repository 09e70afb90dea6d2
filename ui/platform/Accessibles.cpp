// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Accessibles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QWidget>

#include "LinkLabel.h"

namespace {

// A hidden control keeps its text and its part in the program; a screen reader has no use for
// it, and would offer it as an editable field nobody can see.
bool hiddenOnPurpose(const QWidget* widget) {
    return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget->isHidden();
}

// Qt's own list of a widget's children for its accessible, less the ones hidden on purpose.
class ShownChildren : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(shown().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = shown();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr || !child->object() || !child->object()->isWidgetType())
            return -1;
        return static_cast<int>(shown().indexOf(static_cast<QWidget*>(child->object())));
    }

  private:
    QList<QWidget*> shown() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && !child->isWindow() && !hiddenOnPurpose(child))
                children.append(child);
        }
        return children;
    }
};

// A label that opens something when clicked: announced as a link, pressed by the screen reader
// as by a click.
class LinkAccessible : public QAccessibleWidget {
  public:
    explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction())
            static_cast<LinkLabel*>(widget())->activate();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* accessibleOf(const QString& className, QObject* object) {
    if (className == QLatin1String("LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    auto* widget = static_cast<QWidget*>(object);
    // Reached only for a window that is a plain widget, as the main window is: Qt's dialogs and
    // main windows have accessibles of their own class, asked before this one.
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new ShownChildren(widget, QAccessible::Window);
    if (className == QLatin1String("QGroupBox")) {
        auto* group = static_cast<QGroupBox*>(object);
        return new ShownChildren(group, QAccessible::Grouping, group->title());
    }
    return nullptr;
}

} // namespace

void installAccessibles() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleOf);
        return true;
    }();
    Q_UNUSED(installed);
}
