/*
 * Builds the report setup dialog from grouped fields and fills it either from a report's
 * properties or from stored new-report defaults. It reads the fields back either as property
 * writes or as defaults. Number boxes hold locale-formatted text that numberIn parses.
 * m_previousUnit tracks the units box, so a switch between millimetres and inches rescales every
 * length box. In the defaults role, m_forDefaults sends charset choices straight to the
 * preferences and makes applyToReport use the preferred charset. editReport runs the whole cycle:
 * load, modal run, recorded writes, one document edit.
 */
#include "properties/report_setup_window.h"

#include "core/ident_maps.h"
#include "core/property_access.h"
#include "core/settings/preferences.h"
#include "core/strings/ui_strings.h"
#include "engine/rp_report.h"
#include "engine/rp_types.h"
#include "properties/dialog_button.h"
#include "properties/glyph_icons.h"
#include "properties/prop_writes.h"
#include "properties/value_choosers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaEnum>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window's texts in the string table.
enum TextId {
    // An entry without a value is the one before it plus one, so kOkHint through kHelpHint are the
    // five ids after kOk. Adding or removing an entry inside a run shifts every later id in that
    // run.
    kFontNameHint = 33161,
    kFontSizeHint = 33162,
    kOk = 33264,
    kOkHint,
    kCancel,
    kCancelHint,
    kHelp,
    kHelpHint,
    kCharsetHint = 33410,
    kTopSide = 33421,
    kBottomSide,
    kLeftSide,
    kRightSide,
    kReportSetup = 33430,
    kDefaultsSetup,
    kPaperSize,
    kOrientationHint,
    kWidth,
    kLength,
    kPaperWidthHint,
    kPaperLengthHint,
    kUnits,
    kUnitsHint,
    kFont,
    kMargins = 33453,
    kTop,
    kBottom,
    kLeft,
    kRight,
    kTopMarginHint,
    kBottomMarginHint,
    kLeftMarginHint,
    kRightMarginHint,
    kColumnsGroup,
    kColumns,
    kSpace,
    kSpaceHint,
    kOther,
    kFirstHeader,
    kLastFooter,
    kStartingLabel,
    kFirstHeaderHint,
    kLastFooterHint,
    kStartingLabelHint,
    kPageFrame,
    kColor,
    kFrameColorHint,
    kFrameWidthHint,
    kSize,
};

// A bit of the report's Tag that the starting-label box sets or clears; the tag's other bits are
// kept.
constexpr int kStartingLabelTag = 8;
constexpr double kMillimetresPerInch = 25.4;

// The boxes take digits and one decimal separator only, so the numbers they show are
// written without the locale's group separators.
QLocale numberLocale()
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString formatted(double value)
{
    // Always two decimals, in the user's locale. With '.' as the decimal point, 12.5 becomes
    // "12.50" and 1234.5 becomes "1234.50", with no group separator.
    return numberLocale().toString(value, 'f', 2);
}

// A number box's value; an empty box or text that is no number gives 0.
double numberIn(const QLineEdit* box)
{
    bool ok = false;
    // Reads with the same locale the boxes are formatted in, so in a comma-decimal locale "8,27"
    // reads as 8.27.
    const double value = numberLocale().toDouble(box->text(), &ok);
    return ok ? value : 0.0;
}

QString text(TReport& report, const char* path)
{
    // The property's text form as the property layer renders it, used where a field shows that
    // text as it is.
    return props::getText(&report, QString::fromLatin1(path));
}

} // namespace

QGroupBox* TfrmReportSetUp::group(int captionId)
{
    auto* box = new QGroupBox(this);
    // The caption is registered with the window texts, so languageChanged relabels the group.
    m_texts.caption(box, captionId);
    return box;
}

QLabel* TfrmReportSetUp::rowLabel(int captionId, QWidget* field)
{
    auto* label = new QLabel(this);
    // The buddy sends the focus of the label's shortcut to its field.
    label->setBuddy(field);
    m_texts.caption(label, captionId);
    return label;
}

void TfrmReportSetUp::languageChanged()
{
    // Reapplies every caption and hint registered through m_texts.
    m_texts.apply();
}

