#include "KorContactConditionEditDialog.h"
#include "ui_KorContactConditionEditDialog.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QLayout>
#include <QPen>
#include <QSignalBlocker>

#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include <PORA/Material.h>

#include <GRAFO/LineSeriesContentModel.h>

#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>

#include "KeywordListQt.h"
#include "KorBasicEditDialog.h"
#include "KorIDName.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

using KORVINA::ContactCond;
using PORA::VaporContactResistanceModel;

namespace {

const char * const TypeCategory = "ContactCond::condition_t";
const char * const KindCategory = "ContactCond::kind_t";
const char * const ParaCategory = "ContactCond::para_t";
const char * const FlagCategory = "ContactCond::flag_t";

/*! Sets parameter para of the condition to value given in unit. */
void setParameter(ContactCond & cond, ContactCond::para_t para, double value, const char * unit) {
	cond.m_para[para].set(KORVINA::KeywordList::Keyword(ParaCategory, para), value, ZEK::Unit(unit));
}

/*! The text of a foil in the foil combo boxes: "ID - English name". */
QString foilText(const PORA::Material & m) {
	return QString("%1 - %2").arg(m.m_ID).arg(QString::fromStdString(m.m_identification.m_name.string("en", false)));
}

/*! An adaptive-foil parameter of the condition and the foil model parameter it comes from, with the
	model's default value (written only when the foil's value differs from it). */
struct FoilParameter {
	ContactCond::para_t					m_para;
	VaporContactResistanceModel::Param	m_modelPara;
	double								m_default;
	bool								m_negative;
};

const FoilParameter FOIL_PARAMETERS[] = {
	{ ContactCond::CP_WEIGHT_FACTOR_POS, VaporContactResistanceModel::P_WeightFactorPos, 1, false },
	{ ContactCond::CP_SCALING_A_POS, VaporContactResistanceModel::P_ScalingAPos, 0, false },
	{ ContactCond::CP_SCALING_B_POS, VaporContactResistanceModel::P_ScalingBPos, 0, false },
	{ ContactCond::CP_SCALING_C_POS, VaporContactResistanceModel::P_ScalingCPos, 0, false },
	{ ContactCond::CP_WEIGHT_FACTOR_NEG, VaporContactResistanceModel::P_WeightFactorNeg, 1, true },
	{ ContactCond::CP_SCALING_A_NEG, VaporContactResistanceModel::P_ScalingANeg, 0, true },
	{ ContactCond::CP_SCALING_B_NEG, VaporContactResistanceModel::P_ScalingBNeg, 0, true },
	{ ContactCond::CP_SCALING_C_NEG, VaporContactResistanceModel::P_ScalingCNeg, 0, true },
};

/*! The foil name of a foil with an sd-value typed in (a keyword of the file, not a text of the user
	interface). */
const char * const USER_DEFINED_FOIL_NAME = "User-defined";

/*! The values the air-material boundary fields show for a condition that does not hold them. */
const double PRESET_HEAT_EXCHANGE_COEFFICIENT = 8;
const double PRESET_HEAT_EXCHANGE_SLOPE = 4;
const double PRESET_VAPOR_EXCHANGE_COEFFICIENT = 1.5e-8;
const double PRESET_VAPOR_EXCHANGE_SLOPE = 2.4e-8;
const double PRESET_EXCHANGE_EXPONENT = 1;

/*! The curve of an sd-value function: relative humidity in %, sd-value in m. */
void addCurve(GRAFO::LineSeriesContentModel * model, const ZEK::LinearSpline & spline, const QString & title,
	const QColor & color, double & ymax)
{
	ZEK::UnitVector x;
	x.m_unit = ZEK::Unit("---");
	x.m_data = spline.x();
	x.convert(ZEK::Unit("%"));
	ZEK::UnitVector y;
	y.m_unit = ZEK::Unit("m");
	y.m_data = spline.y();
	for (double v : y.m_data)
		ymax = std::max(ymax, v);
	model->addDataSet(x, y, title);
	model->setSeriesData(QPen(color, 2), model->seriesCount() - 1, GRAFO::AbstractLineSeriesModel::SeriesPen);
}

} // namespace


