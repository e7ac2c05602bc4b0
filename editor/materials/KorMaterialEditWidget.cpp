/*
 * Keeps one material in step with its name, flag, identification, base-parameter and function
 * controls and shows how consistent it is. setMaterial() stores an untouched copy in m_loaded,
 * works on m_material, fills the controls from it and takes m_baseline last, so that later user
 * edits can be told from what loading itself changed. Clicks on the connected flag boxes and
 * functions created or removed in the editors refresh the parameter table and the check status at
 * once. The identification controls are collected by updateMaterial(), which therefore has to run
 * before the material is compared or saved.
 */
#include "KorMaterialEditWidget.h"

#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <Panelo/LanguageStringEditWidget1.h>
#include <Panelo/MaterialCategoryName.h>
#include <PORA/KeywordList.h>
#include <PORA/MaterialCheckEntry.h>

#include "BasicPropertiesTableItemDelegate.h"
#include "KorMaterialEditWidgetForm.h"
#include "KorMaterialErrorOrWarningDialog.h"
#include "KorSettings.h"

namespace {

/*! Flag boxes and their bits in the identification's flag word. */
struct FlagBox {
	// A pointer to a form member, so one constant table serves any form instance through
	// m_ui->*f.m_box.
	QCheckBox * KorMaterialEditWidgetForm::*	m_box;
	unsigned int								m_bit;
};

// Loading, flagsFromCheckBoxes() and setReadOnly() all walk this table, so a new flag box has to
// be entered here. The rebuilt flag word holds only bits listed here.
const FlagBox FLAG_BOXES[] = {
	{ &KorMaterialEditWidgetForm::checkBoxAir,								PORA::MaterialIdentification::AIR },
	{ &KorMaterialEditWidgetForm::checkBoxAirTight,						PORA::MaterialIdentification::AIR_TIGHT },
	{ &KorMaterialEditWidgetForm::checkBoxVaporTight,						PORA::MaterialIdentification::VAPOR_TIGHT },
	{ &KorMaterialEditWidgetForm::checkBoxWaterTight,						PORA::MaterialIdentification::WATER_TIGHT },
	{ &KorMaterialEditWidgetForm::checkBoxWood,							PORA::MaterialIdentification::WOOD },
	{ &KorMaterialEditWidgetForm::checkBoxWoodBased,						PORA::MaterialIdentification::WOOD_BASED },
	{ &KorMaterialEditWidgetForm::checkBoxFoil,							PORA::MaterialIdentification::FOILS },
	{ &KorMaterialEditWidgetForm::checkBoxLiquid,							PORA::MaterialIdentification::LIQUID },
	{ &KorMaterialEditWidgetForm::checkBoxLiquidTransportRequiresGravity,	PORA::MaterialIdentification::LIQUID_TRANSPORT_REQUIRES_GRAVITY }
};

/*! Style sheets of the check button by check status. */
const char * const CHECK_STYLES[] = {
	"QPushButton {}",
	"QPushButton {background-color: #0000FF;}",
	"QPushButton {background-color: #FFA500;}",
	"QPushButton {background-color: #FF0000;}"
};

// Types 0 to 9 are general, 10 to 19 manufacturer and 20 to 22 product line collections, see
// dbTypeName().
const int NUM_DB_TYPES = 23;

/*! Takes a widget out of (or back into) mouse and keyboard handling without disabling it. */
void setUnresponsive(QWidget * w, bool unresponsive) {
	// The widget keeps its normal look, since it is not disabled. The former focus policy is not
	// remembered: responsive again means StrongFocus, whatever was set before.
	w->setAttribute(Qt::WA_TransparentForMouseEvents, unresponsive);
	w->setFocusPolicy(unresponsive ? Qt::NoFocus : Qt::StrongFocus);
	// The NoFocus policy does not take the focus from a widget that already has it, so keys would
	// still reach it.
	if (unresponsive)
		w->clearFocus();
}

/*! Name of a database collection a material may belong to. */
QString dbTypeName(int type) {
	if (type < 10)
		return KorMaterialEditWidget::tr("General collection %1").arg(type + 1);
	if (type < 20)
		return KorMaterialEditWidget::tr("Manufacturer collection %1").arg(type - 9);
	return KorMaterialEditWidget::tr("Product line collection %1").arg(type - 19);
}

} // namespace


