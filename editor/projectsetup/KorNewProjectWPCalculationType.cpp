/*
 * Collects the simulation type, start date and duration of a new project and writes them into its
 * init data. Start date and duration are the inputs; the end date is computed from them once an
 * edit is finished, and storeInit() does not read it. While the user types, the wizard is merely
 * told to ask isComplete() again. KorDurationRule keeps the limits of the duration in the unit the
 * combo box shows, so whoever selects a unit with signals blocked has to call followUnit()
 * afterwards.
 */
#include "KorNewProjectWPCalculationType.h"
#include "ui_KorNewProjectWPCalculationType.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QSignalBlocker>

#include <KORVINA/Init.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>
#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>
#include <ZEK/Time.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <Panelo/ParameterEdit.h>

#include "DateTimeValidator.h"

namespace {

/*! Year of the default start date. */
const int DEFAULT_START_YEAR = 2020;
/*! Default duration in years. */
const double DEFAULT_DURATION_YEARS = 5;

QString dateText(const ZEK::Time & t) {
	return QString::fromStdString(t.toFullDateTimeString('.'));
}

ZEK::Time readDate(const QString & text) {
	return ZEK::Time::fromDateTimeString(text.toStdString());
}

} // namespace


namespace KorDurationRule {

void setup(Panelo::ParameterEdit * edit, QComboBox * units) {
	edit->setup(units, ZEK::Unit("s"), KORVINA::PhysicalRange::minimum(KORVINA::PhysicalRange::SimulationDuration),
				KORVINA::PhysicalRange::maximum(KORVINA::PhysicalRange::SimulationDuration), QString(), true, true);
	// the number index signal comes before the one the edit converts its number on, so the
	// converted number meets the range of its new unit
	QObject::connect(units, QOverload<int>::of(&QComboBox::currentIndexChanged), edit,
					 [edit, units]() { followUnit(edit, units); });
	followUnit(edit, units);
}


void followUnit(Panelo::ParameterEdit * edit, const QComboBox * units) {
	// An empty combo box names no unit to convert to, so the edit keeps the limits it has.
	const QString unitName = units->currentText();
	if (unitName.isEmpty())
		return;
	// Fetched afresh in s on each call and converted from there, so rounding does not add up over
	// several changes of unit. With min shown, the lower limit of 1 s becomes 1/60.
	double low = KORVINA::PhysicalRange::minimum(KORVINA::PhysicalRange::SimulationDuration);
	double high = KORVINA::PhysicalRange::maximum(KORVINA::PhysicalRange::SimulationDuration);
	// low and high are local: a conversion that throws halfway changes nothing in the edit.
	try {
		const ZEK::Unit unit(unitName.toStdString());
		ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), low);
		ZEK::UnitList::instance().convert(unit.baseId(), unit.id(), high);
	}
	catch (ZEK::Exception &) {
		return;	// not a time unit: the range stays
	}
	// ParameterEdit has a setup() of its own that hides this one; the qualified name reaches the
	// base class's, which takes the limits without a combo box.
	edit->Panelo::ValidatingInputBase::setup(low, high,
		QCoreApplication::translate("KorDurationRule", "A duration from 1 s to 1000 a is required."), true, true);
	edit->setText(edit->text());	// colour and tool tip for the new range
}

} // namespace KorDurationRule


KorNewProjectWPCalculationType::KorNewProjectWPCalculationType(QWidget * parent) :
	QWizardPage(parent),
	m_ui(new Ui::KorNewProjectWPCalculationType)
{
	m_ui->setupUi(this);
	setPixmap(QWizard::WatermarkPixmap,
			  QPixmap(":/gfx/Korvina_Logo_headline/Korvina_Logo_headline_background_128x600_rotated.png"));
	setTitle(tr("Calculation setup"));
	setSubTitle(tr("Please select the type of simulation you want to perform. Additional settings like "
				   "ice calculations or other can be set later in the simulation settings."));

	m_ui->radioButtonHygrothermalSimulation->setChecked(true);
	registerField("thermalCalculation", m_ui->radioButtonPureThermal);
	registerField("hygrothermalCalculation", m_ui->radioButtonHygrothermalSimulation);

	KorDurationRule::setup(m_ui->lineEditDuration, m_ui->comboBoxUnitDuration);

	// The line edit becomes the parent of its validator and deletes it.
	m_ui->lineEditStartDate->setValidator(new DateTimeValidator(m_ui->lineEditStartDate));
	m_ui->lineEditEndDate->setValidator(new DateTimeValidator(m_ui->lineEditEndDate));
	// Next waits for a readable start date and duration
	connect(m_ui->lineEditStartDate, &QLineEdit::textChanged,
			this, &KorNewProjectWPCalculationType::onTimeFrameEdited);
	connect(m_ui->lineEditDuration, &QLineEdit::textChanged,
			this, &KorNewProjectWPCalculationType::onTimeFrameEdited);

	// Comes last, as it fills the duration edit, which needs its combo box and limits by then.
	setDefaults();
}


KorNewProjectWPCalculationType::~KorNewProjectWPCalculationType() {
	delete m_ui;
}


