/*
 * Lays out a parameter prompt: each line of a TVelParamInfoList gets a caption label and, when it
 * has one, a widget made through TParamWidgetControl. run lays the lines out, loads their values
 * and shows the window modally. OK stores every line; a refusal restores the parameters to their
 * earlier values, focuses that line and keeps the window open. installAsParameterPrompt registers
 * the control factory, the prompt used by paramprompt, and a report-run hook that asks the
 * parameters of the report's owner.
 */
#include "properties/param_set_window.h"

#include "core/error.h"
#include "core/help_request.h"
#include "data/plugins/ask_parameters.h"
#include "data/plugins/param_info.h"
#include "document/document_messages.h"
#include "engine/generation/rp_report_run.h"
#include "engine/rp_report.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 20;
// Only the first 25 non-heading lines get an accelerator letter, A through Y.
constexpr int kLettered = 25;

// A prompt line's control as a widget of the window: an edit box, a check box or a date
// and time picker. Freed with its line.
class TParamWidgetControl : public IVelParamControl {
public:
    explicit TParamWidgetControl(Kind kind) : m_kind(kind)
    {
        switch (kind) {
        case Kind::CheckBox:
            m_widget = new QCheckBox;
            break;
        case Kind::DateTimePicker: {
            auto* picker = new QDateTimeEdit;
            picker->setCalendarPopup(true);
            m_widget = picker;
            break;
        }
        case Kind::Edit:
            m_widget = new QLineEdit;
            break;
        }
        m_widget->resize(kind == Kind::CheckBox ? 20 : 121, 21);
    }
    // The widget is made without a parent and later moved onto the panel. The guarded pointer
    // turns null if the panel has already deleted it, which makes this delete do nothing.
    ~TParamWidgetControl() override { delete m_widget.data(); }

    QWidget* widget() const { return m_widget; }
    Kind kind() const override { return m_kind; }
    QString text() const override
    {
        // Each accessor works only for the matching kind; otherwise it answers an empty text,
        // false or a null date and time, and the setters do nothing.
        auto* edit = qobject_cast<QLineEdit*>(m_widget);
        return edit ? edit->text() : QString();
    }
    void setText(const QString& text) override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(m_widget))
            edit->setText(text);
    }
    bool checked() const override
    {
        auto* box = qobject_cast<QCheckBox*>(m_widget);
        return box && box->isChecked();
    }
    void setChecked(bool checked) override
    {
        if (auto* box = qobject_cast<QCheckBox*>(m_widget))
            box->setChecked(checked);
    }
    QDateTime dateTime() const override
    {
        auto* picker = qobject_cast<QDateTimeEdit*>(m_widget);
        return picker ? picker->dateTime() : QDateTime();
    }
    void setDateTime(const QDateTime& dateTime) override
    {
        if (auto* picker = qobject_cast<QDateTimeEdit*>(m_widget))
            picker->setDateTime(dateTime);
    }

private:
    Kind m_kind;
    QPointer<QWidget> m_widget;
};

QWidget* widgetOf(const TVelParamInfo& line)
{
    // Null for lines with no control or with a control of another class.
    auto* control = dynamic_cast<TParamWidgetControl*>(line.control());
    return control ? control->widget() : nullptr;
}

// The values of the lines' parameters, to put back when a later line refuses its value.
class ParamSnapshot {
public:
    explicit ParamSnapshot(const TVelParamInfoList& lines)
    {
        for (TVelParamInfo* line : lines.lines()) {
            if (TCollectionItem* item = line->paramItem())
                m_values.append({item, item->property("Value"), item->property("Bound")});
        }
    }
    void restore() const
    {
        for (const Saved& saved : m_values) {
            if (!saved.item)
                continue;
            saved.item->setProperty("Value", saved.value);
            // Bound is put back only when the item had it, since an item without that property
            // reads as an invalid value.
            if (saved.bound.isValid())
                saved.item->setProperty("Bound", saved.bound);
        }
    }

private:
    struct Saved {
        QPointer<TCollectionItem> item;
        QVariant value;
        QVariant bound;
    };
    QList<Saved> m_values;
};

} // namespace

TfrmParamSet::TfrmParamSet(TVelParamInfoList& lines, QWidget* parent) : QDialog(parent), m_lines(lines)
{
    setObjectName(QStringLiteral("frmParamSet"));
    setWindowTitle(QStringLiteral("Parameter initialization"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    m_panel = new QWidget;
    m_scroll->setWidget(m_panel);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    connect(m_ok, &QPushButton::clicked, this, &TfrmParamSet::accept);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancel->setFocus();
        reject();
    });
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons);
    // Only a starting size; layoutLines later resizes the window to fit its lines.
    resize(237, 314);
}