KorMaterialEditWidget::KorMaterialEditWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new KorMaterialEditWidgetForm)
{
	m_ui->setupUi(this);

	// The item data counts categories from 0, while the material counts them from 1;
	// updateFromMaterial() subtracts the 1.
	for (int i = 0; i < 14; ++i)
		m_ui->comboBoxCategoryFirst->addItem(Panelo::materialCategoryName(i), i);
	m_ui->comboBoxSamplingMethod->addItem(tr("Unknown"), 0);
	for (int i = 1; i <= 4; ++i)
		m_ui->comboBoxSamplingMethod->addItem(PORA::KeywordList::Keyword("MaterialIdentification::SamplingMethods", i), i);
	m_ui->comboBoxFrostDamageCheck->addItem(tr("Not possible"), -1);
	m_ui->comboBoxFrostDamageCheck->addItem(tr("Possible"), 0);
	for (int i = 0; i <= PORA::MaterialIdentification::HATCHING_NONE; ++i)
		m_ui->comboBoxHatchingType->addItem(PORA::KeywordList::Keyword("MaterialIdentification::HatchingType", i), i);
	for (int i = 0; i < NUM_DB_TYPES; ++i) {
		QListWidgetItem * item = new QListWidgetItem(dbTypeName(i), m_ui->listWidgetDBTypes);
		// The flag alone shows no check box; it appears once a check state is set. The type number
		// is kept as user data, so it can be read from the item itself.
		item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
		item->setCheckState(Qt::Unchecked);
		item->setData(Qt::UserRole, i);
	}

	fillFunctionTypeSelectors();

	// clicked() is sent for user actions only, so the setChecked() calls during loading do not
	// start a refresh. The wood, wood-based and foil boxes are not connected; clicking them does
	// not refresh the table or the status.
	for (QCheckBox * box : { m_ui->checkBoxAir, m_ui->checkBoxAirTight, m_ui->checkBoxVaporTight,
		 m_ui->checkBoxWaterTight, m_ui->checkBoxLiquid, m_ui->checkBoxLiquidTransportRequiresGravity })
	{
		connect(box, &QAbstractButton::clicked, this, &KorMaterialEditWidget::onCheckBoxFlags_clicked);
	}
	for (KorMaterialChartTableWidget * editor : { m_ui->widgetThermalTransport, m_ui->widgetMoistureStorage,
		 m_ui->widgetVaporTransport, m_ui->widgetLiquidTransport, m_ui->widgetAirTransport, m_ui->widgetIceCalculation })
	{
		connect(editor, &KorMaterialChartTableWidget::modelCreated, this, &KorMaterialEditWidget::onModelCreated);
		connect(editor, &KorMaterialChartTableWidget::modelRemoved, this, &KorMaterialEditWidget::onModelRemoved);
	}

	m_ui->tableWidgetBasicProperties->setItemDelegate(new BasicPropertiesTableItemDelegate(this, m_ui->tableWidgetBasicProperties));

	// "no date" is the minimum date, shown as an empty field
	for (QDateEdit * edit : { m_ui->dateEditNormal, m_ui->dateEditProduction, m_ui->dateEditSampling }) {
		edit->setMinimumDate(QDate(1752, 9, 14));
		// The special text has to be a blank, because Qt takes an empty string as "no special
		// text" and would show the minimum date.
		edit->setSpecialValueText(" ");
	}

	// Connects the on_<object>_<signal> slots by object name. It follows the filling of the
	// selectors, so this connection does not fire while entries are being added.
	QMetaObject::connectSlotsByName(this);
}


KorMaterialEditWidget::~KorMaterialEditWidget() {
	delete m_ui;
}


