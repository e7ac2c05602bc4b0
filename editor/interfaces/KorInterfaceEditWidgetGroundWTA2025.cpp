/*
 * Edits the inputs of a ground model that derives the ground temperature from the weather at the
 * location, and previews the result. Each finished edit leads to updateTemperaturePreview(), which
 * reads the weather file, writes the fields into a temporary interface through storeInterface(),
 * lets the KORVINA model generate the ground climate and charts it beside the air temperature. A
 * failure on the way ends with an error label and a hidden chart. Humidity and capillary pressure
 * are two views of one moisture value, kept in step under the m_updating guard; only the pressure
 * is stored.
 */
#include "KorInterfaceEditWidgetGroundWTA2025.h"
#include "ui_KorInterfaceEditWidgetGroundWTA2025.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <QLocale>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ClimateDataFileOptions.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/Project.h>
#include <WTX/ClimateDataLoader.h>

#include <GRAFO/AbstractLineSeriesModel.h>
#include <GRAFO/LineSeriesContentModel.h>

#include "core/KorProjectHandler.h"

using KORVINA::Interface;

namespace {

// Names the preview as the source, both in the exception it throws itself and in the messages it
// posts.
const char * const PREVIEW_FUNC_ID = "[KorInterfaceEditWidgetGroundWTA2025::updateTemperaturePreview]";

/*! The location climate file of the open project with its placeholders resolved; empty when
	there is no project. */
ZEK::Path locationClimateFile() {
	// Any ZEK exception, from the handler, the project access or the placeholder replacement,
	// becomes an empty path, which the preview tests for before it opens the file.
	try {
		KorProjectHandler * handler = KorProjectHandler::instance();
		return handler->replacePathPlaceholders(handler->project().m_init.m_climateDataFilePath);
	}
	catch (ZEK::Exception &) {
		return ZEK::Path();
	}
}

} // namespace


// Ranges are set and slots connected here, but no preview is computed: chart and error label stay
// hidden until populateUi() has filled the fields.
KorInterfaceEditWidgetGroundWTA2025::KorInterfaceEditWidgetGroundWTA2025(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetGroundWTA2025),
	m_chartModel(new GRAFO::LineSeriesContentModel(nullptr))
{
	m_ui->setupUi(this);
	m_ui->lineEditDepth->setup(0, 100, tr("Must be a value between 0 and 100 m."), true, true);
	m_ui->lineEditDiffusivity->setup(1e-5, 0.1, tr("Must be a value between 1e-5 and 0.1 m2/h."), true, true);
	// Despite its name this field holds a time, the phase shift of the surface maximum in hours;
	// 8760 h is 365 * 24, one full year.
	m_ui->lineEditTMax->setup(0, 8760, tr("Must be a value between 0 and 8760 h."), true, true);
	m_ui->lineEditGroundRH->setup(0, 100, tr("Must be a value between 0 and 100 %."), true, true);
	m_ui->lineEditGroundRH->setFormat('f', 4);
	m_ui->lineEditGroundCapillaryPressure->setup(-1e9, -1, tr("Must be a value between -1e9 and -1 Pa."), true, true);
	m_ui->lineEditGroundCapillaryPressure->setFormat('f', 0);

	// These three inputs do not depend on each other, so a shared slot that only refreshes the
	// preview is enough. The two moisture fields need slots of their own because each rewrites the
	// other.
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditDepth, m_ui->lineEditDiffusivity, m_ui->lineEditTMax })
		connect(edit, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
				this, &KorInterfaceEditWidgetGroundWTA2025::onInputEdited);
	connect(m_ui->lineEditGroundRH, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetGroundWTA2025::onGroundRelativeHumidityEdited);
	connect(m_ui->lineEditGroundCapillaryPressure, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetGroundWTA2025::onGroundCapillaryPressureEdited);
	connect(m_ui->checkBoxGroundLiquidTransport, &QCheckBox::toggled,
			this, &KorInterfaceEditWidgetGroundWTA2025::onGroundLiquidTransportToggled);

	setupTemperaturePreviewChart(m_ui->widgetChartGroundTemperature, m_chartModel,
		tr("Ambient and Ground Temperature"));
	// the chart takes the spare height; without it the messages stay below the inputs
	m_ui->gridLayout->setRowStretch(8, 1);
	m_ui->labelGroundCalculationError->setVisible(false);
	setChartVisible(false);
}


KorInterfaceEditWidgetGroundWTA2025::~KorInterfaceEditWidgetGroundWTA2025() {
	// the chart lets go of the model before the model goes
	m_ui->widgetChartGroundTemperature->setModel(nullptr);
	// Frees only the form object. The chart widget is a child of this widget and is destroyed
	// later, by the base class, which is why it had to be detached from the model first.
	delete m_ui;
	delete m_chartModel;
}