KorContactConditionEditDialog::KorContactConditionEditDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorContactConditionEditDialog)
{
	m_ui->setupUi(this);
	{
		const QSignalBlocker blocker(m_ui->comboBoxType);
		for (int t = 0; t < ContactCond::NUM_CT; ++t)
			m_ui->comboBoxType->addItem(QString("%1 [%2]").arg(KeywordListQt::description(TypeCategory, t),
				QString::fromLatin1(KORVINA::KeywordList::Keyword(TypeCategory, t))));
	}

	for (int i = 0; i < m_ui->stackedWidget->count(); ++i)
		m_ui->stackedWidget->widget(i)->layout()->setContentsMargins(0, 0, 0, 0);
	m_ui->stackedWidget->setContentsMargins(0, 0, 0, 0);

	const double maxValue = std::numeric_limits<double>::max();
	// as the solver's check: the exchange coefficients, their slopes and the sd-values may be 0
	// (no exchange, no resistance), the resistances must lie above 0; none has an upper limit,
	// the solver takes nearly ideal contacts
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditExchangeCoeff_boundHeat,
		 m_ui->lineEditExchangeCoeffSlope_boundHeat, m_ui->lineEditExchangeCoeff_boundVapor,
		 m_ui->lineEditExchangeCoeffSlope_boundVapor, m_ui->lineEditVaporDiffusionSDValue,
		 m_ui->lineEditFoilSDValue, m_ui->lineEditExchangeCoeff_VOCdiffusion })
	{
		edit->setup(0, maxValue, tr("A numeric value of 0 or more is required."), true, true);
	}
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditHeatFlowResistance, m_ui->lineEditAirFlowResistance,
		 m_ui->lineEditLiquidWaterResistance })
	{
		edit->setup(0, maxValue, tr("A positive numeric value is required."), false, true);
	}
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditExchangeCoeffExponent_boundHeat,
		 m_ui->lineEditExchangeCoeffExponent_boundVapor })
	{
		edit->setup(std::numeric_limits<double>::lowest(), maxValue, tr("A numeric value is required."), false, false);
	}

	m_allowedKinds.resize(ContactCond::NUM_CT);
	m_allowedKinds[ContactCond::CT_AirMaterialBoundary] = { ContactCond::CK_Exchange, ContactCond::CK_ExchangeVelocityDependent };
	m_allowedKinds[ContactCond::CT_FoilAdaptive] = { ContactCond::CK_DirectionDependent, ContactCond::CK_DirectionIndependent };
	m_allowedKinds[ContactCond::CT_VOCMassTransfer] = { ContactCond::CK_Exchange };

	m_ui->lineEditExchangeCoeff_boundHeat->setValue(PRESET_HEAT_EXCHANGE_COEFFICIENT);
	m_ui->lineEditExchangeCoeff_boundVapor->setValue(PRESET_VAPOR_EXCHANGE_COEFFICIENT);
	m_ui->lineEditExchangeCoeffExponent_boundHeat->setValue(PRESET_EXCHANGE_EXPONENT);
	m_ui->lineEditExchangeCoeffExponent_boundVapor->setValue(PRESET_EXCHANGE_EXPONENT);
	m_ui->lineEditExchangeCoeffSlope_boundHeat->setValue(PRESET_HEAT_EXCHANGE_SLOPE);
	m_ui->lineEditExchangeCoeffSlope_boundVapor->setValue(PRESET_VAPOR_EXCHANGE_SLOPE);

	// what the user types stays while the dialog is open, whatever type, kind or foil is shown between
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditExchangeCoeff_boundHeat,
		 m_ui->lineEditExchangeCoeffSlope_boundHeat, m_ui->lineEditExchangeCoeffExponent_boundHeat,
		 m_ui->lineEditExchangeCoeff_boundVapor, m_ui->lineEditExchangeCoeffSlope_boundVapor,
		 m_ui->lineEditExchangeCoeffExponent_boundVapor, m_ui->lineEditHeatFlowResistance,
		 m_ui->lineEditVaporDiffusionSDValue, m_ui->lineEditLiquidWaterResistance, m_ui->lineEditAirFlowResistance,
		 m_ui->lineEditFoilSDValue, m_ui->lineEditExchangeCoeff_VOCdiffusion })
	{
		connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString & text) { m_typedTexts.insert(edit, text); });
	}

	m_chartModel = new GRAFO::LineSeriesContentModel(this);
	m_ui->widgetFoilChart->setModel(m_chartModel);
	m_ui->widgetFoilChart->setMinimumSize(200, 150);
}


KorContactConditionEditDialog::~KorContactConditionEditDialog() {
	delete m_ui;
}


bool KorContactConditionEditDialog::edit(ContactCond & contactCond, int index) {
	m_contactCond = &contactCond;
	m_index = index;
	m_storedTexts.clear();
	m_typedTexts.clear();
	m_ui->lineEditName->setText(QString::fromStdString(contactCond.m_name));

	// the foil lists change when the material database is read again
	fillFoilComboBoxes();
	const int type = contactCond.m_type < ContactCond::NUM_CT ? static_cast<int>(contactCond.m_type)
															  : static_cast<int>(ContactCond::CT_Foil);
	{
		const QSignalBlocker blocker(m_ui->comboBoxType);
		m_ui->comboBoxType->setCurrentIndex(type);
		updateKindComboBox(type);
		showTypePage(type);
	}

	const bool accepted = Panelo::Dialogs::exec(*this) == QDialog::Accepted;
	if (accepted) {
		// the record keeps all the page does not show; one given another type starts anew (the
		// original stays at hand for the values shown from it)
		const ContactCond original = contactCond;
		const auto chosenType = static_cast<ContactCond::condition_t>(m_ui->comboBoxType->currentIndex());
		if (chosenType != original.m_type)
			contactCond = ContactCond();
		contactCond.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
		contactCond.m_type = chosenType;
		contactCond.m_kind = currentKind();
		storeInput(original, contactCond);
	}
	m_contactCond = nullptr;
	return accepted;
}


