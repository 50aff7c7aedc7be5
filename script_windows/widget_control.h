// TWidgetControl: the part every control of a script dialog shares. The control is a
// component with published properties (what scripts and files see); a Qt widget shows it
// and follows its bounds, visibility, enabled state and visual parent. The widget tells
// the control's notifications: a click (for widgets without a click signal of their
// own), a double click and, for controls that take the focus, entering and leaving.
#pragma once

#include "scripting/win_control.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <type_traits>

// A control whose widget holds the widgets of its child controls.
class IScriptWidgetHost {
public:
    virtual ~IScriptWidgetHost() = default;
    virtual QWidget* childArea() const = 0;
};

template <class Base>
class TWidgetControl : public Base, public IScriptWidgetHost {
    static_assert(std::is_base_of_v<TClickableControl, Base>);

public:
    using Base::Base;
    ~TWidgetControl() override { delete m_widget.data(); }

    QWidget* widget() const { return m_widget; }
    QWidget* childArea() const override { return m_widget; }

    void setBounds(int left, int top, int width, int height) override
    {
        Base::setBounds(left, top, width, height);
        if (m_widget)
            m_widget->setGeometry(left, top, width, height);
    }
    void setVisible(bool visible) override
    {
        Base::setVisible(visible);
        showIfPlaced();
    }
    void setEnabled(bool enabled) override
    {
        Base::setEnabled(enabled);
        if (m_widget)
            m_widget->setEnabled(enabled);
    }

protected:
    // Takes the widget over (the control deletes it) and lets it tell the notifications;
    // `tellsClicks` when the widget's own click signal is connected to click().
    void attach(QWidget* widget, bool tellsClicks)
    {
        m_widget = widget;
        m_tellsClicks = tellsClicks;
        watch(widget);
        widget->hide();
    }
    // Notifications of a widget inside the control's widget (the buttons of a group, the
    // area of a scroll box).
    void watch(QWidget* widget) { widget->installEventFilter(this); }

    void parentChanged() override
    {
        Base::parentChanged();
        if (!m_widget)
            return;
        auto* host = dynamic_cast<IScriptWidgetHost*>(this->parentControl());
        m_widget->setParent(host ? host->childArea() : nullptr);
        m_widget->setGeometry(this->bounds());
        showIfPlaced();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // A release the clicked widget leaves unhandled travels on to its parents;
            // only the widget that was clicked tells it.
            if (!m_tellsClicks && watched == clickedWidget(watched, static_cast<QMouseEvent*>(event)))
                emit this->click();
            break;
        case QEvent::MouseButtonDblClick:
            emit this->dblClick();
            break;
        case QEvent::FocusIn:
            if constexpr (std::is_base_of_v<TWinControl, Base>) {
                if (!m_hasFocus) {
                    m_hasFocus = true;
                    emit this->enter();
                }
            }
            break;
        case QEvent::FocusOut:
            // Focus moving between the widgets of one control stays inside it.
            if constexpr (std::is_base_of_v<TWinControl, Base>) {
                QWidget* next = QApplication::focusWidget();
                if (m_hasFocus && !(next && m_widget && m_widget->isAncestorOf(next))) {
                    m_hasFocus = false;
                    emit this->exit();
                }
            }
            break;
        default:
            break;
        }
        return Base::eventFilter(watched, event);
    }

private:
    // The innermost widget under the mouse in the window of `watched`.
    static QWidget* clickedWidget(QObject* watched, const QMouseEvent* event)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return nullptr;
        QWidget* window = widget->window();
        QWidget* innermost = window->childAt(window->mapFromGlobal(event->globalPosition().toPoint()));
        return innermost ? innermost : window;
    }

    // A widget without a place on a dialog stays hidden instead of becoming a window.
    void showIfPlaced()
    {
        if (m_widget)
            m_widget->setVisible(this->visible() && m_widget->parentWidget());
    }

    QPointer<QWidget> m_widget;
    bool m_tellsClicks = false;
    bool m_hasFocus = false;
};