void KorMaterialEditWidget::setMaterial(const PORA::Material & material) {
	// Copied before anything is derived, so that values computed below do not pass for values of
	// the file.
	m_loaded = material;
	m_material = material;
	// Comes before the controls are filled, so that the table shows the derived parameters too.
	fillMissingBaseParameters();
	updateFromMaterial();
	updateCheckStatus(false);
	updateAwRatios();
	m_ui->tabWidget->setCurrentIndex(0);
	// what the controls hold before the user changes anything
	updateMaterial();
	// Taken last: derived parameters, the preparation done by the check and any rounding in the
	// controls are already in m_material and so do not count as user edits.
	m_baseline = m_material;
}


bool KorMaterialEditWidget::updateMaterial() {
	storeNameCategoryFlags();
	storeDescriptions();
	storeExtendedIdentification();
	return true;
}


void KorMaterialEditWidget::updateFromMaterial() {
	const PORA::MaterialIdentification & ident = m_material.m_identification;
	m_ui->widgetMaterialName->setMultiLanguageString(ident.m_name);
	for (const FlagBox & f : FLAG_BOXES)
		(m_ui->*f.m_box)->setChecked((ident.m_flags & f.m_bit) != 0);
	// Category 1 selects the entry with data 0. A stored 0 looks for -1, finds nothing and leaves
	// the box without a selection.
	m_ui->comboBoxCategoryFirst->setCurrentIndex(m_ui->comboBoxCategoryFirst->findData(ident.m_category.m_categories[0] - 1));
	updateBasicPropertiesTable();
	updateDescriptions();
	updateExtendedIdentification();

	selectThermalTransportModel();
	// thermal storage: the u(T) function or none
	const bool hasUT = !m_material.m_thermalStorage.m_functions[PORA::ThermalStorage::F_u_T].empty();
	if (hasUT)
		m_ui->radioButtonThermalStorageFunction->setChecked(true);
	else
		m_ui->radioButtonThermalStorageNoModel->setChecked(true);
	m_ui->widgetThermalStorage->setVisible(hasUT);
	// The editor gets a pointer to m_material, so it works on the live material. Visibility and
	// function are set here directly because a radio button that already has the wanted state
	// sends no toggled() signal.
	m_ui->widgetThermalStorage->setFunction(&m_material, hasUT ? KorMaterialChartTableWidget::UT : KorMaterialChartTableWidget::NoModel);
	selectMoistureStorageModel();

	// vapour transport
	const PORA::MoistureTransport & transport = m_material.m_moistureTransport[0];
	// The first match wins: the vapour-tight flag hides existing functions, Kv(Thetal) goes before
	// mew(RH), and with neither table the standard function is shown. With both tables filled,
	// KvThetal is selected.
	KorMaterialChartTableWidget::MaterialFunctionType vapor = KorMaterialChartTableWidget::KvThetalStandard;
	if (ident.hasFlag(PORA::MaterialIdentification::VAPOR_TIGHT))
		vapor = KorMaterialChartTableWidget::NoModel;
	else if (!transport.m_functions[PORA::MoistureTransport::F_lgKv_Thetal].empty())
		vapor = KorMaterialChartTableWidget::KvThetal;
	else if (!transport.m_functions[PORA::MoistureTransport::F_mew_RH].empty())
		vapor = KorMaterialChartTableWidget::MewRH;
	applySelection(m_ui->comboBoxVaporTransportType, m_ui->widgetVaporTransport, vapor);

	// liquid transport
	KorMaterialChartTableWidget::MaterialFunctionType liquid = KorMaterialChartTableWidget::NoModel;
	// Air and water-tight materials show no liquid model even if they hold functions; otherwise
	// Kl(Thetal) goes before Dl(Thetal).
	if (!ident.hasFlag(PORA::MaterialIdentification::AIR) && !ident.hasFlag(PORA::MaterialIdentification::WATER_TIGHT)) {
		if (!transport.m_functions[PORA::MoistureTransport::F_lgKl_Thetal].empty())
			liquid = KorMaterialChartTableWidget::KlThetal;
		else if (!transport.m_functions[PORA::MoistureTransport::F_lgDl_Thetal].empty())
			liquid = KorMaterialChartTableWidget::DlThetal;
	}
	applySelection(m_ui->comboBoxLiquidTransportType, m_ui->widgetLiquidTransport, liquid);

	selectAirTransportModel();
	selectIceModel();
}