void KorContactConditionEditDialog::accept() {
	const auto taken = [this](const QString & name) {
		return KorIDName::isTaken(name, KorProjectHandler::instance()->project().m_conditions.m_contactConditions, m_index);
	};
	if (!KorIDName::accept(this, m_ui->lineEditName, taken, KorIDName::Highlight::Focus))
		return;
	if (m_ui->comboBoxType->currentIndex() == ContactCond::CT_FoilAdaptive &&
		m_ui->comboBox_FoilNameAdaptive->currentIndex() < 0)
	{
		// a stored foil that is neither in the lists nor holds curves is not replaced unasked
		Panelo::Dialogs::critical(this, tr("Input error"), m_ui->comboBox_FoilNameAdaptive->count() == 0 ?
			tr("Database does not contain adaptive foils.") : tr("Please select an adaptive foil."));
		return;
	}
	if (!checkNumericFields())
		return;
	QDialog::accept();
}


bool KorContactConditionEditDialog::checkNumericFields() {
	std::vector<Panelo::ValidatingLineEdit *> fields;
	switch (m_ui->comboBoxType->currentIndex()) {
		case ContactCond::CT_AirMaterialBoundary:
			fields = { m_ui->lineEditExchangeCoeff_boundHeat, m_ui->lineEditExchangeCoeffSlope_boundHeat,
				m_ui->lineEditExchangeCoeffExponent_boundHeat, m_ui->lineEditExchangeCoeff_boundVapor,
				m_ui->lineEditExchangeCoeffSlope_boundVapor, m_ui->lineEditExchangeCoeffExponent_boundVapor };
			break;
		case ContactCond::CT_Foil:
			fields = { m_ui->lineEditFoilSDValue };
			break;
		case ContactCond::CT_AdditionalResistance:
			fields = { m_ui->lineEditHeatFlowResistance, m_ui->lineEditVaporDiffusionSDValue,
				m_ui->lineEditLiquidWaterResistance, m_ui->lineEditAirFlowResistance };
			break;
		case ContactCond::CT_VOCMassTransfer:
			fields = { m_ui->lineEditExchangeCoeff_VOCdiffusion };
			break;
		default:
			break;
	}
	for (Panelo::ValidatingLineEdit * edit : fields) {
		if (!edit->isEnabled() || edit->isReadOnly() || edit->isValid())
			continue;
		const QString message = edit->m_toolTip.isEmpty() ? tr("A number is expected here.") : edit->m_toolTip;
		Panelo::Dialogs::critical(this, tr("Input error"), message);
		edit->selectAll();
		edit->setFocus();
		return false;
	}
	return true;
}


void KorContactConditionEditDialog::on_comboBoxType_currentIndexChanged(int index) {
	if (index < 0)
		return;
	updateKindComboBox(index);
	showTypePage(index);
}


void KorContactConditionEditDialog::on_comboBoxKind_currentIndexChanged(int /*index*/) {
	switch (m_ui->comboBoxType->currentIndex()) {
		case ContactCond::CT_AirMaterialBoundary:	updateAirMaterialBoundaryPage(); break;
		case ContactCond::CT_Foil:					updateFoilPage(); break;
		case ContactCond::CT_FoilAdaptive:			updateFoilAdaptivePage(); break;
		default: break;
	}
}


void KorContactConditionEditDialog::on_comboBox_FoilName_currentIndexChanged(int index) {
	if (index < 0)
		return;
	updateFoilSDValue();
}


void KorContactConditionEditDialog::on_comboBox_FoilNameAdaptive_currentIndexChanged(int index) {
	const ContactCond::kind_t kind = currentKind();
	m_chartModel->clear();
	m_chartModel->setChartData(QString(), GRAFO::AbstractChartModel::TitleText);
	m_chartModel->setChartData(false, GRAFO::AbstractChartModel::LegendVisible);

	const KorSettings * settings = KorSettings::instance();
	const std::vector<PORA::Material> & foils = kind == ContactCond::CK_DirectionIndependent ?
		settings->m_foilMaterialsB : settings->m_foilMaterialsC;
	// no foil selected: no stand-in chart
	if (index < 0)
		return;
	const size_t position = static_cast<size_t>(index);
	const ZEK::LinearSpline * sdPositive = nullptr;
	const ZEK::LinearSpline * sdNegative = nullptr;
	if (index == m_ownFoilIndex && m_contactCond != nullptr) {
		// the condition's own foil: the curves it holds, whatever the lists hold now
		sdPositive = &m_contactCond->m_sdFunctions[ContactCond::FT_SdPositive];
		sdNegative = &m_contactCond->m_sdFunctions[ContactCond::FT_SdNegative];
	}
	else if (position < foils.size()) {
		const VaporContactResistanceModel & model = foils[position].m_vaporContactResistance;
		sdPositive = &model.m_functions[VaporContactResistanceModel::F_sdPos_rh];
		sdNegative = &model.m_functions[VaporContactResistanceModel::F_sdNeg_rh];
	}
	else
		return;
	double ymax = 0;
	if (kind == ContactCond::CK_DirectionIndependent) {
		addCurve(m_chartModel, *sdPositive, QString(), Qt::blue, ymax);
	}
	else {
		addCurve(m_chartModel, *sdPositive, tr("positive direction"), Qt::blue, ymax);
		// a stored foil may lack the negative curve
		if (!sdNegative->empty())
			addCurve(m_chartModel, *sdNegative, tr("negative direction"), Qt::red, ymax);
		// two curves need names to be told apart
		m_chartModel->setChartData(true, GRAFO::AbstractChartModel::LegendVisible);
	}
	using Axes = GRAFO::AbstractCartesianChartModel;
	m_chartModel->setAxisData(0, Axes::XAxis, Axes::AxisMinimum);
	m_chartModel->setAxisData(100, Axes::XAxis, Axes::AxisMaximum);
	m_chartModel->setAxisData(false, Axes::XAxis, Axes::AxisAutoscale);
	m_chartModel->setAxisData(tr("Relative Humidity [%]"), Axes::XAxis, Axes::AxisTitleText);
	m_chartModel->setAxisData(0, Axes::YAxis, Axes::AxisMinimum);
	m_chartModel->setAxisData(1.1 * ymax, Axes::YAxis, Axes::AxisMaximum);
	m_chartModel->setAxisData(false, Axes::YAxis, Axes::AxisAutoscale);
	m_chartModel->setAxisData(tr("sd-value [m]"), Axes::YAxis, Axes::AxisTitleText);
}