const QStringList& TfrmReportSetUp::paperSizeNames()
{
    // The position of each name is its paper-size number. buildPaperGroup stores that position as
    // item data, so reordering this list changes which size each entry writes.
    static const QStringList kNames = {
        QStringLiteral("Default size"),
        QStringLiteral("Letter 8 1/2 x 11 in"),
        QStringLiteral("Letter Small 8 1/2 x 11 in"),
        QStringLiteral("Tabloid 11 x 17 in"),
        QStringLiteral("Ledger 17 x 11 in"),
        QStringLiteral("Legal 8 1/2 x 14 in"),
        QStringLiteral("Statement 5 1/2 x 8 1/2 in"),
        QStringLiteral("Executive 7 1/4 x 10 1/2 in"),
        QStringLiteral("A3 297 x 420 mm"),
        QStringLiteral("A4 210 x 297 mm"),
        QStringLiteral("A4 Small 210 x 297 mm"),
        QStringLiteral("A5 148 x 210 mm"),
        QStringLiteral("B4 250 x 354 mm"),
        QStringLiteral("B5 182 x 257 mm"),
        QStringLiteral("Folio 8 1/2 x 13 in"),
        QStringLiteral("Quarto 215 x 275 mm"),
        QStringLiteral("10 x 14 in"),
        QStringLiteral("11 x 17 in"),
        QStringLiteral("Note 8 1/2 x 11 in"),
        QStringLiteral("Envelope #9 3 7/8 x 8 7/8 in"),
        QStringLiteral("Envelope #10 4 1/8 x 9 1/2 in"),
        QStringLiteral("Envelope #11 4 1/2 x 10 3/8 in"),
        QStringLiteral("Envelope #12 4 3/4 x 11 in"),
        QStringLiteral("Envelope #14 5 x 11 1/2 in"),
        QStringLiteral("C size sheet"),
        QStringLiteral("D size sheet"),
        QStringLiteral("E size sheet"),
        QStringLiteral("Custom Size"),
    };
    return kNames;
}

TfrmReportSetUp::TfrmReportSetUp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportSetUp"));
    m_texts.caption(this, kReportSetup);
    QPushButton* ok = dialogButton(QString(), QStringLiteral("btnOk"), this);
    m_texts.caption(ok, kOk);
    m_texts.hint(ok, kOkHint);
    m_cancel = dialogButton(QString(), QStringLiteral("btnCancel"), this);
    m_texts.caption(m_cancel, kCancel);
    m_texts.hint(m_cancel, kCancelHint);
    m_help = dialogButton(QString(), QStringLiteral("btnHelp"), this);
    m_texts.caption(m_help, kHelp);
    m_texts.hint(m_help, kHelpHint);
    // Help is shown only in the defaults role, by useForNewReportDefaults.
    m_help->hide();
    // The focus moves to the button first, so that a box being edited is tidied.
    connect(ok, &QPushButton::clicked, this, [this, ok] {
        ok->setFocus();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancel->setFocus();
        reject();
    });
    // The help context is only passed on by the signal; the window opens no help itself.
    connect(m_help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpContext); });

    auto* grid = new QGridLayout;
    // The paper group spans two rows of the left column. On the right, margins sit above columns.
    grid->addWidget(buildPaperGroup(), 0, 0, 2, 1);
    grid->addWidget(buildMarginsGroup(), 0, 1);
    grid->addWidget(buildColumnsGroup(), 1, 1);
    grid->addWidget(buildFontGroup(), 2, 0);
    grid->addWidget(buildFrameGroup(), 2, 1);
    grid->addWidget(buildOtherGroup(), 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

QLineEdit* TfrmReportSetUp::numberBox(const QString& name, int hintId)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    m_texts.hint(box, hintId);
    box->setMaximumWidth(80);
    // The same decimal point numberLocale uses, escaped because a bare '.' in the pattern would
    // match any character.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    // Accepts digits with at most one separator, such as "12", "12." and ".5", and also the empty
    // text. No sign can be typed, so the boxes never hold a negative number.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*(%1[0-9]*)?").arg(separator)), box));
    connect(box, &QLineEdit::editingFinished, box, [box] {
        // An empty box stays empty. Any other text is rewritten in the two-decimal form, so "3.5"
        // becomes "3.50".
        if (!box->text().isEmpty())
            box->setText(formatted(numberIn(box)));
    });
    return box;
}

