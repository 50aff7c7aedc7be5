// "Parameter initialization", the prompt before a preview or print, answered as a person
// does: values typed into the lines, a value the parameter's type cannot take refused
// with the reason while the window stays open, Cancel leaving every parameter as it was.
#include "editor_fixture.h"
#include "window_input.h"

#include "data/local/query.h"
#include "data/params.h"
#include "data/plugins/ask_parameters.h"
#include "data/plugins/engine_dataset_infos.h"
#include "properties/param_set_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QDateTimeEdit>

namespace {

class ParamPromptTest : public EditorTest {
protected:
    // Runs the base setup first so that `window` and its document exist before the prompt is
    // installed and the document is tagged.
    void SetUp() override
    {
        EditorTest::SetUp();
        // Other tests of this program release the dataset plug-ins that give the lines.
        dataengines::registerEngines();
        // The prompt window is installed before any test calls AskParameters, and the tests expect
        // it to open modally for any document that has parameters.
        TfrmParamSet::installAsParameterPrompt();
        // The tests rely on this tag for AskParameters to prompt on this document at all.
        window->document()->setTag(paramprompt::kAskParametersTag);
    }

    // Builds a query whose SQL names each parameter once, e.g. {CITY, LEVEL} gives "SELECT * FROM
    // T WHERE CITY = :CITY AND LEVEL = :LEVEL", then gives each parameter found in that text its
    // field type and marks it bound.
    TQuery* addQuery(const QString& name, const QList<std::pair<const char*, TFieldType>>& params)
    {
        auto* query = new TQuery(window->document());
        query->setNameUnchecked(name);
        QStringList conditions;
        for (const auto& [param, type] : params)
            conditions.append(QStringLiteral("%1 = :%1").arg(QLatin1String(param)));
        // The SQL text is set before the second loop because findParam only finds the parameters
        // that this text names; a name left out of the SQL would give a null item.
        query->sql()->setText(QStringLiteral("SELECT * FROM T WHERE ") + conditions.join(QStringLiteral(" AND ")));
        for (const auto& [param, type] : params) {
            TParam* item = query->params()->findParam(QString::fromLatin1(param));
            // The field type decides which control the prompt gives the line and which values it
            // accepts, e.g. ftSmallint refuses 70000 and stores -12 as qint16.
            item->setDataType(type);
            item->setBound(true);
        }
        return query;
    }

    // The control of the line captioned `caption`, found through its label.
    template <class W>
    static W* lineControl(QWidget* prompt, const QString& caption)
    {
        // Line labels read like "&A CITY", and lines past the 25th read like "P26", so matching on
        // a space followed by the caption finds lettered lines only, not the query headings.
        for (QLabel* label : prompt->findChildren<QLabel*>()) {
            if (label->text().endsWith(QLatin1Char(' ') + caption))
                return qobject_cast<W*>(label->buddy());
        }
        // ADD_FAILURE is used instead of an assertion because gtest's ASSERT macros can only
        // return from void functions; the caller then gets null.
        ADD_FAILURE() << "no line " << caption.toStdString();
        return nullptr;
    }