void KorContactConditionEditDialog::on_checkBoxHeatFlow_clicked(bool checked) {
	m_ui->labelUnitHeatFlow->setEnabled(checked);
	m_ui->lineEditHeatFlowResistance->setEnabled(checked);
}


void KorContactConditionEditDialog::on_checkBoxVaporDiffusion_clicked(bool checked) {
	m_ui->labelUnitVaporDiffusion->setEnabled(checked);
	m_ui->lineEditVaporDiffusionSDValue->setEnabled(checked);
}


void KorContactConditionEditDialog::on_checkBoxLiquidWater_clicked(bool checked) {
	m_ui->labelUnitLiquidWaters->setEnabled(checked);
	m_ui->lineEditLiquidWaterResistance->setEnabled(checked);
}


void KorContactConditionEditDialog::on_checkBoxAir_clicked(bool checked) {
	m_ui->labelUnitAir->setEnabled(checked);
	m_ui->lineEditAirFlowResistance->setEnabled(checked);
}


ContactCond::kind_t KorContactConditionEditDialog::currentKind() const {
	const int type = m_ui->comboBoxType->currentIndex();
	if (type < 0 || type >= static_cast<int>(m_allowedKinds.size()))
		return ContactCond::NUM_CK;
	const std::vector<ContactCond::kind_t> & kinds = m_allowedKinds[static_cast<size_t>(type)];
	const int index = m_ui->comboBoxKind->currentIndex();
	if (index < 0 || index >= static_cast<int>(kinds.size()))
		return kinds.empty() ? ContactCond::NUM_CK : kinds.front();
	return kinds[static_cast<size_t>(index)];
}


const PORA::Material * KorContactConditionEditDialog::selectedFoil(ContactCond::condition_t type,
	ContactCond::kind_t kind) const
{
	const KorSettings * settings = KorSettings::instance();
	const std::vector<PORA::Material> * foils = nullptr;
	const QComboBox * comboBox = nullptr;
	if (type == ContactCond::CT_Foil) {
		foils = &settings->m_foilMaterialsA;
		comboBox = m_ui->comboBox_FoilName;
	}
	else if (type == ContactCond::CT_FoilAdaptive) {
		foils = kind == ContactCond::CK_DirectionIndependent ? &settings->m_foilMaterialsB : &settings->m_foilMaterialsC;
		comboBox = m_ui->comboBox_FoilNameAdaptive;
	}
	else {
		return nullptr;
	}
	// the entry selected, not the first of its ID: the lists may hold one ID twice
	bool ok = false;
	const int id = comboBox->currentData().toInt(&ok);
	if (!ok)
		return nullptr;
	const int position = comboBox->currentIndex() - (type == ContactCond::CT_Foil ? 1 : 0);	// "User-defined" first
	if (position < 0 || position >= static_cast<int>(foils->size()))
		return nullptr;
	const PORA::Material & m = (*foils)[static_cast<size_t>(position)];
	return m.m_ID == id ? &m : nullptr;
}


void KorContactConditionEditDialog::updateKindComboBox(int type) {
	const QSignalBlocker blocker(m_ui->comboBoxKind);
	m_ui->comboBoxKind->clear();
	if (type < 0 || type >= static_cast<int>(m_allowedKinds.size()))
		return;
	const std::vector<ContactCond::kind_t> & kinds = m_allowedKinds[static_cast<size_t>(type)];
	m_ui->comboBoxKind->setEnabled(!kinds.empty());
	int selected = 0;
	for (size_t i = 0; i < kinds.size(); ++i) {
		m_ui->comboBoxKind->addItem(QString("%1 [%2]").arg(KeywordListQt::description(KindCategory, kinds[i]),
			QString::fromLatin1(KORVINA::KeywordList::Keyword(KindCategory, kinds[i]))), static_cast<int>(kinds[i]));
		if (m_contactCond != nullptr && m_contactCond->m_kind == kinds[i])
			selected = static_cast<int>(i);
	}
	m_ui->comboBoxKind->setCurrentIndex(kinds.empty() ? -1 : selected);
}