QWidget* TfrmReportSetUp::buildPaperGroup()
{
    QGroupBox* box = group(kPaperSize);
    m_paperSize = new QComboBox(box);
    m_paperSize->setObjectName(QStringLiteral("cbPaperSize"));
    m_texts.hint(m_paperSize, kPaperSize);
    // Entries are listed alphabetically, ignoring case, but each one carries its position in
    // paperSizeNames as data. For example, "A4 210 x 297 mm" shows near the top and carries data
    // 9.
    QStringList sorted = paperSizeNames();
    sorted.sort(Qt::CaseInsensitive);
    for (const QString& name : sorted)
        m_paperSize->addItem(name, int(paperSizeNames().indexOf(name)));
    m_width = numberBox(QStringLiteral("edWidth"), kPaperWidthHint);
    m_length = numberBox(QStringLiteral("edLength"), kPaperLengthHint);
    m_orientation = new QComboBox(box);
    m_orientation->setObjectName(QStringLiteral("cbOrientation"));
    m_texts.hint(m_orientation, kOrientationHint);
    // The orientation names are values, kept in the defaults for new reports as they are.
    m_orientation->addItems({QStringLiteral("Landscape"), QStringLiteral("Portrait")});
    m_units = new QComboBox(box);
    m_units->setObjectName(QStringLiteral("cbUnits"));
    m_texts.hint(m_units, kUnitsHint);
    // The unit names are TRpUnit's key names. unitsChanged converts only when the texts are
    // exactly "MM" and "Inches", so those keys must keep that spelling.
    const QMetaEnum units = QMetaEnum::fromType<TRpUnit>();
    for (int i = 0; i < units.keyCount(); ++i)
        m_units->addItem(QString::fromLatin1(units.key(i)));
    connect(m_units, &QComboBox::currentTextChanged, this, &TfrmReportSetUp::unitsChanged);
    m_charset = new QComboBox(box);
    m_charset->setObjectName(QStringLiteral("cbCharset"));
    m_texts.hint(m_charset, kCharsetHint);
    // Lists only those values from 0 to 255 that have an identifier, in value order.
    for (int value = 0; value < 256; ++value) {
        if (const std::optional<QString> name = idents::toIdent(u"TFontCharset", value))
            m_charset->addItem(*name);
    }
    // textActivated fires only on a user's choice, not on the setCurrentText calls of the load
    // functions.
    connect(m_charset, &QComboBox::textActivated, this, &TfrmReportSetUp::charsetChosen);
    auto* form = new QFormLayout(box);
    form->addRow(m_paperSize);
    form->addRow(rowLabel(kWidth, m_width), m_width);
    form->addRow(rowLabel(kLength, m_length), m_length);
    form->addRow(m_orientation);
    form->addRow(rowLabel(kUnits, m_units), m_units);
    form->addRow(m_charset);
    return box;
}

QWidget* TfrmReportSetUp::buildFontGroup()
{
    QGroupBox* box = group(kFont);
    m_fontName = new QComboBox(box);
    m_fontName->setObjectName(QStringLiteral("cbFontName"));
    m_texts.hint(m_fontName, kFontNameHint);
    m_fontName->addItems(QFontDatabase::families());
    // A report may name a font this system lacks; it stays as it is unless changed.
    m_fontName->setEditable(true);
    // A typed name is not added to the list, so the list keeps only the system's families.
    m_fontName->setInsertPolicy(QComboBox::NoInsert);
    m_fontName->setMaximumWidth(200);
    m_fontSize = new QComboBox(box);
    m_fontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_texts.hint(m_fontSize, kFontSizeHint);
    m_fontSize->setEditable(true);
    QStringList sizes = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
    // The sort is by text, so the list runs "10", "11", … "72", "8", "9".
    sizes.sort();
    m_fontSize->addItems(sizes);
    auto* form = new QFormLayout(box);
    form->addRow(m_fontName);
    form->addRow(rowLabel(kSize, m_fontSize), m_fontSize);
    return box;
}

