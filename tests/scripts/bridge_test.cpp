// The automation bridge as a script sees it: the document's components by name, their
// published properties converted by kind, and the invokers' members.
#include "script_report_fixture.h"

#include "core/font.h"
#include "data/data_notices.h"
#include "data/field.h"
#include "data/local/query.h"
#include "data/params.h"
#include "document/vel_design.h"
#include "engine/generation/rp_run_session.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"
#include "scripting/rp_script.h"
#include "scripting/rp_vcl_dispatch.h"

namespace scripttest {
namespace {

// Each test gets a fresh document built by buildDocument with no script and no sub-detail band.
// Messages, beeps and script errors are caught in the fields below, and the document is registered
// as the script object "Owner". Tests then call run() with a few statements at a time.
class BridgeTest : public ScriptReportTest {
protected:
    void SetUp() override
    {
        // The base SetUp creates the orders database and sets m_database, which buildDocument
        // hands to the Orders query, so it has to run first.
        ScriptReportTest::SetUp();
        buildDocument(m_document, QString());
        // Mark is the label that buildDocument places in the Detail band with the caption "plain";
        // most tests read or change it.
        m_mark = qobject_cast<TRpLabel*>(m_document.findComponent(u"Mark"));
        ASSERT_TRUE(m_mark);
        // The message display and beep hooks are global and capture this, so TearDown has to clear
        // them before the fixture is destroyed.
        datanotices::setMessageDisplay([this](const QString& text) { m_messages.append(text); });
        datanotices::setBeep([this] { ++m_beeps; });
        // A script error reaches only this list. Tests count its entries to prove that exactly one
        // statement failed.
        m_script.setErrorDisplay([this](const QString& text) { m_errors.append(text); });
        m_script.addNamedObject(QStringLiteral("Owner"), std::make_shared<TRpVcl2Dispatch>(&m_document), true);
    }

    void TearDown() override
    {
        // Empty hooks keep later tests in the same process from calling into this dead fixture.
        datanotices::setMessageDisplay({});
        datanotices::setBeep({});
    }

    // Runs the statements as the body of a Sub; answers what showmessage received.
    QStringList run(const QString& statements)
    {
        // Both lists are cleared on each call, so the results belong to this run alone. m_beeps is
        // not cleared and counts for the whole test.
        m_messages.clear();
        m_errors.clear();
        // For example, "showmessage Mark.Caption" becomes the text "Sub Check\nshowmessage
        // Mark.Caption\nEnd Sub". The text is set again on every call, because an error empties
        // the script (see ScriptHostErrorsAndNamedObjects).
        m_script.setScriptText(QStringLiteral("Sub Check\n%1\nEnd Sub").arg(statements));
        m_script.callProcedure(QStringLiteral("Check"));
        return m_messages;
    }

    TfrmVelDesign m_document;
    TRpLabel* m_mark = nullptr;
    TRpScript m_script;
    QStringList m_messages;
    QStringList m_errors;
    int m_beeps = 0;
};

TEST_F(BridgeTest, PublishedPropertiesAreReadAndWrittenByKind)
{
    // "plain" is the caption buildDocument gave Mark.
    EXPECT_EQ(run(QStringLiteral("showmessage Mark.Caption")), QStringList{QStringLiteral("plain")});

    // Each assignment is converted by the property's kind. "clRed" is read as a colour identifier,
    // 12.9 becomes the integer 12, and "TACENTER" matches taCenter regardless of case.
    run(QStringLiteral("Mark.Font.Color = \"clRed\"\nMark.Tag = 12.9\nMark.Alignment = \"TACENTER\""));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_mark->font()->color(), TColor::fromIdentifier(u"clRed").value());
    EXPECT_EQ(m_mark->tag(), 12);
    EXPECT_EQ(m_mark->alignment(), TAlignment::taCenter);

    // Negative numbers truncate toward zero; a text that names no value changes nothing.
    run(QStringLiteral("Mark.Tag = -7.9\nMark.Alignment = \"taSideways\""));
    // -7.9 gives -7 because the value is truncated; rounding down would give -8.
    EXPECT_EQ(m_mark->tag(), -7);
    // The alignment is still taCenter from the earlier statement, because "taSideways" matches no
    // member.
    EXPECT_EQ(m_mark->alignment(), TAlignment::taCenter);

    // A set cannot be assigned: a beep, and the style stays.
    const auto style = m_mark->font()->style();
    run(QStringLiteral("Mark.Font.Style = 1"));
    // Only this statement beeps in this test, so the counter, which started at 0, is now 1.
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(m_mark->font()->style(), style);

