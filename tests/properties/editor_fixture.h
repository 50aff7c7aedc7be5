// The main window with one design window over a small report, driven as a person does:
// clicks on the design surface select controls, the control editors in the main
// window's Control Editors panel are clicked and typed into, and value windows are
// answered by the test.
#pragma once

#include "app/main_window.h"
#include "app/panel_area.h"
#include "controls_ui/drop_down.h"
#include "core/property_access.h"
#include "core/settings/preferences.h"
#include "core/settings/settings_store.h"
#include "design/design_geometry.h"
#include "design/design_surface.h"
#include "design/design_window.h"
#include "design/question_window.h"
#include "design/selection_list.h"
#include "document/class_registration.h"
#include "document/document_messages.h"
#include "document/vel_application.h"
#include "document/vel_design.h"
#include "engine/rp_bands.h"
#include "engine/rp_new_band.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "properties/prop_editor.h"
#include "properties/prop_editor_registry.h"
#include "properties/value_choosers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <memory>

class EditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings go to a file in the temporary directory. Preferences are copied before grid,
        // band names and keep-in-parent are turned off, so TearDown can restore them.
        ASSERT_TRUE(dir.isValid());
        classregistration::registerStorableClasses();
        useSettingsFile(dir.filePath(QStringLiteral("settings.conf")));
        savedPreferences = preferences();
        preferences().keepInParent = false;
        preferences().gridOn = false;
        preferences().showBandNames = false;
        // Every document message is collected in `messages`. The earlier handler and colour
        // chooser are kept so TearDown can put them back.
        previousMessages = docmessages::setHandler([this](const QString& text) { messages.append(text); });
        previousColor = choosers::colorChooser();
        main = std::make_unique<TfrmVelmor>();
        main->resize(1000, main->height());
        main->show();
        window = main->newReport();
        window->report()->setUnits(TRpUnit::MM);
        // Units are set to millimetres before the two bands, detail 400 and summary 300, are
        // added.
        detail = addBand(QStringLiteral("Detail"), TRpBandType::rbDetail, 400);
        summary = addBand(QStringLiteral("Summary"), TRpBandType::rbSummary, 300);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        choosers::colorChooser() = previousColor;
        // While the main window is destroyed, each yes/no/cancel question is answered No, so
        // nothing is saved and no question waits for a person. The answerer is cleared afterwards.
        setYesNoCancelAnswerer([](const QString&) { return TYesNoCancel::No; });
        main.reset();
        setYesNoCancelAnswerer({});
        // Deletes objects queued with deleteLater before the application's documents are closed
        // and the global handler and preferences are restored.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TVelApplication::instance().closeAll();
        docmessages::setHandler(std::move(previousMessages));
        preferences() = savedPreferences;
    }

    TRpBand* addBand(const QString& name, TRpBandType type, double height)
    {
        // The band is put into designing state and the view refreshed, so it appears on the
        // surface for clicks.
        TRpBand* band = rpNewBand(window->document(), window->report(), name, type, height);
        band->setDesigning(true);
        window->refreshView();
        return band;
    }

    // A control of class T on a band at pixel bounds.
    template <class T>
    T* add(const QString& name, QRect bounds, TControl* parent = nullptr)
    {
        // Created with the document as owner, on the detail band unless another parent is given.
        // refreshView runs after the bounds are set so the control can be clicked at once.
        auto* control = new T(window->document());
        control->setNameUnchecked(name);
        control->setParentControl(parent ? parent : detail);
        control->setBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        control->setDesigning(true);
        window->refreshView();
        return control;
    }

    TRpLabel* addLabel(const QString& name, QRect bounds)
    {
        auto* label = add<TRpLabel>(name, bounds);
        label->setCaption(name);
        return label;
    }

    void click(const TControl* control, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint inside = {2, 2})
    {
        // Clicks `inside` the control's top-left as placed in the report, 2,2 by default. Events
        // are processed afterwards so the selection and Control Editors panel are up to date.
        QTest::mouseClick(window->surface(), Qt::LeftButton, modifiers,
                          designgeometry::offsetInReport(control) + inside);
        QCoreApplication::processEvents();
    }

    // Clicks the first control and Shift-clicks the others.
    void select(const QList<TControl*>& controls)
    {
        for (qsizetype i = 0; i < controls.size(); ++i)
            click(controls[i], i ? Qt::ShiftModifier : Qt::NoModifier);
    }

    QWidget* panel() const { return main->controlEditors()->panel(); }

    QStringList shownEditors() const
    {
        QStringList names;
        // Names come in the order editorsIn gives them, and hidden editors are left out.
        for (TVelPropEditor* editor : propeditors::editorsIn(panel()))
            if (editor->isVisible())
                names.append(editor->objectName());
        return names;
    }

    TVelPropEditor* editor(const QString& name) const
    {
        // Only direct children of the panel count. A missing editor fails the test but returns
        // null, so the caller can go on.
        auto* found = panel()->findChild<TVelPropEditor*>(name, Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(found) << "editor " << name.toStdString() << " is not shown";
        return found;
    }

    template <class W>
    W* widget(const QString& editorName, const QString& widgetName) const
    {
        TVelPropEditor* holder = editor(editorName);
        // A missing editor or widget gives null instead of a crash, and the failure names both.
        W* found = holder ? holder->findChild<W*>(widgetName) : nullptr;
        EXPECT_TRUE(found) << widgetName.toStdString() << " in " << editorName.toStdString();
        return found;
    }

    void clickButton(const QString& editorName, const QString& buttonName)
    {
        if (auto* button = widget<QToolButton>(editorName, buttonName))
            QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Selects all text of a box and types over it.
    void typeInto(QLineEdit* box, const QString& text)
    {
        ASSERT_TRUE(box);
        box->setFocus();
        // Ctrl+A selects the box's whole text, so the keys replace it. Each key is sent on its
        // own, so "12" passes through "1" first. The undo checks above count on these steps.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
    }

    // Chooses an item of a drop-down list with the keyboard, as a person does.
    static void chooseItem(QComboBox* box, int index)
    {
        ASSERT_TRUE(box);
        ASSERT_GE(index, 0);
        box->setFocus();
        // Home goes to item 0, then each Down moves one item. Choosing index 3 passes items 1 and
        // 2, and each stop goes through the box's change handling.
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCoreApplication::processEvents();
    }

    // Chooses an item of a "display|value" drop-down with the Up and Down keys; headings
    // are stepped over as a person's keys step over them.
    static void chooseItem(TDropDown* box, int index)
    {
        ASSERT_TRUE(box);
        box->editBox()->setFocus();
        // The first pass presses Up while the current item is past `index`, the second presses
        // Down while it is before it. A key that does not move the index ends its pass. For
        // example, from 5 to 2, if Up skips a heading and lands on 1, the Down pass moves on to 2
        // or the first item past it.
        for (const auto& [ahead, key] : {std::pair{+1, Qt::Key_Up}, std::pair{-1, Qt::Key_Down}}) {
            while ((box->itemIndex() - index) * ahead > 0) {
                const int before = box->itemIndex();
                QTest::keyClick(box->editBox(), key);
                if (box->itemIndex() == before)
                    break;
            }
        }
        QCoreApplication::processEvents();
    }

    // The position of the item whose value part is `value`, or -1.
    static int itemWithValue(const TDropDown* box, const QString& value)
    {
        // Only the value part after the bar is compared, never the shown text.
        for (int index = 0; index < box->items().size(); ++index) {
            if (TDropDown::valuePart(box->items()[index]) == value)
                return index;
        }
        return -1;
    }

    // Runs `answer` on the modal window the next action opens.
    void whenModalOpens(std::function<void(QWidget*)> answer)
    {
        // The zero-delay timer fires only once an event loop runs, which is the modal window's own
        // loop after the action opens it. If no modal window is active then, the ASSERT fails
        // inside the timer and `answer` is not called.
        QTimer::singleShot(0, [answer = std::move(answer)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal) << "no modal window opened";
            answer(modal);
        });
    }

    // `path` is a dotted property path such as "Size.Left", read as text through props::getText.
    static QString text(QObject* object, const char* path) { return props::getText(object, QString::fromLatin1(path)); }

    QTemporaryDir dir;
    std::unique_ptr<TfrmVelmor> main;
    TVelDesignWindow* window = nullptr;
    TRpBand* detail = nullptr;
    TRpBand* summary = nullptr;
    // Holds every document message raised since SetUp, in order.
    QStringList messages;

private:
    // The global state SetUp replaces, put back by TearDown.
    Preferences savedPreferences;
    docmessages::Handler previousMessages;
    choosers::ColorChooser previousColor;
};