void KorContactConditionEditDialog::showTypePage(int type) {
	switch (type) {
		case ContactCond::CT_AirMaterialBoundary:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageAirMatBoundary);
			updateAirMaterialBoundaryPage();
			break;
		case ContactCond::CT_Foil:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageFoil);
			updateFoilPage();
			break;
		case ContactCond::CT_FoilAdaptive:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageFoilAdaptive);
			updateFoilAdaptivePage();
			break;
		case ContactCond::CT_AdditionalResistance:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageResistances);
			updateResistancesPage();
			break;
		case ContactCond::CT_VOCMassTransfer:
			m_ui->stackedWidget->setCurrentWidget(m_ui->pageAirMatVOCTransfer);
			showStoredValue(m_ui->lineEditExchangeCoeff_VOCdiffusion, ContactCond::CP_VOCMassTransferCoefficient);
			break;
		default:
			break;
	}
}


void KorContactConditionEditDialog::updateAirMaterialBoundaryPage() {
	// a parameter a new condition (or one of another type or kind) does not hold shows the preset; a
	// stored boundary that needs it and lacks it opens empty, OK asks for a value
	const auto show = [this](Panelo::ValidatingLineEdit * edit, ContactCond::para_t para, double preset,
		bool velocityDependentOnly)
	{
		if (showTypedText(edit))
			return;
		const bool storedBoundary = m_contactCond != nullptr
			&& m_contactCond->m_type == ContactCond::CT_AirMaterialBoundary
			&& (!velocityDependentOnly || m_contactCond->m_kind == ContactCond::CK_ExchangeVelocityDependent);
		if (storedBoundary || (m_contactCond != nullptr && m_contactCond->paraSet(para)))
			showStoredValue(edit, para);
		else
			showOtherValue(edit, preset);
	};
	show(m_ui->lineEditExchangeCoeff_boundHeat, ContactCond::CP_HeatExchangeCoefficient, PRESET_HEAT_EXCHANGE_COEFFICIENT,
		false);
	show(m_ui->lineEditExchangeCoeff_boundVapor, ContactCond::CP_VaporExchangeCoefficient,
		PRESET_VAPOR_EXCHANGE_COEFFICIENT, false);

	const bool velocityDependent = currentKind() == ContactCond::CK_ExchangeVelocityDependent;
	for (QLabel * label : { m_ui->labelExchangeCoeffSlope_boundHeat, m_ui->labelExchangeCoeffExponent_boundHeat,
		 m_ui->labelExchangeCoeffSlope_boundVapor, m_ui->labelExchangeCoeffExponent_boundVapor })
	{
		label->setEnabled(velocityDependent);
	}
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditExchangeCoeffSlope_boundHeat,
		 m_ui->lineEditExchangeCoeffExponent_boundHeat, m_ui->lineEditExchangeCoeffSlope_boundVapor,
		 m_ui->lineEditExchangeCoeffExponent_boundVapor })
	{
		edit->setEnabled(velocityDependent);
	}
	if (velocityDependent) {
		show(m_ui->lineEditExchangeCoeffSlope_boundHeat, ContactCond::CP_HeatExchangeSlope, PRESET_HEAT_EXCHANGE_SLOPE, true);
		show(m_ui->lineEditExchangeCoeffExponent_boundHeat, ContactCond::CP_HeatExchangeExponent, PRESET_EXCHANGE_EXPONENT,
			true);
		show(m_ui->lineEditExchangeCoeffSlope_boundVapor, ContactCond::CP_VaporExchangeSlope, PRESET_VAPOR_EXCHANGE_SLOPE,
			true);
		show(m_ui->lineEditExchangeCoeffExponent_boundVapor, ContactCond::CP_VaporExchangeExponent, PRESET_EXCHANGE_EXPONENT,
			true);
	}
}


void KorContactConditionEditDialog::fillFoilComboBoxes() {
	const QSignalBlocker blocker(m_ui->comboBox_FoilName);
	m_ui->comboBox_FoilName->clear();
	m_ui->comboBox_FoilName->addItem(tr("User-defined"));	// no foil name of the list
	for (const PORA::Material & m : KorSettings::instance()->m_foilMaterialsA)
		m_ui->comboBox_FoilName->addItem(foilText(m), m.m_ID);
	// the adaptive-foil box is refilled whenever its page is shown
}


void KorContactConditionEditDialog::updateFoilPage() {
	if (m_ui->comboBox_FoilName->count() == 0)
		fillFoilComboBoxes();
	const QString foilName = m_contactCond != nullptr ? QString::fromStdString(m_contactCond->m_foilName) : QString();
	int index = 0;
	for (int i = 1; i < m_ui->comboBox_FoilName->count(); ++i) {
		if (m_ui->comboBox_FoilName->itemText(i) == foilName) {
			index = i;
			break;
		}
	}
	{
		const QSignalBlocker blocker(m_ui->comboBox_FoilName);
		m_ui->comboBox_FoilName->setCurrentIndex(index);
	}
	updateFoilSDValue();
}