    // Booleans come back as booleans, enumerations as their ordinal.
    EXPECT_EQ(run(QStringLiteral("showmessage TypeName(Mark.Enabled) & \" \" & Mark.Alignment")),
              QStringList{QStringLiteral("Boolean 2")});
}

TEST_F(BridgeTest, ObjectsAreAssignedByReferenceOnlyWhenTheClassFits)
{
    // Set shares the font object rather than copying its values, so the later change to
    // TitleLabel's height is also Mark's. Here only the absence of errors is checked.
    run(QStringLiteral("Set Mark.Font = TitleLabel.Font\nTitleLabel.Font.Height = -30\nshowmessage Mark.Font.Height"));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
    // A report whose dataset is set to a label: refused with a message, nothing changes.
    run(QStringLiteral("Set Report.DataSet = Mark"));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().contains(QLatin1String("Invalid property value"))) << m_errors.first().toStdString();
    // The report keeps the Orders query that buildDocument gave it.
    EXPECT_TRUE(m_document.report()->dataSet());
}

TEST_F(BridgeTest, ComponentsAreReachedByNameAndWithTheCompPrefix)
{
    // This label is deliberately named like the document's own Caption property, so a plain name
    // and the comp_ prefix resolve differently.
    auto* caption = new TRpLabel(&m_document);
    caption->setNameUnchecked(QStringLiteral("Caption"));
    caption->setCaption(QStringLiteral("a label called Caption"));
    m_document.setCaption(QStringLiteral("the window's caption"));
    // Owner.Caption reaches the document's property, Owner.comp_Caption reaches the component, and
    // the third line compares comp_Mark with Mark, giving "True".
    EXPECT_EQ(run(QStringLiteral("showmessage Owner.Caption\nshowmessage Owner.comp_Caption.Caption\n"
                                 "showmessage comp_Mark.Caption = Mark.Caption")),
              (QStringList{QStringLiteral("the window's caption"), QStringLiteral("a label called Caption"),
                           QStringLiteral("True")}));
}

TEST_F(BridgeTest, DatasetMembersReadFieldsAndMoveButNeverWrite)
{
    // Fields can be read only while the datasets are open; the session stays open until the end of
    // the test.
    TRpRunSession session(*m_document.report());
    session.openDataSets();
    // field takes a name or a zero-based index, so with the select order ID, CITY, AMOUNT, index 2
    // is AMOUNT. After one next the ID is 2, and next past the last record sets eof.
    EXPECT_EQ(run(QStringLiteral("showmessage Orders.field(\"CITY\")\n"
                                 "showmessage Orders.field(2).FieldName\n"
                                 "Orders.next\n"
                                 "showmessage Orders.field(\"ID\") & \" \" & Orders.eof & \" \" & Orders.fieldcount\n"
                                 "Orders.last\n"
                                 "Orders.next\n"
                                 "showmessage Orders.eof")),
              (QStringList{QStringLiteral("Berlin"), QStringLiteral("AMOUNT"), QStringLiteral("2 False 3"),
                           QStringLiteral("True")}));
    // Writing a field fails through the script's error display, and the dataset is left alone.
    run(QStringLiteral("Orders.field(\"CITY\") = \"Paris\""));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().contains(QLatin1String("Can't set fields value. The Fields are readonly.")));
}

TEST_F(BridgeTest, FieldValuesAreReadWithTheirTypesAndParameterValuesAreSet)
{
    auto* orders = qobject_cast<TQuery*>(m_document.findComponent(u"Orders"));
    ASSERT_TRUE(orders);
    // The query now filters on the :FIRST parameter, which is typed as an integer and set to 1
    // before any script runs.
    orders->sql()->setText(QStringLiteral("SELECT ID, CITY, AMOUNT FROM ORDERS WHERE ID >= :FIRST ORDER BY ID"));
    TParam* first = orders->params()->findParam(u"FIRST");
    first->setDataType(TFieldType::ftInteger);
    first->setValue(1);
    // An integer parameter reaches the script as Long 1. The script's assignment of 2 is checked
    // on the TParam itself.
    EXPECT_EQ(run(QStringLiteral("Set p = Orders.Params.ParamByName(\"FIRST\")\n"
                                 "showmessage TypeName(p.Value) & \" \" & p.Value\n"
                                 "p.Value = 2")),
              QStringList{QStringLiteral("Long 1")});
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first->value().toInt(), 2);

    // The dataset is opened after the script set FIRST to 2, so its first record has ID 2.
    TRpRunSession session(*m_document.report());
    session.openDataSets();
    EXPECT_EQ(run(QStringLiteral("showmessage TypeName(Orders.field(0).Value) & \" \" & Orders.field(0).Value\n"
                                 "showmessage TypeName(Orders.field(1).Value) & \" \" & Orders.field(1).Value")),
              (QStringList{QStringLiteral("Integer 2"), QStringLiteral("String ") + orders->fieldByName(u"CITY")->asString()}));
    run(QStringLiteral("Orders.field(0).Value = 5"));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().contains(QLatin1String("Can't set fields value. The Fields are readonly.")))
        << m_errors.first().toStdString();
    // A parameter's Value may be written, but its Name may not; run cleared the list, so the one
    // error is this statement's.
    run(QStringLiteral("Orders.Params.ParamByName(\"FIRST\").Name = \"OTHER\""));
    ASSERT_EQ(m_errors.size(), 1) << "only a parameter's value may be set";
}