unsigned int KorMaterialEditWidget::flagsFromCheckBoxes() const {
	// Adding works like a bitwise or only while each bit occurs once in FLAG_BOXES; a bit entered
	// twice would carry over into the next one.
	unsigned int flags = 0;
	for (const FlagBox & f : FLAG_BOXES)
		if ((m_ui->*f.m_box)->isChecked())
			flags += f.m_bit;
	return flags;
}


void KorMaterialEditWidget::setReadOnly(bool readOnly) {
	m_readOnly = readOnly;
	for (const FlagBox & f : FLAG_BOXES)
		setUnresponsive(m_ui->*f.m_box, readOnly);
	// These controls have no read-only mode of their own, so they are taken out of mouse and
	// keyboard handling instead.
	for (QWidget * w : std::initializer_list<QWidget *>{ m_ui->comboBoxCategoryFirst, m_ui->comboBoxSamplingMethod,
		 m_ui->comboBoxFrostDamageCheck, m_ui->comboBoxHatchingType, m_ui->comboBoxThermalTransportType,
		 m_ui->comboBoxMoistureStorageType, m_ui->comboBoxVaporTransportType, m_ui->comboBoxLiquidTransportType,
		 m_ui->comboBoxAirTransportType, m_ui->comboBoxIceCalculationType, m_ui->listWidgetDBTypes,
		 m_ui->radioButtonThermalStorageNoModel, m_ui->radioButtonThermalStorageFunction })
	{
		setUnresponsive(w, readOnly);
	}
	for (Panelo::LanguageStringEditWidget1 * w : findChildren<Panelo::LanguageStringEditWidget1 *>())
		w->setReadOnly(readOnly);
	for (QPlainTextEdit * w : findChildren<QPlainTextEdit *>())
		w->setReadOnly(readOnly);
	// Listed one by one, since findChildren<QLineEdit *>() would also return the line edits inside
	// the spin boxes and date fields.
	for (QLineEdit * w : { m_ui->lineEditMaterialImage, m_ui->lineEditInvestigator, m_ui->lineEditSampleID,
		 m_ui->lineEditCountry, m_ui->lineEditUDirection, m_ui->lineEditVDirection, m_ui->lineEditWDirection,
		 m_ui->lineEditCopyright, m_ui->lineEditSignatureSource, m_ui->lineEditDataSheetSource })
	{
		w->setReadOnly(readOnly);
	}
	for (QAbstractSpinBox * w : std::initializer_list<QAbstractSpinBox *>{ m_ui->dateEditNormal, m_ui->dateEditProduction,
		 m_ui->dateEditSampling, m_ui->spinBoxDeprecatedState, m_ui->spinBoxAquisitionID, m_ui->spinBoxQualityFlags })
	{
		w->setReadOnly(readOnly);
	}
	for (KorMaterialChartTableWidget * editor : findChildren<KorMaterialChartTableWidget *>())
		editor->setReadOnly(readOnly);
}


void KorMaterialEditWidget::setLanguage(const std::string & langId, KorSettings * settings) {
	m_langId = langId;
	m_settings = settings;
	for (Panelo::LanguageStringEditWidget1 * w : findChildren<Panelo::LanguageStringEditWidget1 *>())
		w->setLanguages(m_langId, m_thirdLangId, true);

	QTabWidget * comments = m_ui->tabWidgetComment;
	// Pages are looked up by widget, because their positions shift once the English page has been
	// removed.
	const int current = comments->indexOf(m_ui->tabCurrent);
	if (current >= 0)
		comments->setTabText(current, QString::fromStdString(m_langId));
	const int third = comments->indexOf(m_ui->tab3rdLanguage);
	if (third >= 0 && !m_thirdLangId.empty())
		comments->setTabText(third, QString::fromStdString(m_thirdLangId));
	// With English as the current language the current page already covers it. Later calls get -1
	// from indexOf() and remove nothing.
	if (m_langId == "en") {
		const int english = comments->indexOf(m_ui->tabEnglish);
		if (english >= 0)
			comments->removeTab(english);
	}

	// German puts the day first, with dots; every other language gets the month first.
	const QString format = (m_langId == "de") ? "dd.MM.yyyy" : "MM/dd/yyyy";
	for (QDateEdit * edit : { m_ui->dateEditNormal, m_ui->dateEditProduction, m_ui->dateEditSampling })
		edit->setDisplayFormat(format);
}


