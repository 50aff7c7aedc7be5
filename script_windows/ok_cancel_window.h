// TfrmVelOkCancel: the dialog a script builds for itself. It holds an empty scroll box
// named "ScrollBox" that fills it above a strip with "OK" (the default button, modal
// result 1) and "Cancel" (modal result 2). A script makes it with getinstance, puts
// controls made with the dialog's getinstance on the scroll box, and calls showmodal.
#pragma once

#include "scripting/system_invokers.h"
#include "scripting/win_control.h"

#include <QDialog>
#include <QPointer>

class TDialogScrollBox;

class TfrmVelOkCancel : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    explicit TfrmVelOkCancel(TComponent* owner = nullptr);
    ~TfrmVelOkCancel() override;

    QString caption() const;
    void setCaption(const QString& caption);
    void setBounds(int left, int top, int width, int height) override;

    TDialogScrollBox* scrollBox() const { return m_scrollBox; }
    QDialog* window() const { return m_window; }

    // Shows the dialog centred on the screen until it is closed: kOk or kCancel.
    int showModal();

protected:
    // The bounds follow the window as the person moves and sizes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QDialog> m_window;
    TDialogScrollBox* m_scrollBox = nullptr;
};

// The dialog's invoker: "showmodal" besides the members of a windowed control.
class TfrmVelOkCancelInvoke : public TWinControlInvoke {
    Q_OBJECT
public:
    using TWinControlInvoke::TWinControlInvoke;
    bool hasName(const QString& name) const override;
    bool execute(const QString& name, const vbs::Arguments& args, vbs::Variant& result) override;
};