void KorContactConditionEditDialog::updateFoilSDValue() {
	Panelo::ValidatingLineEdit * edit = m_ui->lineEditFoilSDValue;
	const int index = m_ui->comboBox_FoilName->currentIndex();
	if (index <= 0) {
		edit->setReadOnly(false);
		showStoredValue(edit, ContactCond::CP_VaporDiffusionSD);
		return;
	}
	const PORA::Material * foil = selectedFoil(ContactCond::CT_Foil, ContactCond::NUM_CK);
	// a list foil without an sd-value of its own gives none: the field is the user's to fill (and to
	// correct), starting from the record's value or empty, never from a 0 of its own
	if (foil != nullptr && foil->m_paraTransport[PORA::Material::MP_SD].name.empty()) {
		edit->setReadOnly(false);
		if (showTypedText(edit))
			return;
		if (m_contactCond != nullptr && m_contactCond->paraSet(ContactCond::CP_VaporDiffusionSD)) {
			showParameter(edit, ContactCond::CP_VaporDiffusionSD);
			return;
		}
		edit->setText(QString());
		m_storedTexts.remove(edit);
		return;
	}
	// read-only before the value is shown: the field then takes it as its value
	edit->setReadOnly(true);
	const bool ownValue = m_contactCond != nullptr && m_contactCond->m_type == ContactCond::CT_Foil
		&& m_contactCond->paraSet(ContactCond::CP_VaporDiffusionSD)
		&& QString::fromStdString(m_contactCond->m_foilName) == m_ui->comboBox_FoilName->currentText();
	if (ownValue || foil == nullptr)
		showParameter(edit, ContactCond::CP_VaporDiffusionSD);
	else
		showOtherValue(edit, foil->m_paraTransport[PORA::Material::MP_SD].value);
}


void KorContactConditionEditDialog::updateFoilAdaptivePage() {
	// the chart is drawn once the box is filled and its entry selected
	const QSignalBlocker blocker(m_ui->comboBox_FoilNameAdaptive);
	m_ui->comboBox_FoilNameAdaptive->clear();
	m_ownFoilIndex = -1;
	const ContactCond::kind_t kind = currentKind();
	const bool directionDependent = kind == ContactCond::CK_DirectionDependent;
	m_ui->radioButton_positiveDirection->setVisible(directionDependent);
	m_ui->radioButton_negativeDirection->setVisible(directionDependent);

	const KorSettings * settings = KorSettings::instance();
	const std::vector<PORA::Material> & foils = kind == ContactCond::CK_DirectionIndependent ?
		settings->m_foilMaterialsB : settings->m_foilMaterialsC;
	for (const PORA::Material & m : foils)
		m_ui->comboBox_FoilNameAdaptive->addItem(foilText(m), m.m_ID);
	// the stored foil opens with the curves and parameters the condition holds, also when the lists hold
	// other ones for it or have no foil of its name (it then stays selectable as an entry of its own)
	const QString storedFoil = m_contactCond != nullptr ? QString::fromStdString(m_contactCond->m_foilName) : QString();
	const bool storedAdaptive = m_contactCond != nullptr && m_contactCond->m_type == ContactCond::CT_FoilAdaptive
		&& m_contactCond->m_kind == kind;
	int index = storedFoil.isEmpty() ? -1
		: m_ui->comboBox_FoilNameAdaptive->findText(storedFoil, Qt::MatchExactly | Qt::MatchCaseSensitive);
	if (storedAdaptive && !m_contactCond->m_sdFunctions[ContactCond::FT_SdPositive].empty()) {
		if (index < 0) {
			m_ui->comboBox_FoilNameAdaptive->addItem(storedFoil.isEmpty() ? tr("(foil without a name)") : storedFoil);
			index = m_ui->comboBox_FoilNameAdaptive->count() - 1;
		}
		m_ownFoilIndex = index;
	}
	// a stored foil without curves that the lists do not hold is not replaced by a foil of the lists
	else if (index < 0 && !(storedAdaptive && !storedFoil.isEmpty()))
		index = 0;

	if (directionDependent) {
		const bool positive = m_contactCond != nullptr &&
			!m_contactCond->m_flag[ContactCond::CF_SDPositiveDirection].name.empty() &&
			m_contactCond->m_flag[ContactCond::CF_SDPositiveDirection].state;
		if (positive)
			m_ui->radioButton_positiveDirection->setChecked(true);
		else
			m_ui->radioButton_negativeDirection->setChecked(true);
	}

	// without adaptive foils there is nothing to chart: no stand-in chart
	m_ui->widgetFoilChart->setVisible(m_ui->comboBox_FoilNameAdaptive->count() > 0);
	m_ui->comboBox_FoilNameAdaptive->setCurrentIndex(m_ui->comboBox_FoilNameAdaptive->count() > 0 ? index : -1);
	on_comboBox_FoilNameAdaptive_currentIndexChanged(m_ui->comboBox_FoilNameAdaptive->currentIndex());
}


