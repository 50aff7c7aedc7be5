// The parameter list of a parameter text: every parameter of every query of the report,
// chosen by a person in the Control Editors strip, binds the control to that query and
// parameter as one undo step; "None" lets go of both.
#include "editor_fixture.h"

#include "controls/vel_rp_param.h"
#include "data/params.h"
#include "data/local/query.h"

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

    QStringList items(QComboBox* box) const
    {
        QStringList texts;
        for (int index = 0; box && index < box->count(); ++index)
            texts.append(box->itemText(index));
        return texts;
    }
};

TEST_F(QueryParamEditorTest, ChoosingAParameterBindsTheControlToItsQueryAndName)
{
    TQuery* cities = addQuery(QStringLiteral("Cities"), QStringLiteral("SELECT * FROM CITY WHERE COUNTRY = :COUNTRY AND SIZE > :LEAST"));
    TQuery* orders = addQuery(QStringLiteral("Orders"), QStringLiteral("SELECT * FROM ORDERS WHERE REGION = :REGION"));
    auto* param = add<TVelRpParam>(QStringLiteral("Param1"), {10, 10, 80, 20});
    click(param);
    auto* list = widget<QComboBox>("propParam", "Params");
    ASSERT_TRUE(list);
    EXPECT_EQ(items(list), (QStringList{"None", "Cities.COUNTRY", "Cities.LEAST", "Orders.REGION"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("None"));

    struct Choice {
        const char* item;
        TQuery* query;
        const char* name;
    };
    const Choice choices[] = {{"Cities.LEAST", cities, "LEAST"}, {"Orders.REGION", orders, "REGION"}, {"None", nullptr, ""}};
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.item);
        auto* box = widget<QComboBox>("propParam", "Params");
        chooseItem(box, box->findText(QString::fromLatin1(choice.item)));
        EXPECT_EQ(param->query(), choice.query);
        EXPECT_EQ(param->paramName(), QString::fromLatin1(choice.name));
        EXPECT_EQ(param->caption(), QString::fromLatin1(choice.name)) << "the design surface shows the parameter name";
        // Selecting the control afresh shows what it is bound to.
        click(detail, Qt::NoModifier, {300, 300});
        click(param);
        EXPECT_EQ(widget<QComboBox>("propParam", "Params")->currentText(), QString::fromLatin1(choice.item));
    }
}

TEST_F(QueryParamEditorTest, AChoiceIsUndoneInOneStep)
{
    TQuery* cities = addQuery(QStringLiteral("Cities"), QStringLiteral("SELECT * FROM CITY WHERE COUNTRY = :COUNTRY"));
    TQuery* orders = addQuery(QStringLiteral("Orders"), QStringLiteral("SELECT * FROM ORDERS WHERE REGION = :REGION"));
    auto* param = add<TVelRpParam>(QStringLiteral("Param1"), {10, 10, 80, 20});
    param->setQuery(orders);
    param->setParamName(QStringLiteral("REGION"));
    click(param);
    auto* list = widget<QComboBox>("propParam", "Params");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentText(), QStringLiteral("Orders.REGION"));
    chooseItem(list, list->findText(QStringLiteral("Cities.COUNTRY")));
    ASSERT_EQ(param->query(), cities);
    window->undoStack()->undo();
    EXPECT_EQ(param->query(), orders);
    EXPECT_EQ(param->paramName(), QStringLiteral("REGION"));
    window->undoStack()->redo();
    EXPECT_EQ(param->query(), cities);
    EXPECT_EQ(param->paramName(), QStringLiteral("COUNTRY"));
}

} // namespace
