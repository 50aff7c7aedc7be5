// The parameter list of a parameter text: every parameter of every query of the report,
// chosen by a person in the Control Editors strip, binds the control to that query and
// parameter as one undo step; "None" lets go of both.
#include "editor_fixture.h"

#include "controls/vel_rp_param.h"
#include "data/params.h"
#include "data/local/query.h"

#include <QListWidget>

namespace {

class QueryParamEditorTest : public EditorTest {
protected:
    TQuery* addQuery(const QString& name, const QString& sql)
    {
        auto* query = new TQuery(window->document());
        query->setName(name);
        query->sql()->setText(sql);
        return query;
    }

    // The texts the open list shows, read by opening it with Alt+Down.
    static QStringList shownItems(TDropDown* box)
    {
        QStringList texts;
        box->editBox()->setFocus();
        QTest::keyClick(box->editBox(), Qt::Key_Down, Qt::AltModifier);
        QListWidget* list = box->list();
        for (int index = 0; list && index < list->count(); ++index)
            texts.append(list->item(index)->text());
        if (list)
            QTest::keyClick(list, Qt::Key_Escape);
        QCoreApplication::processEvents();
        return texts;
    }

    // Opens the list with a click on the drop button and clicks the row that shows `text`.
    static void clickItem(TDropDown* box, const QString& text)
    {
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - box->buttonWidth() / 2 - 1, box->height() / 2));
        QCoreApplication::processEvents();
        QListWidget* list = box->list();
        ASSERT_TRUE(list) << "a click on the button opens the list";
        const QList<QListWidgetItem*> rows = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << text.toStdString();
        const QRect row = list->visualItemRect(rows.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCoreApplication::processEvents();
    }

    TDropDown* params() { return widget<TDropDown>("propParam", "Params"); }

    // A parameter text bound to the REGION parameter of an Orders query, selected.
    TVelRpParam* boundToOrders(TQuery*& orders)
    {
        orders = addQuery(QStringLiteral("Orders"), QStringLiteral("SELECT * FROM ORDERS WHERE REGION = :REGION"));
        auto* param = add<TVelRpParam>(QStringLiteral("Param1"), {10, 10, 80, 20});
        param->setQuery(orders);
        param->setParamName(QStringLiteral("REGION"));
        click(param);
        return param;
    }
};

TEST_F(QueryParamEditorTest, ChoosingAParameterBindsTheControlToItsQueryAndName)
{
    TQuery* cities = addQuery(QStringLiteral("Cities"), QStringLiteral("SELECT * FROM CITY WHERE COUNTRY = :COUNTRY AND SIZE > :LEAST"));
    TQuery* orders = addQuery(QStringLiteral("Orders"), QStringLiteral("SELECT * FROM ORDERS WHERE REGION = :REGION"));
    auto* param = add<TVelRpParam>(QStringLiteral("Param1"), {10, 10, 80, 20});
    click(param);
    ASSERT_TRUE(params());
    EXPECT_TRUE(params()->lines()) << "the parameter list is a drop-down with group headings";
    EXPECT_EQ(shownItems(params()), (QStringList{"None", "Cities.COUNTRY", "Cities.LEAST", "Orders.REGION"}));
    EXPECT_EQ(params()->text(), QStringLiteral("None"));

    struct Choice {
        const char* item;
        TQuery* query;
        const char* name;
        bool byMouse;
    };
    const Choice choices[] = {{"Cities.LEAST", cities, "LEAST", false},
                              {"Orders.REGION", orders, "REGION", true},
                              {"Cities.COUNTRY", cities, "COUNTRY", true},
                              {"None", nullptr, "", false}};
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.item);
        const QString item = QString::fromLatin1(choice.item);
        if (choice.byMouse)
            clickItem(params(), item);
        else
            chooseItem(params(), int(params()->items().indexOf(item)));
        EXPECT_EQ(param->query(), choice.query);
        EXPECT_EQ(param->paramName(), QString::fromLatin1(choice.name));
        EXPECT_EQ(param->caption(), QString::fromLatin1(choice.name)) << "the design surface shows the parameter name";
        // Selecting the control afresh shows what it is bound to.
        click(detail, Qt::NoModifier, {300, 300});
        click(param);
        EXPECT_EQ(params()->text(), item);
    }
}

TEST_F(QueryParamEditorTest, AChoiceIsUndoneInOneStep)
{
    TQuery* cities = addQuery(QStringLiteral("Cities"), QStringLiteral("SELECT * FROM CITY WHERE COUNTRY = :COUNTRY"));
    TQuery* orders = nullptr;
    TVelRpParam* param = boundToOrders(orders);
    ASSERT_TRUE(params());
    EXPECT_EQ(params()->text(), QStringLiteral("Orders.REGION"));
    clickItem(params(), QStringLiteral("Cities.COUNTRY"));
    ASSERT_EQ(param->query(), cities);
    window->undoStack()->undo();
    EXPECT_EQ(param->query(), orders);
    EXPECT_EQ(param->paramName(), QStringLiteral("REGION"));
    window->undoStack()->redo();
    EXPECT_EQ(param->query(), cities);
    EXPECT_EQ(param->paramName(), QStringLiteral("COUNTRY"));
}

// Typing a name that is no item lets go of the binding, as choosing "None" does.
TEST_F(QueryParamEditorTest, TypingAnUnknownNameLetsGoOfTheQuery)
{
    TQuery* orders = nullptr;
    TVelRpParam* param = boundToOrders(orders);
    ASSERT_TRUE(params());
    typeInto(params()->editBox(), QStringLiteral("orders.region"));
    EXPECT_EQ(params()->itemIndex(), 1) << "a typed display text chooses its item, whatever its case";
    EXPECT_EQ(param->query(), orders);
    typeInto(params()->editBox(), QStringLiteral("Orders.NOTHING"));
    EXPECT_EQ(param->query(), nullptr);
    EXPECT_TRUE(param->paramName().isEmpty());
}

} // namespace