void KorContactConditionEditDialog::updateResistancesPage() {
	struct Row {
		QCheckBox *						m_checkBox;
		Panelo::ValidatingLineEdit *	m_edit;
		QLabel *						m_unit;
		ContactCond::para_t				m_para;
	};
	const Row rows[] = {
		{ m_ui->checkBoxHeatFlow, m_ui->lineEditHeatFlowResistance, m_ui->labelUnitHeatFlow,
		  ContactCond::CP_HeatConductionResistance },
		{ m_ui->checkBoxVaporDiffusion, m_ui->lineEditVaporDiffusionSDValue, m_ui->labelUnitVaporDiffusion,
		  ContactCond::CP_VaporDiffusionSD },
		{ m_ui->checkBoxLiquidWater, m_ui->lineEditLiquidWaterResistance, m_ui->labelUnitLiquidWaters,
		  ContactCond::CP_WaterConductionResistance },
		{ m_ui->checkBoxAir, m_ui->lineEditAirFlowResistance, m_ui->labelUnitAir,
		  ContactCond::CP_AirConvectionResistance },
	};
	for (const Row & row : rows) {
		const bool set = m_contactCond != nullptr && m_contactCond->paraSet(row.m_para);
		if (set)
			showStoredValue(row.m_edit, row.m_para);
		else if (!showTypedText(row.m_edit)) {
			// a row the condition does not hold starts empty, whatever the last condition held
			row.m_edit->setText(QString());
			m_storedTexts.remove(row.m_edit);
		}
		row.m_checkBox->setChecked(set);
		row.m_unit->setEnabled(set);
		row.m_edit->setEnabled(set);
	}
}


void KorContactConditionEditDialog::storeInput(const ContactCond & original, ContactCond & contactCond) const {
	const bool sameType = original.m_type == contactCond.m_type;
	switch (contactCond.m_type) {
		case ContactCond::CT_AirMaterialBoundary:
			storeField(m_ui->lineEditExchangeCoeff_boundHeat, ContactCond::CP_HeatExchangeCoefficient, "W/m2K",
				original, contactCond);
			storeField(m_ui->lineEditExchangeCoeff_boundVapor, ContactCond::CP_VaporExchangeCoefficient, "s/m",
				original, contactCond);
			{
				const struct {
					const Panelo::ValidatingLineEdit *	m_edit;
					ContactCond::para_t					m_para;
					const char *						m_unit;
				} velocityRows[] = {
					{ m_ui->lineEditExchangeCoeffSlope_boundHeat, ContactCond::CP_HeatExchangeSlope, "J/m3K" },
					{ m_ui->lineEditExchangeCoeffExponent_boundHeat, ContactCond::CP_HeatExchangeExponent, "---" },
					{ m_ui->lineEditExchangeCoeffSlope_boundVapor, ContactCond::CP_VaporExchangeSlope, "s2/m2" },
					{ m_ui->lineEditExchangeCoeffExponent_boundVapor, ContactCond::CP_VaporExchangeExponent, "---" },
				};
				const bool velocityDependent = contactCond.m_kind == ContactCond::CK_ExchangeVelocityDependent;
				for (const auto & row : velocityRows) {
					if (velocityDependent)
						storeField(row.m_edit, row.m_para, row.m_unit, original, contactCond);
					// still air chosen instead of moving air: the moving-air values go with it
					else if (original.m_kind != contactCond.m_kind)
						contactCond.m_para[row.m_para].clear();
				}
			}
			break;

		case ContactCond::CT_Foil:
			if (m_ui->comboBox_FoilName->currentIndex() > 0)
				contactCond.m_foilName = m_ui->comboBox_FoilName->currentText().toStdString();
			// a foil name the list does not know (or none) opens without a list foil: it stays
			else if (!sameType || m_ui->comboBox_FoilName->findText(QString::fromStdString(original.m_foilName)) >= 1)
				contactCond.m_foilName = USER_DEFINED_FOIL_NAME;
			storeField(m_ui->lineEditFoilSDValue, ContactCond::CP_VaporDiffusionSD, "m", original, contactCond);
			break;

		case ContactCond::CT_FoilAdaptive: {
			// the record's own foil keeps its name, curves and model parameters as read
			const bool ownFoil = m_ownFoilIndex >= 0 && m_ui->comboBox_FoilNameAdaptive->currentIndex() == m_ownFoilIndex;
			if (!ownFoil)
				contactCond.m_foilName = m_ui->comboBox_FoilNameAdaptive->currentText().toStdString();
			const bool bothDirections = contactCond.m_kind == ContactCond::CK_DirectionDependent;
			// the radio buttons count only where they are shown (elsewhere a stored flag stays as it
			// is); the flag off is its default, so a stored foil without the flag does not gain it
			const bool positive = bothDirections && m_ui->radioButton_positiveDirection->isChecked();
			if (!sameType || (bothDirections &&
				(positive || !original.m_flag[ContactCond::CF_SDPositiveDirection].name.empty())))
			{
				contactCond.m_flag[ContactCond::CF_SDPositiveDirection].set(
					KORVINA::KeywordList::Keyword(FlagCategory, ContactCond::CF_SDPositiveDirection), positive);
			}
			const PORA::Material * foil = ownFoil ? nullptr : selectedFoil(contactCond.m_type, contactCond.m_kind);
			if (foil == nullptr)
				break;
			// a foil of the lists comes with its own curves and model parameters, nothing of the one before
			for (ZEK::LinearSpline & f : contactCond.m_sdFunctions)
				f.clear();
			for (const FoilParameter & p : FOIL_PARAMETERS)
				contactCond.m_para[p.m_para].clear();
			const VaporContactResistanceModel & model = foil->m_vaporContactResistance;
			contactCond.m_sdFunctions[ContactCond::FT_SdPositive] = model.m_functions[VaporContactResistanceModel::F_sdPos_rh];
			if (bothDirections)
				contactCond.m_sdFunctions[ContactCond::FT_SdNegative] = model.m_functions[VaporContactResistanceModel::F_sdNeg_rh];
			for (const FoilParameter & p : FOIL_PARAMETERS) {
				if (p.m_negative && !bothDirections)
					continue;
				const double value = model.m_para[p.m_modelPara];
				if (value != p.m_default)
					setParameter(contactCond, p.m_para, value, "---");
			}
		} break;

		case ContactCond::CT_AdditionalResistance: {
			const struct {
				const QCheckBox *					m_checkBox;
				const Panelo::ValidatingLineEdit *	m_edit;
				ContactCond::para_t					m_para;
				const char *						m_unit;
			} rows[] = {
				{ m_ui->checkBoxHeatFlow, m_ui->lineEditHeatFlowResistance, ContactCond::CP_HeatConductionResistance, "m2K/W" },
				{ m_ui->checkBoxVaporDiffusion, m_ui->lineEditVaporDiffusionSDValue, ContactCond::CP_VaporDiffusionSD, "m" },
				{ m_ui->checkBoxLiquidWater, m_ui->lineEditLiquidWaterResistance, ContactCond::CP_WaterConductionResistance, "m/s" },
				{ m_ui->checkBoxAir, m_ui->lineEditAirFlowResistance, ContactCond::CP_AirConvectionResistance, "m/s" },
			};
			for (const auto & row : rows) {
				if (row.m_checkBox->isChecked())
					storeField(row.m_edit, row.m_para, row.m_unit, original, contactCond);
				else
					contactCond.m_para[row.m_para].clear();
			}
			// the solver takes no vapour resistance beside an sd-value: an sd-value given anew replaces it
			if (m_ui->checkBoxVaporDiffusion->isChecked() && !original.paraSet(ContactCond::CP_VaporDiffusionSD))
				contactCond.m_para[ContactCond::CP_VaporDiffusionResistance].clear();
		} break;

		case ContactCond::CT_VOCMassTransfer:
			// the solver takes the coefficient in m/s, as the field's label says
			storeField(m_ui->lineEditExchangeCoeff_VOCdiffusion, ContactCond::CP_VOCMassTransferCoefficient, "m/s",
				original, contactCond);
			break;

		default:
			break;
	}
}