void KorNewProjectWPCalculationType::setDefaults() {
	// The blockers keep the edits from reporting a half-filled page; completeChanged() is sent
	// once at the end, when the three texts fit together.
	const QSignalBlocker blockStart(m_ui->lineEditStartDate);
	const QSignalBlocker blockEnd(m_ui->lineEditEndDate);
	const QSignalBlocker blockDuration(m_ui->lineEditDuration);

	ZEK::Time start(DEFAULT_START_YEAR, 0);
	m_ui->lineEditStartDate->setText(dateText(start));
	ZEK::Time end = start;
	// Years have 365 days here, without leap days: 5 years are 1825 days and lead from 01.01.2020
	// to 01.01.2025.
	end += DEFAULT_DURATION_YEARS * ZEK::Time::SECONDS_PER_YEAR;
	m_ui->lineEditEndDate->setText(dateText(end));
	m_ui->lineEditDuration->setFromParameter(ZEK::Parameter("Duration", DEFAULT_DURATION_YEARS, "a"));
	KorDurationRule::followUnit(m_ui->lineEditDuration, m_ui->comboBoxUnitDuration);
	// the edit only remembers values that passed its check
	m_ui->lineEditDuration->isValid();
	emit completeChanged();
}


void KorNewProjectWPCalculationType::setFromSeed(bool hygrothermal) {
	if (hygrothermal)
		m_ui->radioButtonHygrothermalSimulation->setChecked(true);
	else
		m_ui->radioButtonPureThermal->setChecked(true);
}


void KorNewProjectWPCalculationType::storeInit(KORVINA::Init & init) const {
	init.m_balanceEquationModule = m_ui->radioButtonPureThermal->isChecked() ? "BEHeat" : "BEHeatMoisture";

	const ZEK::Time start = readDate(m_ui->lineEditStartDate->text());
	const int year = start.m_year;
	ZEK::IntParameter & startYear = init.m_intpara[KORVINA::Init::IP_StartYear];
	if (startYear.value != year)
		startYear.set(KORVINA::KeywordList::Keyword("Init::intpara_t", KORVINA::Init::IP_StartYear), year);
	// the "changed" check above leaves an unnamed parameter unnamed when its value happens to match
	if (startYear.name.empty())
		startYear.set(KORVINA::KeywordList::Keyword("Init::intpara_t", KORVINA::Init::IP_StartYear), year);

	// seconds since the start of the start year
	const double startSeconds = start.isValid() ? start.m_secondsOfYear : 0;

	KORVINA::Interval & interval = init.m_interval;
	// The start is an offset into the start year: 02.01.2020 06:00:00 gives the year 2020 and
	// 86400 + 21600 = 108000 s.
	interval.m_para[KORVINA::Interval::IP_START] =
		ZEK::Parameter(KORVINA::KeywordList::Keyword("Interval::para_t", KORVINA::Interval::IP_START), startSeconds, "s");
	// The length of the interval is given by its duration; an end left from before could
	// contradict it.
	interval.m_para[KORVINA::Interval::IP_END].clear();
	interval.m_para[KORVINA::Interval::IP_DURATION] = m_ui->lineEditDuration->toParameter(
		KORVINA::KeywordList::Keyword("Interval::para_t", KORVINA::Interval::IP_DURATION));
}


bool KorNewProjectWPCalculationType::isComplete() const {
	// an unreadable duration would leave the project without one; the rule holds in s too
	if (!readDate(m_ui->lineEditStartDate->text()).isValid() || !m_ui->lineEditDuration->isValid())
		return false;
	// The edit compared its number with limits converted to the shown unit; here the value is
	// compared in s, where the rounding of those limits plays no part.
	const ZEK::Parameter duration = m_ui->lineEditDuration->toParameter("Duration");
	return KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::SimulationDuration, duration.value).empty();
}


// setupUi() connects this slot by its name, made of the widget's name and the signal's; renaming
// either one cuts the connection without a compile error.
void KorNewProjectWPCalculationType::on_lineEditStartDate_editingFinished() {
	updateEndDate();
}


void KorNewProjectWPCalculationType::on_lineEditDuration_editingFinishedSuccessfully() {
	updateEndDate();
}


void KorNewProjectWPCalculationType::onTimeFrameEdited() {
	emit completeChanged();
}


void KorNewProjectWPCalculationType::updateEndDate() {
	// With an unreadable start date the old end date stays in its field.
	ZEK::Time end = readDate(m_ui->lineEditStartDate->text());
	if (!end.isValid())
		return;
	// The last valid number is used, so an unfinished or refused text does not matter here. It is
	// in the unit of the combo box: 90 d become 7776000 s, which leads from 01.01.2020 to
	// 01.04.2020.
	double duration = m_ui->lineEditDuration->m_lastValidValue;
	const unsigned int unitId = m_ui->comboBoxUnitDuration->currentData().toUInt();
	ZEK::UnitList::instance().convert(unitId, ZEK::Unit("s").id(), duration);
	end += duration;
	const QSignalBlocker blockEnd(m_ui->lineEditEndDate);
	m_ui->lineEditEndDate->setText(dateText(end));
}