TEST_F(BridgeTest, StringListMembersReadAndReplaceLines)
{
    // The band is owned by the document but placed in no band; it is reached by its name "Days".
    auto* items = new TRpStringsBand(&m_document);
    items->setNameUnchecked(QStringLiteral("Days"));
    items->items()->setLines({QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed")});
    // line(2) is zero-based and replaces "Wed" with "x", add appends "Thu", and then "4" is joined
    // to line(0), giving "4Mon".
    EXPECT_EQ(run(QStringLiteral("Days.Items.line(2) = \"x\"\nDays.Items.add \"Thu\"\n"
                                 "showmessage Days.Items.linecount & Days.Items.line(0)")),
              QStringList{QStringLiteral("4Mon")});
    EXPECT_EQ(items->items()->lines(),
              (QStringList{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("x"), QStringLiteral("Thu")}));
    // Index 9 is past the last index, 3, so the error names the index it was given.
    run(QStringLiteral("Days.Items.line(9) = \"y\""));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().contains(QLatin1String("List index out of bounds (9)")));
}

TEST_F(BridgeTest, InvokerMembersOfControlsAndTheReport)
{
    // setbounds takes the integer arguments it is given and keeps the rest.
    const QRect before(m_mark->left(), m_mark->top(), m_mark->width(), m_mark->height());
    // The arguments are left, top, width and height in that order. 7 becomes left, the text leaves
    // top unchanged, 30 becomes width, and the height that was not given stays.
    run(QStringLiteral("Mark.setbounds 7, \"not a number\", 30"));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m_mark->left(), 7);
    EXPECT_EQ(m_mark->top(), before.top());
    EXPECT_EQ(m_mark->width(), 30);
    EXPECT_EQ(m_mark->height(), before.height());

    // Parent reads and moves the control; a control cannot go inside itself.
    EXPECT_EQ(run(QStringLiteral("showmessage Mark.Parent.Name\nSet Mark.Parent = Summary\nshowmessage Mark.Parent.Name")),
              (QStringList{QStringLiteral("Detail"), QStringLiteral("Summary")}));
    // Mark now sits in Summary, so putting Summary inside Mark would make a control its own
    // ancestor. The move is refused and Mark stays where it is.
    run(QStringLiteral("Set Summary.Parent = Mark"));
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().contains(QLatin1String("A control cannot be placed inside itself")));
    EXPECT_EQ(m_mark->parentControl()->name(), QStringLiteral("Summary"));

    // CheckSQLParam is the document's ask-for-parameters flag (Tag bit 32).
    m_document.setTag(16);
    EXPECT_EQ(run(QStringLiteral("showmessage Report.CheckSQLParam\nReport.CheckSQLParam = True")),
              QStringList{QStringLiteral("False")});
    EXPECT_EQ(m_document.tag(), 16 | 32);
}