QWidget* TfrmReportSetUp::buildMarginsGroup()
{
    QGroupBox* box = group(kMargins);
    m_top = numberBox(QStringLiteral("edTopMargin"), kTopMarginHint);
    m_bottom = numberBox(QStringLiteral("edBottomMargin"), kBottomMarginHint);
    m_left = numberBox(QStringLiteral("edLeftMargin"), kLeftMarginHint);
    m_right = numberBox(QStringLiteral("edRightMargin"), kRightMarginHint);
    auto* form = new QFormLayout(box);
    form->addRow(rowLabel(kTop, m_top), m_top);
    form->addRow(rowLabel(kBottom, m_bottom), m_bottom);
    form->addRow(rowLabel(kLeft, m_left), m_left);
    form->addRow(rowLabel(kRight, m_right), m_right);
    return box;
}

QWidget* TfrmReportSetUp::buildColumnsGroup()
{
    QGroupBox* box = group(kColumnsGroup);
    m_columns = new QSpinBox(box);
    m_columns->setObjectName(QStringLiteral("seColumns"));
    m_texts.hint(m_columns, kColumnsGroup);
    // setValue clamps to this range, so a report count above 999 is shown as 999 and written back
    // as 999.
    m_columns->setRange(0, 999);
    m_space = numberBox(QStringLiteral("edColumnSpace"), kSpaceHint);
    auto* form = new QFormLayout(box);
    form->addRow(rowLabel(kColumns, m_columns), m_columns);
    form->addRow(rowLabel(kSpace, m_space), m_space);
    return box;
}

QWidget* TfrmReportSetUp::buildFrameGroup()
{
    QGroupBox* box = group(kPageFrame);
    const auto side = [this, box](const char* name, int id) {
        auto* check = new QCheckBox(box);
        check->setObjectName(QString::fromLatin1(name));
        m_texts.caption(check, id);
        // Each side check uses one string id for both its caption and its hint.
        m_texts.hint(check, id);
        return check;
    };
    m_frameTop = side("cbFrameTop", kTopSide);
    m_frameBottom = side("cbFrameBottom", kBottomSide);
    m_frameLeft = side("cbFrameLeft", kLeftSide);
    m_frameRight = side("cbFrameRight", kRightSide);
    m_frameColor = new QToolButton(box);
    m_frameColor->setObjectName(QStringLiteral("btnFrameColor"));
    m_texts.hint(m_frameColor, kFrameColorHint);
    connect(m_frameColor, &QToolButton::clicked, this, [this] {
        // A chooser closed without a colour leaves m_color and the icon unchanged.
        if (const std::optional<QColor> chosen = choosers::colorChooser()(m_color.toQColor(), m_frameColor)) {
            m_color = TColor::fromQColor(*chosen);
            showFrameColor();
        }
    });
    m_frameWidth = new QSpinBox(box);
    m_frameWidth->setObjectName(QStringLiteral("seFrameWidth"));
    m_texts.hint(m_frameWidth, kFrameWidthHint);
    m_frameWidth->setRange(0, 999);
    auto* sides = new QGridLayout;
    sides->addWidget(m_frameTop, 0, 0);
    sides->addWidget(m_frameBottom, 0, 1);
    sides->addWidget(m_frameLeft, 1, 0);
    sides->addWidget(m_frameRight, 1, 1);
    auto* form = new QFormLayout;
    form->addRow(rowLabel(kColor, m_frameColor), m_frameColor);
    form->addRow(rowLabel(kWidth, m_frameWidth), m_frameWidth);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(sides);
    layout->addLayout(form);
    return box;
}

QWidget* TfrmReportSetUp::buildOtherGroup()
{
    QGroupBox* box = group(kOther);
    const auto option = [this, box](const char* name, int caption, int hint) {
        auto* check = new QCheckBox(box);
        check->setObjectName(QString::fromLatin1(name));
        m_texts.caption(check, caption);
        m_texts.hint(check, hint);
        return check;
    };
    m_firstHeader = option("cbFirstHeader", kFirstHeader, kFirstHeaderHint);
    m_lastFooter = option("cbLastFooter", kLastFooter, kLastFooterHint);
    m_startingLabel = option("cbStartingEtiket", kStartingLabel, kStartingLabelHint);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(m_firstHeader);
    layout->addWidget(m_lastFooter);
    layout->addWidget(m_startingLabel);
    return box;
}