int KorMaterialEditWidget::checkStatus(const std::vector<PORA::MaterialCheckEntry> & results) {
	int status = 0;
	for (const PORA::MaterialCheckEntry & r : results) {
		// An entry with both marks set is a potential error, one with only m_error a definite
		// error. The findings warning, potential error, warning give 1, then 2, and stay at 2.
		if (r.m_error && !r.m_warning)
			return 3;
		if (r.m_error)
			status = 2;
		else if (r.m_warning && status != 2)
			status = 1;
	}
	return status;
}


int KorMaterialEditWidget::updateCheckStatus(bool showReport) {
	const std::vector<PORA::MaterialCheckEntry> results = PORA::checkMaterial(m_material, false);
	const int status = checkStatus(results);
	// The status serves as the index into CHECK_STYLES, so a new status value needs its own style
	// there.
	m_ui->pushButtonCheck->setStyleSheet(CHECK_STYLES[status]);
	if (showReport) {
		KorMaterialErrorOrWarningDialog dialog(nullptr);
		dialog.showCheckResults(results);
	}
	// Runs after the check, because it prepares m_material for calculation and thereby changes it.
	updateCapabilityPixmap();
	return status;
}


void KorMaterialEditWidget::updateCapabilityPixmap() {
	QLabel * label = m_ui->labelCapabilityPixmap;
	label->clear();
	try {
		// This works on m_material itself and not on a copy, which is one reason why saving goes
		// through materialToSave() instead of material().
		m_material.prepareCalculation(true);
	}
	catch (ZEK::Exception &) {
		// the marks show what the preparation reached
	}
	// Read even after an exception, so a material that is only partly prepared still gets the
	// marks it reached.
	const int flags = m_material.parametrizationFlags();
	struct Mark {
		int			m_bit;
		int			m_x;
		const char *m_color;
	};
	// Each mark is 20 pixels wide and starts 22 after the one before, leaving a gap of 2. The last
	// one ends at 66 + 20 = 86, and a narrower label cuts it off.
	const Mark MARKS[] = {
		{ PORA::Material::PF_HEAT_CONDUCTION,	0,	"#e00000" },
		{ PORA::Material::PF_LIQUID_TRANSPORT,	22,	"#0000d5" },
		{ PORA::Material::PF_VAPOR_DIFFUSION,	44,	"#5e8deb" },
		{ PORA::Material::PF_AIR_TRANSPORT,		66,	"#aecccc" }
	};
	QPixmap pixmap(label->size());
	pixmap.fill(Qt::transparent);
	QPainter painter(&pixmap);
	painter.setPen(Qt::NoPen);
	for (const Mark & m : MARKS) {
		if (flags & m.m_bit) {
			painter.setBrush(QColor(m.m_color));
			painter.drawRect(m.m_x, 0, 20, label->height());
		}
	}
	// The painter has to let go of the pixmap before the label takes it over.
	painter.end();
	label->setPixmap(pixmap);
}


void KorMaterialEditWidget::on_pushButtonCheck_clicked() {
	updateCheckStatus(true);
}


void KorMaterialEditWidget::onCheckBoxFlags_clicked() {
	// Stored at once and not left to updateMaterial(), because isParameterEditable() and the check
	// depend on the current flags.
	m_material.m_identification.m_flags = flagsFromCheckBoxes();
	updateBasicPropertiesTable();
	updateCheckStatus(false);
}


void KorMaterialEditWidget::onModelCreated(KorMaterialChartTableWidget::MaterialFunctionType) {
	// The type is not needed: the table and the status are rebuilt as a whole from m_material,
	// whichever function was created.
	updateBasicPropertiesTable();
	updateCheckStatus(false);
}


void KorMaterialEditWidget::onModelRemoved(KorMaterialChartTableWidget::MaterialFunctionType) {
	// Losing a function can leave the material incomplete, so the check and the capability marks
	// are renewed as well.
	updateBasicPropertiesTable();
	updateCheckStatus(false);
}
