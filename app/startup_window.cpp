#include "app/startup_window.h"

#include "app/app_pictures.h"
#include "workspace/screen_placement.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kBorder = 2;

} // namespace

TfrmStartUp::TfrmStartUp(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStartUp"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(kBorder);
    auto* picture = new QLabel(m_panel);
    picture->setObjectName(QStringLiteral("Image1"));
    const QPixmap image = apppictures::startUpPicture();
    picture->setPixmap(image);
    picture->setGeometry(kBorder, kBorder, image.width(), image.height());
    m_panel->resize(image.width() + 2 * kBorder, image.height() + 2 * kBorder);
    m_ok = new QPushButton(QStringLiteral("OK"), m_panel);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    m_ok->resize(64, 24);
    m_ok->move(m_panel->width() - m_ok->width() - 10, m_panel->height() - m_ok->height() - 10);
    m_ok->hide();
    connect(m_ok, &QPushButton::clicked, this, &TfrmStartUp::close);
    // The window takes the size of its panel, which sits at its top left.
    m_panel->move(0, 0);
    setFixedSize(m_panel->size());
    centreOnScreen(this);
}

void TfrmStartUp::showOkButton()
{
    m_ok->show();
    m_ok->setFocus();
}

void TfrmStartUp::showOver(QWidget* mainWindow)
{
    const QPoint position = pos();
    setParent(mainWindow, windowFlags());
    move(position);
    show();
    raise();
    qApp->installEventFilter(this);
}

// A main or design window that appears later would cover the window where nothing keeps
// it on top, so it raises itself again once that window is shown. Dialogs and menus stay
// above it. A modal window (the preview of a report given with /PREVIEW) takes all input,
// so the window, which could then neither be clicked nor covered, closes instead.
bool TfrmStartUp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->windowType() == Qt::Window && isVisible()) {
            if (widget->isModal())
                QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmStartUp::keyPressEvent(QKeyEvent* event)
{
    if (m_ok->isVisible() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                              || event->key() == Qt::Key_Escape)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