bool KorContactConditionEditDialog::showTypedText(Panelo::ValidatingLineEdit * edit) {
	const auto typed = m_typedTexts.constFind(edit);
	if (typed == m_typedTexts.constEnd())
		return false;
	edit->setText(typed.value());
	return true;
}


void KorContactConditionEditDialog::showStoredValue(Panelo::ValidatingLineEdit * edit, ContactCond::para_t para) {
	if (!showTypedText(edit))
		showParameter(edit, para);
}


void KorContactConditionEditDialog::showParameter(Panelo::ValidatingLineEdit * edit, ContactCond::para_t para) {
	if (m_contactCond != nullptr && m_contactCond->paraSet(para)) {
		const double value = m_contactCond->m_para[para].value;
		edit->setValue(value);
		// in the fewest digits that give the stored value back (a value that needs all 17 does not
		// show as another, the largest numbers do not show as one above the largest)
		KorBasicEditDialog::showExactly(edit, value);
		m_storedTexts.insert(edit, edit->text());
		return;
	}
	m_storedTexts.remove(edit);
	// a stored condition of this type that lacks the value is not given a 0 it never held
	if (m_contactCond != nullptr && static_cast<int>(m_contactCond->m_type) == m_ui->comboBoxType->currentIndex())
		edit->setText(QString());
	else
		edit->setValue(0);
}


void KorContactConditionEditDialog::showOtherValue(Panelo::ValidatingLineEdit * edit, double value) {
	edit->setValue(value);
	m_storedTexts.remove(edit);
}


void KorContactConditionEditDialog::storeField(const Panelo::ValidatingLineEdit * edit, ContactCond::para_t para,
	const char * unit, const ContactCond & original, ContactCond & contactCond) const
{
	// the field shows the stored value with fewer digits than it may have
	const auto shown = m_storedTexts.constFind(edit);
	if (original.paraSet(para) && shown != m_storedTexts.constEnd() && shown.value() == edit->text()) {
		contactCond.m_para[para] = original.m_para[para];
		return;
	}
	setParameter(contactCond, para, edit->m_lastValidValue, unit);
}