    static void press(QWidget* prompt, const char* button)
    {
        // The button is found by its object name, so a renamed button gives null here.
        QTest::mouseClick(prompt->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
};

} // namespace

TEST_F(ParamPromptTest, TypedValuesAreStoredByTheirTypesAfterARefusedValueIsCorrected)
{
    // Two queries give two heading labels, each followed by its own parameter lines.
    TQuery* orders = addQuery(QStringLiteral("Orders"), {{"CITY", TFieldType::ftString}, {"LEVEL", TFieldType::ftSmallint}});
    TQuery* days = addQuery(QStringLiteral("Days"), {{"FROMDAY", TFieldType::ftDate}, {"OPEN", TFieldType::ftBoolean}});
    QString caption;
    QStringList labels;
    bool openAfterRefusal = false;
    whenModalOpens([&](QWidget* prompt) {
        caption = prompt->windowTitle();
        for (QLabel* label : prompt->findChildren<QLabel*>())
            labels.append(label->text());
        typeOver(lineControl<QLineEdit>(prompt, QStringLiteral("CITY")), QStringLiteral("Oslo"));
        // 70000 is outside the range of a smallint, so the first OK must be refused.
        typeOver(lineControl<QLineEdit>(prompt, QStringLiteral("LEVEL")), QStringLiteral("70000"));
        lineControl<QDateTimeEdit>(prompt, QStringLiteral("FROMDAY"))->setDate(QDate(2024, 2, 29));
        QTest::mouseClick(lineControl<QCheckBox>(prompt, QStringLiteral("OPEN")), Qt::LeftButton);
        press(prompt, "btnOk");
        // Read right after the refused OK: the prompt must still be open for the corrected value
        // to be typed.
        openAfterRefusal = prompt->isVisible();
        // -12 is within the smallint range, so the second OK closes the prompt and AskParameters
        // returns true.
        typeOver(lineControl<QLineEdit>(prompt, QStringLiteral("LEVEL")), QStringLiteral("-12"));
        press(prompt, "btnOk");
    });
    EXPECT_TRUE(paramprompt::AskParameters(window->document()));

    EXPECT_EQ(caption, QStringLiteral("Parameter initialization"));
    // Letters run on across queries: Days' lines get C and D after Orders' A and B, and the
    // headings get none.
    EXPECT_EQ(labels, (QStringList{"Orders", "&A CITY", "&B LEVEL", "Days", "&C FROMDAY", "&D OPEN"}));
    EXPECT_TRUE(openAfterRefusal);
    // Exactly one message is expected: the refusal. It names the parameter first and quotes the
    // refused text.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QLatin1String("LEVEL: "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QLatin1String("70000"))) << messages[0].toStdString();
    EXPECT_EQ(orders->params()->findParam(u"CITY")->value(), QVariant(QStringLiteral("Oslo")));
    const QVariant level = orders->params()->findParam(u"LEVEL")->value();
    // The value is kept as qint16, the C++ type of a smallint, not as the typed string.
    EXPECT_EQ(level.metaType(), QMetaType::fromType<qint16>());
    EXPECT_EQ(level.toInt(), -12);
    EXPECT_EQ(days->params()->findParam(u"FROMDAY")->value().toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(days->params()->findParam(u"OPEN")->value(), QVariant(true));
}

TEST_F(ParamPromptTest, CancelStopsTheRunAndLeavesEveryParameterAsItWas)
{
    TQuery* orders = addQuery(QStringLiteral("Orders"), {{"CITY", TFieldType::ftString}, {"AMOUNT", TFieldType::ftInteger}});
    // These values are set before the prompt, so the prompt must show them and Cancel must bring
    // them back.
    orders->params()->findParam(u"CITY")->setValue(QStringLiteral("Bergen"));
    orders->params()->findParam(u"AMOUNT")->setValue(5);
    whenModalOpens([&](QWidget* prompt) {
        EXPECT_EQ(lineControl<QLineEdit>(prompt, QStringLiteral("CITY"))->text(), QStringLiteral("Bergen"));
        typeOver(lineControl<QLineEdit>(prompt, QStringLiteral("CITY")), QStringLiteral("Oslo"));
        typeOver(lineControl<QLineEdit>(prompt, QStringLiteral("AMOUNT")), QStringLiteral("12a"));
        press(prompt, "btnOk"); // refused: CITY was stored before AMOUNT failed, and is put back
        press(prompt, "btnCancel");
    });
    // Cancel makes AskParameters return false. Per the test name, that is what stops the run.
    EXPECT_FALSE(paramprompt::AskParameters(window->document()));
    EXPECT_EQ(orders->params()->findParam(u"CITY")->value(), QVariant(QStringLiteral("Bergen")));
    EXPECT_EQ(orders->params()->findParam(u"AMOUNT")->value().toInt(), 5);
}

TEST_F(ParamPromptTest, OnlyTheFirstTwentyFiveLinesGetLetters)
{
    QList<std::pair<const char*, TFieldType>> params;
    // The pairs in `params` hold raw pointers into these byte arrays. The static list keeps the
    // arrays alive for as long as the pointers are used.
    static const QList<QByteArray> names = [] {
        QList<QByteArray> list;
        for (int i = 1; i <= 30; ++i)
            list.append("P" + QByteArray::number(i));
        return list;
    }();
    for (const QByteArray& name : names)
        params.append({name.constData(), TFieldType::ftString});
    addQuery(QStringLiteral("Many"), params);
    QStringList labels;
    whenModalOpens([&](QWidget* prompt) {
        // Caption0 comes before the first parameter line, so Caption n is the label of parameter
        // Pn; 31 labels cover P1 to P30.
        for (int row = 0; row <= 30; ++row)
            labels.append(prompt->findChild<QLabel*>(QStringLiteral("Caption%1").arg(row))->text());
        press(prompt, "btnOk");
    });
    EXPECT_TRUE(paramprompt::AskParameters(window->document()));
    ASSERT_EQ(labels.size(), 31);
    EXPECT_EQ(labels[1], QStringLiteral("&A P1"));
    // Y is the 25th letter, so P25 is the last line given one, and P26 to P30 are shown with the
    // bare name.
    EXPECT_EQ(labels[25], QStringLiteral("&Y P25"));
    EXPECT_EQ(labels[26], QStringLiteral("P26"));
    EXPECT_EQ(labels[30], QStringLiteral("P30"));
}

TEST_F(ParamPromptTest, AReportWithoutParametersIsNotPrompted)
{
    auto* query = new TQuery(window->document());
    query->setNameUnchecked(QStringLiteral("Plain"));
    query->sql()->setText(QStringLiteral("SELECT * FROM T"));
    bool shown = false;
    // A zero-delay timer only fires once an event loop runs. If AskParameters opened a modal
    // window, its loop would fire the timer, and closing the window lets the call return.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    // With no parameter in the SQL there is nothing to ask, and the call still reports success.
    EXPECT_TRUE(paramprompt::AskParameters(window->document()));
    // Runs the timer if no modal loop ran it, so `shown` is only checked after the timer has
    // fired.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}