// Starts from the defaults of this ground model and replaces those the interface gives. If a read
// throws, the values read before it are kept and the later ones stay at their defaults: a bad
// diffusivity keeps the depth but skips phase and pressure.
void KorInterfaceEditWidgetGroundWTA2025::populateUi(const KORVINA::Interface & iface) {
	const KORVINA::InterfaceDataGround defaults(Interface::CTG_GroundWTA_6_2_2025);
	double depth = defaults.m_depth;
	double diffusivity = defaults.m_diffusivity;
	double phase = defaults.m_phaseShift;
	double capillaryPressure = KORVINA::capillaryPressureFromRelHum(defaults.m_relativeHumidityWTA);
	try {
		if (iface.paraSet(Interface::IP_GroundDepth))
			depth = iface.m_para[Interface::IP_GroundDepth].get_value(ZEK::Unit("m"));
		if (iface.paraSet(Interface::IP_GroundMaterialDiffusivity))
			diffusivity = iface.m_para[Interface::IP_GroundMaterialDiffusivity].get_value(ZEK::Unit("m2/h"));
		if (iface.paraSet(Interface::IP_GroundPhaseShiftSurface))
			phase = iface.m_para[Interface::IP_GroundPhaseShiftSurface].get_value(ZEK::Unit("h"));
		if (iface.paraSet(Interface::IP_GroundCapillaryPressure))
			capillaryPressure = iface.m_para[Interface::IP_GroundCapillaryPressure].get_value(ZEK::Unit("Pa"));
	}
	catch (ZEK::Exception &) {
		// what was read so far is used, the rest keeps its default
	}

	showValue(m_ui->lineEditDepth, depth);
	showValue(m_ui->lineEditDiffusivity, diffusivity);
	showValue(m_ui->lineEditTMax, phase);
	// Both moisture fields are filled from the same pressure, so they agree whatever humidity
	// parameter the interface may hold.
	showGroundRelativeHumidity(m_ui->lineEditGroundRH, capillaryPressure);
	forgetNumber(m_ui->lineEditGroundCapillaryPressure);
	showValue(m_ui->lineEditGroundCapillaryPressure, capillaryPressure);

	m_ui->checkBoxGroundLiquidTransport->setChecked(iface.flagOn(Interface::IF_UseGroundLiquidTransport));
	// Called directly because setChecked() emits toggled() only when the state changes.
	onGroundLiquidTransportToggled();
	// Has to come last, as the preview reads all inputs back from the fields.
	updateTemperaturePreview();
}


// Also called by the preview with a temporary interface, so it must write to the given interface
// only. It does not set the interface type, the ground model or the ambient side; the caller does
// that.
void KorInterfaceEditWidgetGroundWTA2025::storeInterface(KORVINA::Interface & iface) {
	setParameter(iface, Interface::IP_GroundDepth, m_ui->lineEditDepth->m_lastValidValue, "m");
	setParameter(iface, Interface::IP_GroundMaterialDiffusivity, m_ui->lineEditDiffusivity->m_lastValidValue, "m2/h");
	setParameter(iface, Interface::IP_GroundPhaseShiftSurface, m_ui->lineEditTMax->m_lastValidValue, "h");
	// The humidity is cleared so that the pressure written next is the only moisture value in the
	// interface.
	iface.m_para[Interface::IP_GroundRelativeHumidity].clear();
	setParameter(iface, Interface::IP_GroundCapillaryPressure, heldNumber(m_ui->lineEditGroundCapillaryPressure), "Pa");
	setFlag(iface, Interface::IF_UseGroundLiquidTransport, m_ui->checkBoxGroundLiquidTransport->isChecked());
}


bool KorInterfaceEditWidgetGroundWTA2025::checkInput() {
	// a disabled capillary-pressure edit is skipped by the check itself
	return checkLineEdits({ m_ui->lineEditDepth, m_ui->lineEditDiffusivity, m_ui->lineEditTMax,
		m_ui->lineEditGroundRH, m_ui->lineEditGroundCapillaryPressure });
}


// Showing the chart does not show the maximum label, because only the preview knows whether there
// is a maximum to report.
void KorInterfaceEditWidgetGroundWTA2025::setChartVisible(bool visible) {
	m_ui->widgetChartGroundTemperature->setVisible(visible);
	if (!visible)
		m_ui->labelGroundMaximumInfo->setVisible(false);
}


// The series in the chart model keep their old values; they are hidden, not cleared, and the next
// successful preview overwrites them.
void KorInterfaceEditWidgetGroundWTA2025::showPreviewError(const QString & text) {
	m_ui->labelGroundCalculationError->setText(text);
	m_ui->labelGroundCalculationError->setVisible(true);
	setChartVisible(false);
}