void TfrmReportSetUp::showFrameColor()
{
    m_frameColor->setIcon(glyphs::colorIcon(QStringLiteral("frame"), m_color));
}

void TfrmReportSetUp::loadFromReport(TReport& report)
{
    // The charset box is not editable, so a report charset that is not in the list leaves the
    // previous selection in place.
    m_charset->setCurrentText(text(report, "Font.Charset"));
    // Units are selected first and with signals blocked, so loading does not rescale the boxes.
    // The lengths below are shown in the report's own units.
    selectUnits(text(report, "Units"));
    const int paper = props::enumValue(props::get(&report, u"Page.PaperSize"));
    // findData gives -1 for a size number with no entry. That leaves the box blank, and
    // applyToReport then skips the paper size.
    m_paperSize->setCurrentIndex(m_paperSize->findData(paper));
    // A report's paper size is always matched by number, so no unlisted defaults text is carried
    // over.
    m_unlistedPaperSize.clear();
    // Width and length are shown for every paper size, but applyToReport writes them back only for
    // the custom size.
    m_width->setText(formatted(props::get(&report, u"Page.Width").toDouble()));
    m_length->setText(formatted(props::get(&report, u"Page.Length").toDouble()));
    // Any orientation text other than "poLandscape" is shown as Portrait.
    m_orientation->setCurrentText(text(report, "Page.Orientation") == QLatin1String("poLandscape")
                                      ? QStringLiteral("Landscape")
                                      : QStringLiteral("Portrait"));
    m_top->setText(formatted(props::get(&report, u"Page.TopMargin").toDouble()));
    m_bottom->setText(formatted(props::get(&report, u"Page.BottomMargin").toDouble()));
    m_left->setText(formatted(props::get(&report, u"Page.LeftMargin").toDouble()));
    m_right->setText(formatted(props::get(&report, u"Page.RightMargin").toDouble()));
    m_space->setText(formatted(props::get(&report, u"Page.ColumnSpace").toDouble()));
    m_columns->setValue(props::get(&report, u"Page.Columns").toInt());
    m_fontName->setCurrentText(text(report, "Font.Name"));
    m_fontSize->setCurrentText(text(report, "Font.Size"));
    m_frameTop->setChecked(props::get(&report, u"Frame.DrawTop").toBool());
    m_frameBottom->setChecked(props::get(&report, u"Frame.DrawBottom").toBool());
    m_frameLeft->setChecked(props::get(&report, u"Frame.DrawLeft").toBool());
    m_frameRight->setChecked(props::get(&report, u"Frame.DrawRight").toBool());
    m_color = props::get(&report, u"Frame.Color").value<TColor>();
    showFrameColor();
    m_frameWidth->setValue(props::get(&report, u"Frame.Width").toInt());
    const int options = props::enumValue(props::get(&report, u"Options"));
    m_firstHeader->setChecked(options & int(TReportOption::FirstPageHeader));
    m_lastFooter->setChecked(options & int(TReportOption::LastPageFooter));
    // The starting-label box reflects only that one bit of the tag.
    m_startingLabel->setChecked(report.tag() & kStartingLabelTag);
}

