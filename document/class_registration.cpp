#include "document/class_registration.h"

#include "controls/controls_module.h"
#include "controls/rp_barcode.h"
#include "controls/rp_graphic_table.h"
#include "controls/rp_rotated_label.h"
#include "controls/vel_rp_db_text.h"
#include "controls/vel_rp_image.h"
#include "controls/vel_rp_param.h"
#include "controls/vel_rp_rich_text.h"
#include "core/strings/language.h"
#include "core/strings/program_texts.h"
#include "core/strings/ui_strings.h"
#include "data/data_source.h"
#include "data/dataset_activation.h"
#include "data/plugins/engine_dataset_infos.h"
#include "document/scroll_box.h"
#include "document/vel_data_module.h"
#include "document/vel_data_module_link.h"
#include "document/vel_memo.h"
#include "engine/rp_bands.h"
#include "engine/rp_printable.h"
#include "engine/rp_report.h"

#include "data/field_classes.h"
#include "data/local/query.h"
#include "data/local/table.h"

// The palette pictures of the band and control classes, kept beside this file.
static void loadPalettePictures()
{
    Q_INIT_RESOURCE(palette_icons);
}

namespace classregistration {

namespace {

QString pageName(const QString& text, const char* fallback)
{
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

QList<TClassInfo> bandClasses()
{
    return {TClassInfo::of<TRpSubDetail>(), TClassInfo::of<TRpBand>(),        TClassInfo::of<TRpChildBand>(),
            TClassInfo::of<TRpGroup>(),     TClassInfo::of<TRpStringsBand>(), TClassInfo::of<TRpLoopBand>()};
}

QList<TClassInfo> controlClasses()
{
    return {TClassInfo::of<TRpExprMemo>(), TClassInfo::of<TRpLabel>(),      TClassInfo::of<TRpDBText>(),
            TClassInfo::of<TRpExpr>(),     TClassInfo::of<TRpSysData>(),     TClassInfo::of<TRpMemo>(),
            TClassInfo::of<TRpRichText>(), TClassInfo::of<TRpDBRichText>(), TClassInfo::of<TRpShape>(),
            TClassInfo::of<TRpImage>(),    TClassInfo::of<TRpDBImage>()};
}

// The system's own controls (graphic table, image, rich text, db text, parameter,
// barcode, rotated label) join this list, in that order, as their module provides them.
QList<TClassInfo> extraClasses()
{
    return {TClassInfo::of<TRpHeader>(),      TClassInfo::of<TRpLine>(),      TClassInfo::of<TRpFooter>(),
            TClassInfo::of<TVelRpImage>(),    TClassInfo::of<TVelRpRichText>(), TClassInfo::of<TVelRpDbText>(),
            TClassInfo::of<TVelRpParam>(),    TClassInfo::of<TRpBarcode>(),    TClassInfo::of<TRpRLabel>()};
}

QList<TClassInfo> unplacedClasses()
{
    return {TClassInfo::of<TTable>(), TClassInfo::of<TQuery>(), TClassInfo::of<TReport>(), TClassInfo::of<TRpName>(),
            TClassInfo::of<TDataSource>()};
}

QList<TClassInfo> documentClasses()
{
    // The scroll box is part of every stored report document.
    QList<TClassInfo> classes{TClassInfo::of<TVelDataModuleLink>(), TClassInfo::of<TVelDataModule>(),
                              TClassInfo::of<TVelMemo>(), TClassInfo::of<TScrollBox>()};
    classes << TClassInfo::of<TField>() << TClassInfo::of<TStringField>() << TClassInfo::of<TNumericField>()
            << TClassInfo::of<TIntegerField>() << TClassInfo::of<TSmallintField>() << TClassInfo::of<TWordField>()
            << TClassInfo::of<TAutoIncField>() << TClassInfo::of<TFloatField>() << TClassInfo::of<TCurrencyField>()
            << TClassInfo::of<TBCDField>() << TClassInfo::of<TBooleanField>() << TClassInfo::of<TDateTimeField>()
            << TClassInfo::of<TDateField>() << TClassInfo::of<TTimeField>() << TClassInfo::of<TBinaryField>()
            << TClassInfo::of<TBytesField>() << TClassInfo::of<TVarBytesField>() << TClassInfo::of<TBlobField>()
            << TClassInfo::of<TMemoField>() << TClassInfo::of<TGraphicField>() << TClassInfo::of<TWideStringField>();
    return classes;
}

struct Caption {
    const char* className;
    int stringId;
};

// Every button has hint words of its own: the strings and loop bands, the expression
// memo and the system's own image, database text and parameter controls take texts
// added after the last window text, so that language files keep their line numbers.
const Caption kCaptions[] = {
    {"TRpSubDetail", 33490},   {"TRpBand", 33491},       {"TRpStringsBand", 33632}, {"TRpLoopBand", 33633},
    {"TRpChildBand", 33492},   {"TRpGroup", 33493},      {"TRpLabel", 33494},       {"TRpExpr", 33495},
    {"TRpSysData", 33496},     {"TRpMemo", 33497},       {"TRpRichText", 33498},    {"TVelRpRichText", 33499},
    {"TRpShape", 33500},       {"TRpImage", 33501},      {"TRpDBText", 33502},      {"TVelRpDbText", 33636},
    {"TRpDBRichText", 33503},  {"TRpDBImage", 33504},    {"TRpHeader", 33505},      {"TRpLine", 33506},
    {"TRpFooter", 33507},      {"TRpBarcode", 33593},    {"TRpRLabel", 33596},      {"TRpExprMemo", 33634},
    {"TVelRpImage", 33635},    {"TVelRpParam", 33637},
};

} // namespace

void registerStorableClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    rpcontrols::initialise();
    loadPalettePictures();
    TClassRegistry& registry = TClassRegistry::instance();
    const ProgramTexts& texts = programTexts();
    registry.registerClasses(pageName(texts.bandsPageName, "Bands"), bandClasses());
    registry.registerClasses(pageName(texts.controlsPageName, "Controls"), controlClasses());
    if (const QList<TClassInfo> extra = extraClasses(); !extra.isEmpty())
        registry.registerClasses(pageName(texts.extraPageName, "Extra"), extra);
    registry.registerClasses(QString(), unplacedClasses());
    registry.registerClasses(QString(), documentClasses());
    // The ADO, InterBase and client dataset engines: their plug-ins and stored classes.
    dataengines::registerEngines();
    datasetactivation::setLinkedContainerResolver([](TComponent* component) -> TComponent* {
        auto* link = qobject_cast<TVelDataModuleLink*>(component);
        return link ? link->dataModule() : nullptr;
    });
    // Runs once now and again after every language change.
    RegisterLanguageRefresh(applyPaletteCaptions);
}

void registerStoredOnly(const QList<TClassInfo>& classes)
{
    TClassRegistry::instance().registerClasses(QString(), classes);
}

void applyPaletteCaptions()
{
    TClassRegistry::instance().setStringSource([](int id) { return LoadUiString(id); });
    for (const Caption& caption : kCaptions)
        TClassRegistry::instance().setCaption(QString::fromLatin1(caption.className), caption.stringId);
}

} // namespace classregistration