// Works in stages, each of which reports its own failure and returns: check the fields, find the
// weather file, load it, generate the ground climate, convert units, then update label and chart.
// Label and chart are touched only after the data is complete, so a failed run never shows half of
// a new result.
void KorInterfaceEditWidgetGroundWTA2025::updateTemperaturePreview() {
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditDepth, m_ui->lineEditDiffusivity,
			m_ui->lineEditTMax, m_ui->lineEditGroundRH })
	{
		if (!edit->isValid()) {
			showPreviewError(tr("Invalid/missing input data. Cannot compute ground temperature."));
			return;
		}
	}

	const ZEK::Path climateFile = locationClimateFile();
	if (climateFile.str().empty() || !climateFile.exists()) {
		showPreviewError(tr("Ground climate preview requires a valid location weather file."));
		return;
	}

	// Declared outside the try block because it is used twice later: as input of the ground model
	// and as the source of the air temperature curve.
	WTX::ClimateDataLoader loader;
	try {
		loader.readClimateData(climateFile, false);
		// Thrown here to reach the handler below, so that a file without temperatures is reported
		// just like an unreadable one.
		if (loader.m_data[WTX::ClimateDataLoader::Temperature].empty())
			throw ZEK::Exception("Location climate has no temperature data.", PREVIEW_FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		showPreviewError(tr("Could not read location climate data for preview."));
		return;
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, PREVIEW_FUNC_ID, -1);
		showPreviewError(tr("Could not read location climate data for preview."));
		return;
	}

	try {
		// A temporary interface stands in for the edited one, which stays unchanged. The type,
		// ground model and ambient side are set by hand because storeInterface() writes only the
		// inputs of this editor.
		Interface preview;
		preview.m_name = "GroundPreview";
		preview.m_type = Interface::IT_GroundContact;
		preview.m_climateTypeGround = Interface::CTG_GroundWTA_6_2_2025;
		preview.m_otherSideType = Interface::OST_SideGround;
		storeInterface(preview);

		Interface detailed;
		std::vector<KORVINA::BoundaryCond> bcs;
		std::vector<KORVINA::ClimateCond> ccs;
		// Fills the detailed interface and the lists of boundary and climate conditions. The model
		// is then taken from the detailed interface, and completeClimateData() works on that same
		// climate list, so the order of these calls is fixed.
		preview.generateDetailedInterface(detailed, bcs, ccs);
		KORVINA::InterfaceModelBase * model = detailed.interfaceModel();
		// The null test comes first, so that completeClimateData() is called only on an existing
		// model.
		if (model == nullptr
			|| !model->completeClimateData(ccs, &loader, false, KORVINA::ClimateDataFileOptions()))
		{
			showPreviewError(tr("Completing climate data has failed."));
			return;
		}

		// The list may hold conditions of other types, so the first one of type temperature is
		// searched for instead of relying on a position.
		const auto groundTemperature = std::find_if(ccs.begin(), ccs.end(), [](const KORVINA::ClimateCond & cc) {
			return cc.m_type == KORVINA::ClimateCond::CT_Temperature;
		});
		if (groundTemperature == ccs.end() || groundTemperature->m_data.y().empty()) {
			showPreviewError(tr("No ground temperature data was generated."));
			return;
		}

		const std::vector<double> & temperatures = loader.m_data[WTX::ClimateDataLoader::Temperature];
		ZEK::UnitVector ambientX;
		// Without time points the values are taken as hourly and the index is the hour: value 36
		// lies at 36 h, which is 1.5 d after the conversion. With time points the times are in
		// seconds.
		if (loader.m_dataTimePoints.empty()) {
			ambientX.assign(static_cast<unsigned int>(temperatures.size()), 0, "h");
			for (std::size_t i = 0; i < temperatures.size(); ++i)
				ambientX.m_data[i] = static_cast<double>(i);
		}
		else {
			ambientX.m_unit = ZEK::Unit("s");
			ambientX.m_data = loader.m_dataTimePoints;
		}
		ambientX.convert(ZEK::Unit("d"));
		ZEK::UnitVector ambientY;
		ambientY.m_unit = ZEK::Unit("C");
		ambientY.m_data = temperatures;

		// Ground times come in seconds and temperatures in kelvin. Both are converted to the days
		// and °C of the air curve, as the two series share one chart.
		ZEK::UnitVector groundX;
		groundX.m_unit = ZEK::Unit("s");
		groundX.m_data = groundTemperature->m_data.x();
		groundX.convert(ZEK::Unit("d"));
		ZEK::UnitVector groundY;
		groundY.m_unit = ZEK::Unit("K");
		groundY.m_data = groundTemperature->m_data.y();
		groundY.convert(ZEK::Unit("C"));

		// The smaller size bounds the search, since maxIndex is used to read both vectors.
		const std::size_t count = std::min(groundY.m_data.size(), groundX.m_data.size());
		if (count > 0) {
			// The strict comparison below keeps the first of several equal maxima. The day is
			// shown with two decimals because the points need not fall on whole days: 129600 s
			// gives 1.50.
			std::size_t maxIndex = 0;
			for (std::size_t i = 1; i < count; ++i)
				if (groundY.m_data[i] > groundY.m_data[maxIndex])
					maxIndex = i;
			m_ui->labelGroundMaximumInfo->setText(tr("Maximum ground temperature: %1 °C at day %2")
				.arg(QLocale().toString(groundY.m_data[maxIndex], 'f', 2),
					 QLocale().toString(groundX.m_data[maxIndex], 'f', 2)));
			m_ui->labelGroundMaximumInfo->setVisible(true);
		}
		else {
			m_ui->labelGroundMaximumInfo->setVisible(false);
		}

		// Both series are added together in the other branch, air as 0 and ground as 1, so one
		// existing series means that both indices can be updated. The order here has to match.
		if (m_chartModel->seriesCount() > 0) {
			m_chartModel->setDataSetValues(0, ambientX, ambientY);
			m_chartModel->setDataSetValues(1, groundX, groundY);
		}
		else {
			m_chartModel->addDataSet(ambientX, ambientY, tr("Ambient air"));
			m_chartModel->setSeriesData(QColor("#3f4c95"), 0, GRAFO::AbstractLineSeriesModel::SeriesPenColor);
			m_chartModel->addDataSet(groundX, groundY, tr("Ground (WTA 6.2-2025)"));
			m_chartModel->setSeriesData(QColor("#a00000"), 1, GRAFO::AbstractLineSeriesModel::SeriesPenColor);
		}

		m_ui->labelGroundCalculationError->setVisible(false);
		setChartVisible(true);
	}
	catch (...) {
		// Catches everything because an exception must not leave a slot and pass through the Qt
		// event loop. The user then sees the same state as after showPreviewError().
		ZEK::postMessage(tr("Error during ground climate preview generation.").toStdString(), ZEK::MessageType::Error,
						 PREVIEW_FUNC_ID, -1);
		m_ui->labelGroundCalculationError->setText(tr("Error during climate preview generation."));
		m_ui->labelGroundCalculationError->setVisible(true);
		setChartVisible(false);
	}
}


