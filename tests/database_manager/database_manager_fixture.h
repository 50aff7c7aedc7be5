// The database manager's test fixture: the main window with its manager, the example
// SQLite database made from the examples' SQL text, the manager's questions answered
// and recorded, and helpers that click the manager's buttons, menus and pages.
#pragma once

#include "main_window_fixture.h"
#include "runner_support.h"

#include "core/stream/component_stream.h"
#include "core/stream/text_stream.h"
#include "data/data_source.h"
#include "data/local/query.h"
#include "data/local/table.h"
#include "data_ui/datamodule_link_window.h"
#include "data_ui/db_manager.h"
#include "design/dsgn_panel.h"
#include "design/edit_panel.h"
#include "document/report_file.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

// The example database, built from the examples' SQL text.
inline QString makeExampleDatabase(const QString& path)
{
    const QString connection = QStringLiteral("example-maker");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (!db.open())
            return {};
        const QString sql = QString::fromUtf8(testsupport::readFile(QStringLiteral(VELMOR_SOURCE_DIR "/examples/data/examples.sql")));
        QSqlQuery query(db);
        for (const QString& statement : sql.split(QLatin1Char(';'))) {
            QStringList lines;
            for (const QString& line : statement.split(QLatin1Char('\n')))
                if (!line.trimmed().startsWith(QLatin1String("--")))
                    lines.append(line);
            const QString text = lines.join(QLatin1Char('\n')).trimmed();
            if (!text.isEmpty() && !query.exec(text))
                return {};
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return path;
}

// The first column of every row a query gives.
inline QStringList columnValues(const QString& path, const QString& sql)
{
    QStringList values;
    const QString connection = QStringLiteral("example-reader");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(sql, db);
        while (query.next())
            values.append(query.value(0).toString());
    }
    QSqlDatabase::removeDatabase(connection);
    return values;
}

inline QStringList customerNames(const QString& path)
{
    return columnValues(path, QStringLiteral("SELECT NAME FROM CUSTOMERS ORDER BY ID"));
}

class DatabaseManagerTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        database = makeExampleDatabase(dir.filePath(QStringLiteral("examples.db")));
        ASSERT_FALSE(database.isEmpty());
        previousConfirmer = TfrmDbManager::setConfirmer([this](const QString& question) {
            questions.append(question);
            return confirmAnswer;
        });
    }
    void TearDown() override
    {
        TfrmDbManager::setConfirmer(previousConfirmer);
        setDataModuleFileChooser({});
        MainWindowFixture::TearDown();
    }

    TfrmDbManager* manager() const { return window->databaseManager(); }

    template <class T>
    T* child(const char* name) const
    {
        return manager()->findChild<T*>(QLatin1String(name));
    }

    // File, New with a detail band, then View, Tables.
    TVelDesignWindow* newReportInManager()
    {
        window->commandAction(TVelCommand::New)->trigger();
        TVelDesignWindow* design = window->activeDesignWindow();
        detail = rpNewBand(design->document(), design->report(), QStringLiteral("Detail"), TRpBandType::rbDetail, 100);
        detail->setDesigning(true);
        design->undoStack()->setClean();
        window->commandAction(TVelCommand::Tables)->trigger();
        QCoreApplication::processEvents();
        return design;
    }

    // Clicks a button and presses a key in the menu it pops up.
    void chooseFromMenu(const char* button, Qt::Key key, int downs = 0)
    {
        auto* b = child<QToolButton>(button);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << button << " shows no menu";
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, key);
        QCoreApplication::processEvents();
    }

    // The Report page's Add... opens the datamodule link dialog; the datamodule `toLink` is
    // moved to the report's side with "<", `toUnlink` (when given) away from it with ">",
    // and the dialog confirmed.
    void linkInDialog(const QString& toLink, const QString& toUnlink = {})
    {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmDmLink*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "Add... opens no link dialog";
            const auto move = [](QListWidget* list, const QString& name, QPushButton* arrow) {
                const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1) << name.toStdString();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
                QTest::mouseClick(arrow, Qt::LeftButton);
            };
            if (!toUnlink.isEmpty())
                move(dialog->reportList(), toUnlink, dialog->toDataModules());
            move(dialog->dataModuleList(), toLink, dialog->toReport());
            dialog->accept();
            answered = true;
        });
        auto* add = child<QToolButton>("btnAdd");
        QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(answered);
    }

    // Sbadd's menu: "&A  Table", "&B  Query" ...
    TDataSet* addDataSet(Qt::Key letter)
    {
        chooseFromMenu("sbAdd", letter);
        return manager()->selectedDataSet();
    }

    TQuery* addCustomersQuery(const QString& sql = QStringLiteral("SELECT ID, NAME, CITY FROM CUSTOMERS ORDER BY ID"))
    {
        auto* query = qobject_cast<TQuery*>(addDataSet(Qt::Key_B));
        if (query) {
            query->setDatabaseName(database);
            query->sql()->setText(sql);
            // The panel shows what the query now holds, so that applying it later (when
            // another dataset is chosen) keeps the statement.
            if (TVelDsgnPanel* panel = manager()->currentPanel() ? manager()->currentPanel()->findDsgnPanel() : nullptr)
                panel->componentToPanel();
        }
        return query;
    }

    void clickPage(const char* pageName)
    {
        auto* pages = child<QTabWidget>("Pages");
        const int index = pages->indexOf(child<QWidget>(pageName));
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
    }

    // Chooses the primary dataset's item by keyboard from "[ None ]".
    void choosePrimary(int downs)
    {
        clickPage("pnlReport");
        auto* combo = child<QComboBox>("rpDataSet");
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
    }

    TRpDBText* placeField(TVelDesignWindow* design, TDataSet* dataSet, const QString& field)
    {
        auto* text = qobject_cast<TRpDBText*>(design->placeObject(QStringLiteral("TRpDBText"), detail, QPoint(10, 10)));
        if (text)
            design->editProperties(QStringLiteral("Field"), {text}, {}, [&] {
                text->setDataSet(dataSet);
                text->setDataField(field);
            });
        return text;
    }

    static QByteArray reportBytes(TVelDesignWindow* design)
    {
        return reportfile::encodeReport(*design->document(), true);
    }

    // The edit just made is one undo step from `before`, the file when the stack stood at
    // `steps`; undo and redo give back each file exactly, and the edit stays done.
    void expectOneStep(TVelDesignWindow* design, const QByteArray& before, int steps)
    {
        const QByteArray after = reportBytes(design);
        EXPECT_NE(after, before);
        EXPECT_EQ(design->undoStack()->index(), steps + 1) << "one undo step";
        window->commandAction(TVelCommand::Undo)->trigger();
        EXPECT_EQ(reportBytes(design), before);
        window->commandAction(TVelCommand::Redo)->trigger();
        EXPECT_EQ(reportBytes(design), after);
    }

    QString database;
    QStringList questions;
    bool confirmAnswer = true;
    TfrmDbManager::Confirmer previousConfirmer;
};