void TfrmReportSetUp::applyToReport(TReport& report, TVelPropWrites& writes) const
{
    // QString::number ignores the locale, so the report always gets '.' decimals with up to 15
    // significant digits: 8.27 gives "8.27" and 210 gives "210".
    const auto number = [](const QLineEdit* box) { return QString::number(numberIn(box), 'g', 15); };
    writes.setText(&report, QStringLiteral("Units"), m_units->currentText());
    // -1 when no entry is selected, as after a report with an unlisted size; in that case the
    // paper size is not written.
    const int paper = m_paperSize->currentIndex() >= 0 ? m_paperSize->currentData().toInt() : -1;
    if (paper >= 0)
        writes.setValue(&report, QStringLiteral("Page.PaperSize"),
                        props::enumVariant(props::resolve(&report, u"Page.PaperSize").property, paper));
    // Width and length are written only for the custom size, so with a listed size the report
    // keeps its own dimensions.
    if (paper == int(TRpPaperSize::Custom)) {
        writes.setText(&report, QStringLiteral("Page.Width"), number(m_width));
        writes.setText(&report, QStringLiteral("Page.Length"), number(m_length));
    }
    // Any orientation other than Portrait is written as landscape.
    writes.setText(&report, QStringLiteral("Page.Orientation"),
                   m_orientation->currentText() == QLatin1String("Portrait") ? QStringLiteral("poPortrait")
                                                                            : QStringLiteral("poLandscape"));
    writes.setText(&report, QStringLiteral("Page.TopMargin"), number(m_top));
    writes.setText(&report, QStringLiteral("Page.BottomMargin"), number(m_bottom));
    writes.setText(&report, QStringLiteral("Page.LeftMargin"), number(m_left));
    writes.setText(&report, QStringLiteral("Page.RightMargin"), number(m_right));
    writes.setText(&report, QStringLiteral("Page.ColumnSpace"), number(m_space));
    writes.setText(&report, QStringLiteral("Page.Columns"), QString::number(m_columns->value()));
    writes.setText(&report, QStringLiteral("Font.Name"), m_fontName->currentText());
    bool sizeOk = false;
    // A size that is not a whole number, such as "10.5" or an empty box, is written as 0.
    const int size = m_fontSize->currentText().toInt(&sizeOk);
    writes.setText(&report, QStringLiteral("Font.Size"), QString::number(sizeOk ? size : 0));
    // In the defaults role the preferred charset is written instead of the box's text;
    // charsetChosen keeps that preference in step with the user's picks.
    writes.setText(&report, QStringLiteral("Font.Charset"),
                   m_forDefaults ? preferences().defaultCharSet : m_charset->currentText());
    writes.setValue(&report, QStringLiteral("Frame.DrawTop"), m_frameTop->isChecked());
    writes.setValue(&report, QStringLiteral("Frame.DrawBottom"), m_frameBottom->isChecked());
    writes.setValue(&report, QStringLiteral("Frame.DrawLeft"), m_frameLeft->isChecked());
    writes.setValue(&report, QStringLiteral("Frame.DrawRight"), m_frameRight->isChecked());
    writes.setValue(&report, QStringLiteral("Frame.Color"), QVariant::fromValue(m_color));
    writes.setText(&report, QStringLiteral("Frame.Width"), QString::number(m_frameWidth->value()));
    int options = props::enumValue(props::get(&report, u"Options"));
    // Starts from the report's current options and changes only the two bits these boxes control,
    // so every other option is kept.
    options &= ~int(TReportOption::FirstPageHeader | TReportOption::LastPageFooter);
    if (m_firstHeader->isChecked())
        options |= int(TReportOption::FirstPageHeader);
    if (m_lastFooter->isChecked())
        options |= int(TReportOption::LastPageFooter);
    writes.setValue(&report, QStringLiteral("Options"), options);
    // Only the starting-label bit changes. Tag 3 with the box checked becomes 11, and tag 11 with
    // it cleared becomes 3.
    const int tag = m_startingLabel->isChecked() ? (report.tag() | kStartingLabelTag) : (report.tag() & ~kStartingLabelTag);
    writes.setText(&report, QStringLiteral("Tag"), QString::number(tag));
}

// Lengths follow a change between millimetres and inches; other changes keep the numbers.
void TfrmReportSetUp::unitsChanged()
{
    const QString unit = m_units->currentText();
    // A factor of zero means no conversion. That covers any change to or from a unit other than
    // these two.
    double factor = 0.0;
    if (m_previousUnit == QLatin1String("MM") && unit == QLatin1String("Inches"))
        factor = 1.0 / kMillimetresPerInch;
    else if (m_previousUnit == QLatin1String("Inches") && unit == QLatin1String("MM"))
        factor = kMillimetresPerInch;
    // The new unit is remembered even when nothing is converted, so a later change converts from
    // it.
    m_previousUnit = unit;
    if (factor == 0.0)
        return;
    for (QLineEdit* box : {m_width, m_length, m_top, m_bottom, m_left, m_right, m_space})
        box->setText(formatted(numberIn(box) * factor));
}