void KorInterfaceEditWidgetGroundWTA2025::onInputEdited() {
	updateTemperaturePreview();
}


// The field is in percent and the conversion takes a fraction, so 95 % is passed on as 0.95. The
// preview is refreshed after the guard is released, and also when nothing was typed.
void KorInterfaceEditWidgetGroundWTA2025::onGroundRelativeHumidityEdited() {
	if (!m_updating && m_ui->lineEditGroundRH->isModified()) {
		m_ui->lineEditGroundRH->setModified(false);	// a field left without typing recomputes nothing
		m_updating = true;
		const double relHum = m_ui->lineEditGroundRH->m_lastValidValue;
		showValue(m_ui->lineEditGroundRH, relHum);
		showNumber(m_ui->lineEditGroundCapillaryPressure, KORVINA::capillaryPressureFromRelHum(relHum / 100));
		markDerived(m_ui->lineEditGroundCapillaryPressure, { m_ui->lineEditGroundRH });
		m_updating = false;
	}
	updateTemperaturePreview();
}


// Reverse direction: the typed pressure becomes the given value and the humidity is derived from
// it. The previously held number is dropped first, because storeInterface() reads this field
// through heldNumber().
void KorInterfaceEditWidgetGroundWTA2025::onGroundCapillaryPressureEdited() {
	if (!m_updating && m_ui->lineEditGroundCapillaryPressure->isModified()) {
		m_ui->lineEditGroundCapillaryPressure->setModified(false);	// a field left without typing recomputes nothing
		m_updating = true;
		const double capillaryPressure = m_ui->lineEditGroundCapillaryPressure->m_lastValidValue;
		forgetNumber(m_ui->lineEditGroundCapillaryPressure);
		showValue(m_ui->lineEditGroundCapillaryPressure, capillaryPressure);
		showGroundRelativeHumidity(m_ui->lineEditGroundRH, capillaryPressure);
		m_updating = false;
	}
	updateTemperaturePreview();
}


// The pressure can be typed only with liquid transport. Without it the field is read-only but
// still enabled and follows the humidity.
void KorInterfaceEditWidgetGroundWTA2025::onGroundLiquidTransportToggled() {
	const bool liquid = m_ui->checkBoxGroundLiquidTransport->isChecked();
	m_ui->labelGroundCapillaryPressure->setEnabled(liquid);
	m_ui->lineEditGroundCapillaryPressure->setEnabled(true);
	m_ui->lineEditGroundCapillaryPressure->setReadOnly(!liquid);
}