void TfrmParamSet::layoutLines()
{
    QFont bold = font();
    bold.setBold(true);
    int captionWidth = 0;
    int lettered = 0;
    for (int row = 0; row < m_lines.count(); ++row) {
        TVelParamInfo* line = m_lines.at(row);
        auto* label = new QLabel(m_panel);
        label->setObjectName(QStringLiteral("Caption%1").arg(row));
        if (line->isHeading()) {
            label->setFont(bold);
            label->setText(line->caption());
            // Headings are bold at x 10 and other captions at x 20. Each label sits 4 pixels lower
            // than its row's control, which is placed at 20 * row.
            label->move(10, 4 + kRowHeight * row);
            captionWidth = std::max(captionWidth, QFontMetrics(bold).horizontalAdvance(line->caption()) + 10);
        } else {
            // Headings take no letter, so the first non-heading line reads "&A Start" and shows A
            // as its accelerator.
            const QString shown = lettered < kLettered ? QStringLiteral("&%1 %2").arg(QChar(u'A' + lettered)).arg(line->caption())
                                                       : line->caption();
            ++lettered;
            label->setText(shown);
            label->setBuddy(widgetOf(*line));
            label->move(20, 4 + kRowHeight * row);
            // The width is measured without the ampersand and includes the 20-pixel indent, so the
            // widest caption decides where the controls start.
            captionWidth = std::max(captionWidth, label->fontMetrics().horizontalAdvance(QString(shown).remove(u'&')) + 20);
        }
        label->adjustSize();
    }
    const int controlsX = captionWidth + 10;
    int right = 0;
    int bottom = 0;
    QWidget* previous = nullptr;
    for (int row = 0; row < m_lines.count(); ++row) {
        TVelParamInfo* line = m_lines.at(row);
        if (QWidget* control = widgetOf(*line)) {
            // The control joins the panel here, and the tab order follows row order.
            control->setParent(m_panel);
            control->move(controlsX, kRowHeight * row);
            control->show();
            right = std::max(right, control->geometry().right() + 1);
            bottom = control->geometry().bottom() + 1;
            if (previous)
                setTabOrder(previous, control);
            previous = control;
        }
        // Each line loads its value, headings included, after its control is in place.
        line->loadValue();
    }
    m_panel->resize(right, bottom);
    const QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableSize() : QSize(1024, 768);
    // The window adds margins to the panel, capped at the available screen less 40. A 300 by 200
    // panel on 1024 by 768 available gives 315 by 265, and the width never drops below 237.
    const int width = std::max(222, std::min(right, screen.width() - 40)) + 15;
    const int height = std::min(bottom, screen.height() - 40) + 65;
    resize(width, height);
}

bool TfrmParamSet::run()
{
    // With no lines nothing is shown, and the prompt counts as accepted.
    if (m_lines.count() == 0)
        return true;
    layoutLines();
    for (TVelParamInfo* line : m_lines.lines()) {
        if (QWidget* control = widgetOf(*line)) {
            control->setFocus();
            break;
        }
    }
    return exec() == QDialog::Accepted;
}

void TfrmParamSet::accept()
{
    // The button takes the focus first, so a control being edited finishes its edit.
    m_ok->setFocus();
    try {
        storeLines();
    } catch (const EVelError& error) {
        // The refused value's message is shown and the window stays open for correction.
        docmessages::show(error.message());
        return;
    }
    QDialog::accept();
}

void TfrmParamSet::storeLines()
{
    const ParamSnapshot before(m_lines);
    for (TVelParamInfo* line : m_lines.lines()) {
        try {
            line->storeValue();
        } catch (const EVelError& error) {
            // Every line goes back to its value from before this attempt, including lines already
            // stored, so a refusal leaves no partial result.
            before.restore();
            if (QWidget* control = widgetOf(*line))
                control->setFocus();
            // The line's caption is prefixed, e.g. "Start: " before the refusal's message.
            throw EVelError(QStringLiteral("%1: %2").arg(line->caption(), error.message()));
        }
    }
}

void TfrmParamSet::installAsParameterPrompt()
{
    // The static's initialiser runs once per process, so repeated calls install the factory,
    // prompt and hook only once.
    static const bool installed = [] {
        TVelParamInfo::setControlFactory([](IVelParamControl::Kind kind, TComponent*) -> std::unique_ptr<IVelParamControl> {
            return std::make_unique<TParamWidgetControl>(kind);
        });
        paramprompt::setPrompt([](TVelParamInfoList& lines) {
            // The prompt window takes the active window as its parent and forwards help requests
            // to helprequest::show.
            TfrmParamSet window(lines, QApplication::activeWindow());
            connect(&window, &TfrmParamSet::helpRequested, [](int context) { helprequest::show(context); });
            return window.run();
        });
        TRpRunHook hook;
        hook.askParameters = [](TReport& report, const QList<TDataSet*>&) {
            return paramprompt::AskParameters(report.owner());
        };
        rprunhooks::add(std::move(hook));
        return true;
    }();
    Q_UNUSED(installed);
}