bool TfrmReportSetUp::editReport(TReport& report, QWidget* caller)
{
    // The window is parented to the caller's top-level window and lives only for this call.
    TfrmReportSetUp window(caller ? caller->window() : nullptr);
    window.loadFromReport(report);
    // On Cancel nothing is recorded and the report is left as it was.
    if (window.exec() != QDialog::Accepted)
        return false;
    TVelPropWrites writes;
    window.applyToReport(report, writes);
    // The writes go through the document-edit chooser, with the setup title as the edit's name.
    choosers::documentEdit()(LoadMessageString(kReportSetup), writes);
    return true;
}

void TfrmReportSetUp::selectUnits(const QString& unit)
{
    m_units->blockSignals(true);
    // The units box is not editable, so an unknown text leaves the previous selection. That is why
    // m_previousUnit is read back from the box rather than taken from the argument.
    m_units->setCurrentText(unit);
    m_units->blockSignals(false);
    m_previousUnit = m_units->currentText();
}

void TfrmReportSetUp::charsetChosen(const QString& identifier)
{
    // Outside the defaults role a choice only changes the box, and applyToReport writes it later.
    if (m_forDefaults)
        preferences().defaultCharSet = identifier;
}

void TfrmReportSetUp::useForNewReportDefaults()
{
    // applyToReport and charsetChosen both branch on this flag.
    m_forDefaults = true;
    m_texts.caption(this, kDefaultsSetup);
    m_cancel->hide();
    m_help->show();
}

void TfrmReportSetUp::loadDefaults(const DefaultReportSettings& d)
{
    // The charset comes from the preferences, not from the settings structure.
    m_charset->setCurrentText(preferences().defaultCharSet);
    selectUnits(d.units);
    // MatchFixedString compares the whole text, ignoring case. With no match the box goes blank
    // and the text is kept in m_unlistedPaperSize, so defaults() returns it unchanged.
    const int paper = m_paperSize->findText(d.paperSize, Qt::MatchFixedString);
    m_paperSize->setCurrentIndex(paper);
    m_unlistedPaperSize = paper < 0 ? d.paperSize : QString();
    m_orientation->setCurrentText(d.orientation);
    // Default lengths are stored as text and shown as they are, without reformatting, until a box
    // is edited.
    m_width->setText(d.width);
    m_length->setText(d.length);
    m_top->setText(d.top);
    m_bottom->setText(d.bottom);
    m_left->setText(d.left);
    m_right->setText(d.right);
    m_columns->setValue(d.columns);
    m_space->setText(d.space);
    m_fontName->setCurrentText(d.fontName);
    m_fontSize->setCurrentText(d.fontSize);
    m_frameTop->setChecked(d.frameTop);
    m_frameBottom->setChecked(d.frameBottom);
    m_frameLeft->setChecked(d.frameLeft);
    m_frameRight->setChecked(d.frameRight);
    m_color = TColor(d.frameColor);
    showFrameColor();
    m_frameWidth->setValue(d.frameWidth);
    m_firstHeader->setChecked(d.firstHeader);
    // The starting-label box is neither loaded here nor read back by defaults().
    m_lastFooter->setChecked(d.lastFooter);
}

DefaultReportSettings TfrmReportSetUp::defaults() const
{
    DefaultReportSettings d;
    // The paper size is stored by its displayed name, or by the unlisted text when no entry is
    // selected.
    d.paperSize = m_paperSize->currentIndex() >= 0 ? m_paperSize->currentText() : m_unlistedPaperSize;
    d.orientation = m_orientation->currentText();
    d.units = m_units->currentText();
    d.width = m_width->text();
    d.length = m_length->text();
    d.top = m_top->text();
    d.bottom = m_bottom->text();
    d.left = m_left->text();
    d.right = m_right->text();
    d.columns = m_columns->value();
    d.space = m_space->text();
    d.fontName = m_fontName->currentText();
    d.fontSize = m_fontSize->currentText();
    d.frameTop = m_frameTop->isChecked();
    d.frameBottom = m_frameBottom->isChecked();
    d.frameLeft = m_frameLeft->isChecked();
    d.frameRight = m_frameRight->isChecked();
    d.frameColor = m_color.value();
    d.frameWidth = m_frameWidth->value();
    d.firstHeader = m_firstHeader->isChecked();
    d.lastFooter = m_lastFooter->isChecked();
    return d;
}
