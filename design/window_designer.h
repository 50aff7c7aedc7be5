// TVelWindowDesigner: the designer interface over one design window.
#pragma once

#include "design/designer_interface.h"

#include <QPointer>

class TVelDesignWindow;

class TVelWindowDesigner : public IVelDesigner {
public:
    // The window may be left out here and given later through setWindow.
    explicit TVelWindowDesigner(TVelDesignWindow* window = nullptr);

    TVelDesignWindow* window() const;
    void setWindow(TVelDesignWindow* window);

    QString getComponentPath(const TComponent* component) const override;
    QStringList getComponentNames(const QMetaObject& classFilter) const override;
    QList<TFieldDescEntry> getFieldNames() const override;

private:
    // A guarded pointer that owns nothing: it reads as null once the window is destroyed, so the
    // queries then see no window.
    QPointer<TVelDesignWindow> m_window;
};