TEST_F(BridgeTest, MemberIdsAndAnswersFollowTheDispatchRules)
{
    // This bridge is driven directly, without a script, to check ids and result codes.
    TRpVcl2Dispatch bridge(m_mark);
    int caption = 0, font = 0, again = 0, unknown = 0;
    // The test expects ids to start at 0xFF0000 and rise in the order the names are first asked
    // for. Names match regardless of case, so "caption" gets Caption's id again.
    ASSERT_EQ(bridge.getIdOfName(QStringLiteral("Caption"), caption), vbs::HResult::Ok);
    ASSERT_EQ(bridge.getIdOfName(QStringLiteral("FONT"), font), vbs::HResult::Ok);
    ASSERT_EQ(bridge.getIdOfName(QStringLiteral("caption"), again), vbs::HResult::Ok);
    EXPECT_EQ(caption, 0xFF0000);
    EXPECT_EQ(font, 0xFF0001);
    EXPECT_EQ(again, caption);
    // An unknown name gives UnknownName rather than a new id.
    EXPECT_EQ(bridge.getIdOfName(QStringLiteral("NoSuchMember"), unknown), vbs::HResult::UnknownName);

    vbs::Variant result;
    vbs::ExceptionInfo exception;
    // 0xFF0002 was never handed out, so nothing answers to it.
    EXPECT_EQ(bridge.invoke(0xFF0002, vbs::InvokePropertyGet, {}, result, exception), vbs::HResult::MemberNotFound);
    // Calling a property as a method gives NotImplemented.
    EXPECT_EQ(bridge.invoke(caption, vbs::InvokeMethod, {}, result, exception), vbs::HResult::NotImplemented);
    EXPECT_EQ(bridge.invoke(caption, vbs::InvokePropertyPut, {vbs::Variant::fromString(QStringLiteral("new"))}, result,
                            exception),
              vbs::HResult::Ok);
    EXPECT_EQ(m_mark->caption(), QStringLiteral("new"));

    // Deleting the label while the bridge still refers to it makes the next access fail with an
    // exception description instead of reaching freed memory. m_mark is cleared so nothing later
    // uses it.
    delete m_mark;
    m_mark = nullptr;
    EXPECT_EQ(bridge.invoke(caption, vbs::InvokePropertyGet, {}, result, exception), vbs::HResult::Exception);
    EXPECT_EQ(exception.description, QStringLiteral("The object no longer exists"));
}

TEST_F(BridgeTest, ObjectsMadeByGetInstanceBelongToTheirMaker)
{
    // Through the document, the new label is the document's; through the global object it
    // lives only as long as the script holds it.
    run(QStringLiteral("Set kept = Owner.getinstance(\"RpLabel\")\nkept.Name = \"Made\"\n"
                       "Set loose = getinstance(\"RpLabel\")\nloose.Caption = \"gone\""));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(qobject_cast<TRpLabel*>(m_document.findComponent(u"Made")));
}

TEST_F(BridgeTest, ScriptHostErrorsAndNamedObjects)
{
    // "OWNER" clashes with the "Owner" registered in SetUp despite the different case, so
    // registering it throws.
    EXPECT_THROW(m_script.addNamedObject(QStringLiteral("OWNER"), std::make_shared<TRpVcl2Dispatch>(m_mark), false),
                 ERpDuplicateDispatch);
    try {
        // A name that is not registered throws. The message ends with the name that was asked for.
        m_script.findNamedObject(QStringLiteral("Nobody"));
        ADD_FAILURE() << "no error for a missing object";
    } catch (const ERpDispatchObjectNotFound& error) {
        EXPECT_EQ(error.message(), QStringLiteral("The requested object is not found : Nobody"));
    }
    // "rpglobal" is found without the fixture ever registering it.
    EXPECT_TRUE(m_script.findNamedObject(QStringLiteral("rpglobal")));

    // Arguments arrive in call order; a procedure the text lacks gives Empty, no error.
    m_script.setScriptText(QStringLiteral("Function Pair(a, b)\n  Pair = a & \"-\" & b\nEnd Function"));
    // With a = "first" and b = 2, the function returns "first-2".
    const vbs::Variant pair = m_script.runProcedure(
        QStringLiteral("Pair"), {vbs::Variant::fromString(QStringLiteral("first")), vbs::Variant::fromLong(2)});
    EXPECT_EQ(pair.stringValue(), QStringLiteral("first-2"));
    // A procedure missing from the text gives an empty Variant and shows no error.
    EXPECT_TRUE(m_script.runProcedure(QStringLiteral("Missing")).isEmpty());
    EXPECT_TRUE(m_errors.isEmpty());

    // An error is shown once and disables the script.
    m_script.setScriptText(QStringLiteral("Function F\n  F = 1\n  Err.Raise 5\nEnd Function"));
    // The first call raises the error and returns empty even though F was already set to 1. By the
    // second call the script text has been emptied, so it returns empty without a second error.
    EXPECT_TRUE(m_script.callFunction(QStringLiteral("F")).isEmpty());
    EXPECT_TRUE(m_script.callFunction(QStringLiteral("F")).isEmpty());
    ASSERT_EQ(m_errors.size(), 1);
    EXPECT_TRUE(m_errors.first().startsWith(QStringLiteral("Script Error\n"))) << m_errors.first().toStdString();
    EXPECT_TRUE(m_errors.first().endsWith(QStringLiteral("At line 2\n  Err.Raise 5"))) << m_errors.first().toStdString();
    EXPECT_TRUE(m_script.scriptText().isEmpty());
}

} // namespace
} // namespace scripttest
